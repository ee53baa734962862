#include "process/processstate.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace vorn {

namespace {
std::atomic<int> g_lastExitCode{0};
std::atomic<bool> g_cancel{false};
std::atomic<int> g_encoding{int(ChildOutputEncoding::Utf8OrAnsi)};
QMutex g_messageLock;
QString g_lastErrorMessage;
} // namespace

int LastExitCode() { return g_lastExitCode.load(); }
void SetLastExitCode(int code) { g_lastExitCode.store(code); }

QString LastErrorMessage()
{
    QMutexLocker lock(&g_messageLock);
    return g_lastErrorMessage;
}

void SetLastErrorMessage(const QString &message)
{
    QMutexLocker lock(&g_messageLock);
    g_lastErrorMessage = message;
}

void RequestProcessCancel() { g_cancel.store(true); }
void ResetProcessCancel() { g_cancel.store(false); }
bool ProcessCancelRequested() { return g_cancel.load(); }

ChildOutputEncoding ChildOutputEncodingSetting() { return ChildOutputEncoding(g_encoding.load()); }
void SetChildOutputEncoding(ChildOutputEncoding encoding) { g_encoding.store(int(encoding)); }

QString DecodeChildOutput(const QByteArray &line, ChildOutputEncoding encoding)
{
    return encoding == ChildOutputEncoding::Oem ? OemToText(line) : DecodeOutsideText(line);
}

} // namespace vorn
