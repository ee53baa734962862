#pragma once
// Splits the byte stream of a child's output into lines. A line feed, a
// carriage return or a carriage return followed by a line feed ends a line
// and is not part of it. Bytes arrive in pieces of any size: a carriage
// return at the end of one piece waits for the next byte before it is known
// whether a line feed belongs to it.

#include <QByteArray>
#include <QList>

namespace vorn {

class TLineSplitter
{
public:
    // Adds bytes; returns the lines they complete.
    QList<QByteArray> Feed(const QByteArray &bytes);
    // The stream has ended: returns the last line when one is pending.
    QList<QByteArray> Finish();
    bool HasPending() const { return !m_line.isEmpty() || m_afterCr; }

private:
    QByteArray m_line;
    bool m_afterCr = false; // a carriage return ended the last line; a line feed next is dropped
};

} // namespace vorn
