#pragma once
// Splits the byte stream of a child's output into lines. A line feed, a
// carriage return or a carriage return followed by a line feed ends a line
// and is not part of it. Bytes arrive in pieces of any size: a carriage
// return at the end of one piece waits for the next byte before it is known
// whether a line feed belongs to it.
//
// A line keeps at most a fixed number of bytes, so that a tool printing
// without a line end (or binary bytes) never costs more than one such line:
// the rest of the line is counted and dropped, and the kept part ends with a
// note that says how many bytes went.

#include <QByteArray>
#include <QList>

namespace vorn {

class TLineSplitter
{
public:
    // Longer than any message a compiler or linker prints in practice.
    static constexpr qsizetype kMaxLineBytes = 8192;

    explicit TLineSplitter(qsizetype maxLineBytes = kMaxLineBytes) : m_max(maxLineBytes > 0 ? maxLineBytes : 1) {}

    // Adds bytes; returns the lines they complete.
    QList<QByteArray> Feed(const QByteArray &bytes) { return Feed(bytes.constData(), bytes.size()); }
    QList<QByteArray> Feed(const char *bytes, qsizetype count);
    // The stream has ended: returns the last line when one is pending.
    QList<QByteArray> Finish();
    bool HasPending() const { return !m_line.isEmpty() || m_dropped > 0 || m_afterCr; }

    // The note that ends a cut line (ASCII, so it reads the same whatever
    // encoding the line is decoded with).
    static QByteArray CutNote(qint64 droppedBytes);

private:
    void endLine(QList<QByteArray> &lines);

    qsizetype m_max;
    QByteArray m_line;
    qint64 m_dropped = 0;   // bytes of the current line beyond the limit
    bool m_afterCr = false; // a carriage return ended the last line; a line feed next is dropped
};

} // namespace vorn
