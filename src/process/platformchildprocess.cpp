#include "process/platformchildprocess.h"

#include "core/searchpath.h"
#include "process/environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorn {

namespace {
constexpr int kTickMs = 50;
constexpr int kKillAfterMs = 1000;
// Without a process descriptor to poll, the end of a child is looked for this often.
constexpr int kReapTickMs = 2;
constexpr size_t kChildStackBytes = 64 * 1024;

// What the child needs, made ready before the clone: between the clone and
// the program's start only async-signal-safe calls may run, and nothing may
// be allocated (the child shares this process's memory).
struct SpawnRequest
{
    const char *path = nullptr;
    char *const *argv = nullptr;
    char *const *envp = nullptr;
    const char *folder = nullptr; // null: this process's current folder
    int inputFd = -1;             // becomes the child's standard input
    int outputFd = -1;            // becomes its standard output and error
    pid_t parent = 0;
    sigset_t mask;                // the signal mask the program starts with
    // Written by the child when a step fails (the memory is shared): which
    // step, and errno. The clone returns only after the program started or
    // the child ended, so the parent reads them safely.
    const char *failedStep = nullptr;
    int error = 0;
};

int spawnChild(void *data)
{
    auto *request = static_cast<SpawnRequest *>(data);
    // Handlers of this process must not run in the child: back to the default
    // for every signal this process catches. SIGPIPE too, which Qt ignores in
    // this process: a tool writing into a closed pipe ends as it would from a shell.
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction action;
        if (sigaction(s, nullptr, &action) != 0)
            continue;
        if (s == SIGPIPE || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN)) {
            std::memset(&action, 0, sizeof action);
            action.sa_handler = SIG_DFL;
            sigaction(s, &action, nullptr);
        }
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != request->parent)
        _exit(127); // the parent was gone before the request took hold
    setpgid(0, 0);
    if (dup2(request->inputFd, STDIN_FILENO) < 0 || dup2(request->outputFd, STDOUT_FILENO) < 0 ||
        dup2(request->outputFd, STDERR_FILENO) < 0) {
        request->failedStep = "dup2";
        request->error = errno;
        _exit(127);
    }
    if (request->folder && chdir(request->folder) != 0) {
        request->failedStep = "chdir";
        request->error = errno;
        _exit(127);
    }
    sigprocmask(SIG_SETMASK, &request->mask, nullptr);
    execve(request->path, request->argv, request->envp);
    request->failedStep = "execve";
    request->error = errno;
    _exit(127);
}

