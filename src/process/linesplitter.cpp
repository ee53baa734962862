#include "process/linesplitter.h"

namespace vorn {

QList<QByteArray> TLineSplitter::Feed(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const char ch : bytes) {
        if (m_afterCr) {
            m_afterCr = false;
            if (ch == '\n')
                continue;
        }
        if (ch == '\n' || ch == '\r') {
            lines << m_line;
            m_line.clear();
            m_afterCr = ch == '\r';
            continue;
        }
        m_line += ch;
    }
    return lines;
}

QList<QByteArray> TLineSplitter::Finish()
{
    QList<QByteArray> lines;
    if (!m_line.isEmpty())
        lines << m_line;
    m_line.clear();
    m_afterCr = false;
    return lines;
}

} // namespace vorn
