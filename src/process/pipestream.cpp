/*
 * Reads and writes a child's pipe through the raw descriptor. The stream forgets the descriptor
 * once the output ends, the wait reports nothing more will come, or a read fails.
 */
#include "process/pipestream.h"

#include "process/childprocess.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vorn {

TPipeStream::TPipeStream(int fd, std::function<bool()> waitForData) : m_fd(fd), m_waitForData(std::move(waitForData))
{
}

qint64 TPipeStream::Read(char *buffer, qint64 count)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    for (;;) {
        // The wait runs before every read attempt, retries included.
        if (m_waitForData && !m_waitForData()) {
            m_fd = -1;
            return 0;
        }
        const ssize_t n = ::read(m_fd, buffer, size_t(count));
        if (n > 0)
            return n;
        if (n == 0) {
            m_fd = -1;
            return 0;
        }
        // Interrupted or not-ready reads go round again, waiting first.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        // errno is saved before building the message can change it.
        const int error = errno;
        m_fd = -1;
        throw EChildProcessException(QStringLiteral("ReadFile:") + QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool TPipeStream::Write(const char *data, qint64 count)
{
    if (m_fd < 0)
        return false;
    // Partial writes continue where the last one stopped. An error other than an interruption
    // returns false but keeps the descriptor.
    while (count > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        count -= n;
    }
    return true;
}

} // namespace vorn