// An argv or envp array over `strings`, which must outlive it.
std::vector<char *> pointersTo(std::vector<QByteArray> &strings)
{
    std::vector<char *> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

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

TPlatformChildProcess::TPlatformChildProcess(bool redirectInput) : TChildProcess(redirectInput) {}

TPlatformChildProcess::~TPlatformChildProcess()
{
    if (m_started && !m_ended) {
        signalGroup(SIGKILL);
        ::kill(m_pid, SIGKILL);
        // A killed child ends at once; it is reaped so that no zombie stays behind.
        while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
    }
    closeFds();
}

void TPlatformChildProcess::closeFds()
{
    closeFd(m_outputFd);
    closeFd(m_inputFd);
    closeFd(m_pidFd);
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

    QString program = name.isEmpty() ? QString() : FindProgram(name, m_block);
    if (!program.isEmpty() && !program.contains(u'/')) {
        // Not on the child's PATH: this process's own, as a shell started from here would look.
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            program = found;
    }

    std::vector<QByteArray> argStrings;
    argStrings.reserve(size_t(arguments.size()) + 1);
    argStrings.push_back(QFile::encodeName(program));
    for (const QString &a : arguments)
        argStrings.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envStrings;
    envStrings.reserve(size_t(m_block.size()));
    for (const QString &e : m_block)
        envStrings.push_back(e.toLocal8Bit());
    const std::vector<char *> argv = pointersTo(argStrings);
    const std::vector<char *> envp = pointersTo(envStrings);
    const QByteArray folderName = QFile::encodeName(folder);

    auto fail = [&](const QString &message) {
        m_errorString = message;
        closeFds();
        m_output = std::make_unique<TPipeStream>(-1);
        if (m_redirectInput)
            m_input = std::make_unique<TPipeStream>(-1);
        throw EChildProcessException(QCoreApplication::translate("ChildProcess", "Erro: ") + m_errorString + QStringLiteral(" (")
                                     + commandLine + u')');
    };
    auto systemError = [](const char *step, int error) -> QString {
        // untranslated: the system call's name, followed by the system's own message
        return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    };
    // Every descriptor is made close-on-exec: builds start children from
    // several threads at once, and a pipe end inherited by a sibling's
    // child would keep this child's output open after it ended.
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        fail(systemError("pipe", errno));
    m_outputFd = output[0];
    int childInput = -1;
    if (m_redirectInput) {
        int input[2];
        if (pipe2(input, O_CLOEXEC) != 0) {
            closeFd(output[1]);
            fail(systemError("pipe", errno));
        }
        m_inputFd = input[1];
        childInput = input[0];
        // A child that stops reading must not end this process: its write then fails.
        struct sigaction pipeAction;
        if (sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
    } else {
        // A child that reads its input finds it at its end at once.
        childInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (childInput < 0) {
            closeFd(output[1]);
            fail(systemError("/dev/null", errno));
        }
    }

    SpawnRequest request;
    request.path = argStrings.front().constData();
    request.argv = argv.data();
    request.envp = envp.data();
    request.folder = folder.isEmpty() ? nullptr : folderName.constData();
    request.inputFd = childInput;
    request.outputFd = output[1];
    request.parent = getpid();

    // No signal handler of this process may run in the child before it has
    // put the defaults back: all are blocked around the clone.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &request.mask);
    const std::unique_ptr<char[]> stack(new char[kChildStackBytes]);
    char *stackTop = stack.get() + kChildStackBytes;
    stackTop -= reinterpret_cast<uintptr_t>(stackTop) % 16;
    const pid_t pid = clone(spawnChild, stackTop, CLONE_VM | CLONE_VFORK | SIGCHLD, &request);
    const int cloneError = errno;
    pthread_sigmask(SIG_SETMASK, &request.mask, nullptr);
    closeFd(output[1]);
    closeFd(childInput);

    if (pid < 0)
        fail(systemError("clone", cloneError));
    if (request.failedStep) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        fail(systemError(request.failedStep, request.error));
    }
    m_pid = pid;
    m_group = pid;
    m_started = true;
    m_pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    fcntl(m_outputFd, F_SETFL, fcntl(m_outputFd, F_GETFL) | O_NONBLOCK);

    m_output = std::make_unique<TPipeStream>(m_outputFd, [this] { return waitForData(); });
    if (m_redirectInput)
        m_input = std::make_unique<TPipeStream>(m_inputFd);
}

void TPlatformChildProcess::Terminate()
{
    if (!m_started || m_ended || m_terminating)
        return;
    m_terminating = true;
    m_terminateClock.start();
    signalGroup(SIGTERM);
    ::kill(m_pid, SIGTERM); // also when it has left its group
}

void TPlatformChildProcess::checkCancel()
{
    if (!m_terminating && cancelRequested && cancelRequested())
        Terminate();
    if (m_terminating && !m_ended && m_terminateClock.elapsed() >= kKillAfterMs) {
        signalGroup(SIGKILL);
        ::kill(m_pid, SIGKILL);
    }
}

bool TPlatformChildProcess::reap()
{
    if (m_ended)
        return true;
    int status = 0;
    pid_t r;
    do
        r = waitpid(m_pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == m_pid || (r < 0 && errno == ECHILD)) {
        m_ended = true;
        m_status = r == m_pid ? status : 0;
        closeFd(m_pidFd);
    }
    return m_ended;
}

bool TPlatformChildProcess::waitOnce(int limitMs)
{
    pollfd fds[2];
    nfds_t count = 0;
    int outputAt = -1;
    if (m_outputFd >= 0 && m_output && m_output->HasHandle()) {
        outputAt = int(count);
        fds[count++] = {m_outputFd, POLLIN, 0};
    }
    if (!m_ended && m_pidFd >= 0)
        fds[count++] = {m_pidFd, POLLIN, 0};
    else if (!m_ended)
        limitMs = std::min(limitMs, kReapTickMs);
    const int n = poll(fds, count, count ? limitMs : 0);
    if (!m_ended)
        reap();
    return n > 0 && outputAt >= 0 && (fds[outputAt].revents & (POLLIN | POLLHUP | POLLERR));
}

bool TPlatformChildProcess::waitForData()
{
    for (;;) {
        checkCancel();
        if (m_ended) {
            // What the child wrote before it ended is in the pipe now; a
            // process it started and left running may hold the pipe open,
            // but nothing waits for that one.
            pollfd fd{m_outputFd, POLLIN, 0};
            return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
        }
        if (waitOnce(kTickMs))
            return true;
    }
}

int TPlatformChildProcess::WaitFor()
{
    if (!m_started)
        throw EChildProcessException(m_errorString);
    while (!m_ended) {
        checkCancel();
        if (waitOnce(kTickMs) && m_output && m_output->HasHandle()) {
            // Output nobody reads any more is let through, so that the child never blocks on a full pipe.
            char discard[4096];
            ssize_t n;
            while ((n = ::read(m_outputFd, discard, sizeof discard)) > 0) {
            }
            if (n == 0)
                m_output->Forget();
        }
    }
    // What the cancelled child started and left behind ends with it.
    if (m_terminating)
        signalGroup(SIGKILL);
    closeFd(m_inputFd);
    if (WIFSIGNALED(m_status)) {
        // Killed by a signal: never report that as success (the shell's 128 + signal).
        const int signal = WTERMSIG(m_status);
        return signal > 0 ? 128 + signal : 255;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 255;
}

} // namespace vorn
