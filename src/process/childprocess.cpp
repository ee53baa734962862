/*
 * Reads the output pipe in 4096-byte chunks and splits them into lines, which wait in a queue
 * until they are taken one at a time.
 */
#include "process/childprocess.h"


namespace vorn {

bool TChildProcess::Eof() const
{
    return m_ready.isEmpty() && !m_splitter.HasPending() && (!m_output || !m_output->HasHandle());
}

QByteArray TChildProcess::ReadOutputLine()
{
    char buffer[4096];
    while (m_ready.isEmpty()) {
        const qint64 n = m_output ? m_output->Read(buffer, sizeof buffer) : 0;
        if (n <= 0) {
            // A read of zero or less ends reading; the splitter's unfinished last line is flushed
            // before the loop stops.
            m_ready << m_splitter.Finish();
            break;
        }
        m_ready << m_splitter.Feed(buffer, n);
    }
    return m_ready.isEmpty() ? QByteArray() : m_ready.takeFirst();
}

} // namespace vorn
