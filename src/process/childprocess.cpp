#include "process/childprocess.h"

#include "process/platformchildprocess.h"

#include <QMutex>
#include <QMutexLocker>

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
            m_ready << m_splitter.Finish();
            break;
        }
        m_ready << m_splitter.Feed(buffer, n);
    }
    return m_ready.isEmpty() ? QByteArray() : m_ready.takeFirst();
}

namespace {
QMutex g_factoryLock;
ChildProcessFactory &factory()
{
    static ChildProcessFactory f = [](bool redirectInput) -> std::unique_ptr<TChildProcess> {
        return std::make_unique<TPlatformChildProcess>(redirectInput);
    };
    return f;
}
} // namespace

void RegisterChildProcessClass(ChildProcessFactory f)
{
    QMutexLocker lock(&g_factoryLock);
    factory() = std::move(f);
}

std::unique_ptr<TChildProcess> CreateChildProcess(bool redirectInput)
{
    ChildProcessFactory f;
    {
        QMutexLocker lock(&g_factoryLock);
        f = factory();
    }
    return f ? f(redirectInput) : nullptr;
}

} // namespace vorn
