#include "process/linesplitter.h"

#include <cstring>

namespace vorn {

namespace {

// Length of a cut line with a UTF-8 sequence the cut split removed, so that
// a UTF-8 line stays valid UTF-8 (and is decoded as such).
qsizetype withoutSplitSequence(const QByteArray &line)
{
    const qsizetype n = line.size();
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(line.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead byte is further back
        const int needed = c >= 0xF5 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1; // lead bytes only
        return needed > back ? n - back : n;
    }
    return n;
}

} // namespace

QByteArray TLineSplitter::CutNote(qint64 droppedBytes)
{
    // untranslated: a mark in the compiler's own output
    return QByteArrayLiteral(" [... linha longa demais: ") + QByteArray::number(droppedBytes) +
           QByteArrayLiteral(" bytes omitidos]");
}

void TLineSplitter::endLine(QList<QByteArray> &lines)
{
    if (m_dropped > 0) {
        m_line.truncate(withoutSplitSequence(m_line));
        m_line += CutNote(m_dropped + (m_max - m_line.size()));
    }
    lines << m_line;
    m_line.clear();
    m_dropped = 0;
}

QList<QByteArray> TLineSplitter::Feed(const char *bytes, qsizetype count)
{
    QList<QByteArray> lines;
    const char *p = bytes;
    const char *const end = bytes + qMax<qsizetype>(0, count);
    while (p < end) {
        if (m_afterCr) {
            m_afterCr = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        // The run of bytes up to the next line end goes whole into the line.
        const char *stop = p;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
        const qsizetype run = stop - p;
        const qsizetype room = qMax<qsizetype>(0, m_max - m_line.size());
        const qsizetype kept = qMin(run, room);
        m_line.append(p, kept);
        m_dropped += run - kept;
        if (stop == end)
            break;
        endLine(lines);
        m_afterCr = *stop == '\r';
        p = stop + 1;
    }
    return lines;
}

QList<QByteArray> TLineSplitter::Finish()
{
    QList<QByteArray> lines;
    if (!m_line.isEmpty() || m_dropped > 0)
        endLine(lines);
    m_afterCr = false;
    return lines;
}

} // namespace vorn
