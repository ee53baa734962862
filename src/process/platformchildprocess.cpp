#include "process/platformchildprocess.h"

#include "core/searchpath.h"
#include "process/environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vorn {

namespace {
constexpr int kTickMs = 50;
constexpr int kKillAfterMs = 1000;
} // namespace

void EndWithThisProcess(QProcess &process)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        // In the child, before it runs the program: only async-signal-safe calls.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127); // the parent was gone before the request took hold
    });
}

TPlatformChildProcess::TPlatformChildProcess(bool redirectInput) : TChildProcess(redirectInput)
{
    const pid_t parent = getpid();
    m_process.setChildProcessModifier([parent] {
        // In the child, before it runs the program: only async-signal-safe calls.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127); // the parent was gone before the request took hold
        setpgid(0, 0);
    });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (!redirectInput)
        m_process.setStandardInputFile(QProcess::nullDevice());
}

TPlatformChildProcess::~TPlatformChildProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        signalGroup(SIGKILL);
        m_process.kill();
        m_process.waitForFinished(kKillAfterMs);
    }
}

void TPlatformChildProcess::signalGroup(int signal)
{
    if (m_group > 0)
        ::kill(pid_t(-m_group), signal);
}

QString TPlatformChildProcess::FindProgram(const QString &program, const QStringList &environment)
{
    if (program.isEmpty() || program.contains(u'/') || program.contains(u'\\'))
        return program;
    TFolderList paths;
    for (const QString &e : environment) {
        if (e.startsWith(QLatin1String("PATH="), Qt::CaseInsensitive)) {
            paths = TFolderList::FromText(e.mid(5));
            break;
        }
    }
    const QString found = FindExecutable(program, paths);
    return found.isEmpty() ? program : found;
}

void TPlatformChildProcess::Execute(const QString &commandLine, const QString &folder)
{
    const TCommandLine command = TCommandLine::Parse(commandLine);
    start(command.program, command.arguments, folder, commandLine);
}

void TPlatformChildProcess::ExecuteProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    start(program, arguments, folder, (QStringList{program} + arguments).join(u' '));
}

void TPlatformChildProcess::start(const QString &name, const QStringList &arguments, const QString &folder,
                                  const QString &commandLine)
{
    if (Environment.isEmpty())
        Environment << VornEnvironmentEntry();
    m_block = BuildEnvironmentBlock(Environment, true, QProcess::systemEnvironment());
    Environment.clear();

    const QString program = name.isEmpty() ? QString() : FindProgram(name, m_block);
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setEnvironment(m_block);
    if (!folder.isEmpty())
        m_process.setWorkingDirectory(folder);
    // Normal priority: a build must not take the machine away from the user.
    m_process.start(m_redirectInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    m_started = m_process.waitForStarted(-1);
    m_group = m_started ? m_process.processId() : 0;

    m_output = std::make_unique<TPipeStream>(&m_process, [this] { return waitForData(); });
    if (m_redirectInput)
        m_input = std::make_unique<TPipeStream>(&m_process);
    if (!m_started) {
        // The output ends at once; WaitFor reports the failure again.
        m_output->Forget();
        if (m_input)
            m_input->Forget();
        throw EChildProcessException(QCoreApplication::translate("ChildProcess", "Erro: ") + m_process.errorString() + QStringLiteral(" (")
                                     + commandLine + u')');
    }
}

void TPlatformChildProcess::Terminate()
{
    if (m_process.state() == QProcess::NotRunning || m_terminating)
        return;
    m_terminating = true;
    m_terminateClock.start();
    signalGroup(SIGTERM);
    m_process.terminate();
}

void TPlatformChildProcess::checkCancel()
{
    if (!m_terminating && cancelRequested && cancelRequested())
        Terminate();
    if (m_terminating && m_process.state() != QProcess::NotRunning && m_terminateClock.elapsed() >= kKillAfterMs) {
        signalGroup(SIGKILL);
        m_process.kill();
    }
}

void TPlatformChildProcess::waitOnce()
{
    // A plain wait with a short limit: no event loop runs inside a build,
    // whatever thread it runs on, and the cancel is looked at every tick.
    checkCancel();
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(kTickMs);
    checkCancel();
}

bool TPlatformChildProcess::waitForData()
{
    while (m_process.bytesAvailable() <= 0) {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.bytesAvailable() > 0;
        waitOnce();
    }
    return true;
}

int TPlatformChildProcess::WaitFor()
{
    if (!m_started)
        throw EChildProcessException(m_process.errorString());
    while (m_process.state() != QProcess::NotRunning)
        waitOnce();
    // What the cancelled child started and left behind ends with it.
    if (m_terminating)
        signalGroup(SIGKILL);
    if (m_process.exitStatus() == QProcess::CrashExit) {
        // Killed by a signal: never report that as success (the shell's 128 + signal).
        const int signal = m_process.exitCode();
        return signal > 0 ? 128 + signal : 255;
    }
    return m_process.exitCode();
}

} // namespace vorn
