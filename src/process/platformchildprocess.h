#pragma once
// The child process of this platform, on QProcess. Reading and waiting run the
// event loop of the calling thread, so a window stays alive while a silent
// tool runs, and a cancel request ends the child.

#include "process/childprocess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace vorn {

// The child `process` starts ends when this process ends, however it ends
// (killed, interrupted, its own parent gone): no compiler or linker keeps
// writing files after the program that started it is gone.
void EndWithThisProcess(QProcess &process);

class TPlatformChildProcess : public TChildProcess
{
public:
    explicit TPlatformChildProcess(bool redirectInput);
    ~TPlatformChildProcess() override;

    void Execute(const QString &commandLine, const QString &folder = {}) override;
    // The same with the program and its arguments apart (nothing to quote).
    void ExecuteProgram(const QString &program, const QStringList &arguments, const QString &folder = {});
    // The process group the child leads (0 before it started), to tell what
    // it started from other processes.
    qint64 ProcessGroup() const { return m_group; }
    int WaitFor() override;
    void Terminate() override;

    // The program a command names, looked up on the PATH of the child's
    // environment (also without a ".exe" the command may carry). A name with
    // a folder in it, or one not found, is returned unchanged.
    static QString FindProgram(const QString &program, const QStringList &environment);

private:
    // Runs the event loop until output arrives or the child ends; false when
    // nothing more will come.
    bool waitForData();
    void waitOnce();
    void checkCancel();
    void start(const QString &program, const QStringList &arguments, const QString &folder, const QString &commandLine);

    QProcess m_process;
    bool m_started = false;
    bool m_terminating = false;
    // The child leads a process group of its own: a cancel ends what a
    // compiler driver started too (cc1, as, ...), not only the driver.
    qint64 m_group = 0;
    void signalGroup(int signal);
    QElapsedTimer m_terminateClock;
};

} // namespace vorn
