#include "process/pipestream.h"

#include "process/childprocess.h"

#include <QIODevice>

namespace vorn {

TPipeStream::TPipeStream(QIODevice *device, std::function<bool()> waitForData)
    : m_device(device), m_waitForData(std::move(waitForData))
{
}

qint64 TPipeStream::Read(char *buffer, qint64 count)
{
    if (!m_device || count <= 0)
        return 0;
    if (m_device->bytesAvailable() <= 0 && (!m_waitForData || !m_waitForData())) {
        if (m_device->bytesAvailable() <= 0) {
            m_device = nullptr;
            return 0;
        }
    }
    const qint64 n = m_device->read(buffer, count);
    if (n < 0)
        throw EChildProcessException(QStringLiteral("ReadFile:") + m_device->errorString());
    return n;
}

bool TPipeStream::Write(const char *data, qint64 count)
{
    if (!m_device)
        return false;
    return m_device->write(data, count) == count;
}

} // namespace vorn
