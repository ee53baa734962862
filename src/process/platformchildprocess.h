#pragma once
// The child process of this platform. The child is started by a clone that
// shares this process's memory until it runs the program (what posix_spawn
// does), never by a copy of the whole build process: the cost of a start
// does not grow with the threads and memory of the program that starts it.
// Reading and waiting poll the child's pipe with a short limit and look at
// the cancel request between, so a silent tool never freezes a window and a
// cancel ends it.

#include "process/childprocess.h"

#include <QElapsedTimer>
#include <sys/types.h>

class QProcess;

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
    // Waits until the output pipe can be read; false when nothing more will
    // come (the child has ended and the pipe holds nothing now).
    bool waitForData();
    // Polls the output pipe (when still open) and the child's end for at most
    // `limitMs`; true when the output pipe can be read.
    bool waitOnce(int limitMs);
    // Reaps the child when it has ended; true when it has.
    bool reap();
    void checkCancel();
    void start(const QString &program, const QStringList &arguments, const QString &folder, const QString &commandLine);
    void closeFds();

    bool m_started = false;
    bool m_terminating = false;
    bool m_ended = false;
    int m_status = 0; // as waitpid gives it, once m_ended
    pid_t m_pid = 0;
    int m_pidFd = -1;    // readable once the child has ended (-1 where the kernel has none)
    int m_outputFd = -1; // the parent's end of the child's standard output and error
    int m_inputFd = -1;  // the parent's end of the child's standard input, when redirected
    QString m_errorString;
    // The child leads a process group of its own: a cancel ends what a
    // compiler driver started too (cc1, as, ...), not only the driver.
    qint64 m_group = 0;
    void signalGroup(int signal);
    QElapsedTimer m_terminateClock;
};

} // namespace vorn
