#include "debugger/debugsession.h"

#include "builder/winerun.h"
#include "core/programfolders.h"
#include "core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn {

namespace {

// Where the private folder of the socket goes: the user's runtime folder,
// else the temporary folder (the folder itself is private either way).
QString socketBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

constexpr qsizetype kMaxLine = 64 * 1024 * 1024;

int remainingOf(const QElapsedTimer &timer, int timeoutMs)
{
    return std::max(0, timeoutMs - int(timer.elapsed()));
}

QString exitText(int code)
{
    return code < 0 ? QCoreApplication::translate("DebugSession", "foi terminado por um sinal")
                    : QCoreApplication::translate("DebugSession", "terminou com o código de saída %1").arg(code);
}

std::vector<TDebugFrame> framesOf(const QJsonValue &value)
{
    std::vector<TDebugFrame> frames;
    for (const QJsonValue &f : value.toArray()) {
        const QJsonObject o = f.toObject();
        frames.push_back({o.value(QLatin1String("id")).toInt(), o.value(QLatin1String("module")).toString(),
                          o.value(QLatin1String("function")).toString(), o.value(QLatin1String("line")).toInt()});
    }
    return frames;
}

TDebugVariable variableOf(const QJsonObject &o)
{
    return {o.value(QLatin1String("name")).toString(),
            o.value(QLatin1String("value")).toString(),
            o.value(QLatin1String("type")).toString(),
            o.value(QLatin1String("reference")).toInt(),
            qint64(o.value(QLatin1String("length")).toDouble(-1)),
            o.value(QLatin1String("truncated")).toBool()};
}

std::vector<TDebugVariable> variablesOf(const QJsonValue &body, int *total)
{
    std::vector<TDebugVariable> out;
    for (const QJsonValue &v : body.toObject().value(QLatin1String("variables")).toArray())
        out.push_back(variableOf(v.toObject()));
    if (total)
        *total = body.toObject().value(QLatin1String("total")).toInt(int(out.size()));
    return out;
}

QJsonObject rangeArguments(QJsonObject arguments, const TDebugRange &range)
{
    if (range.start > 0)
        arguments.insert(QStringLiteral("start"), range.start);
    if (range.count > 0)
        arguments.insert(QStringLiteral("count"), range.count);
    if (range.maxLength > 0)
        arguments.insert(QStringLiteral("maxLength"), std::min(range.maxLength, TDebugSession::kWholeValue));
    return arguments;
}

// A new token for each start: 32 random bytes, as hex.
QByteArray newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

// Compares all of both, whatever differs first: how long a refusal takes
// says nothing about the token.
bool sameToken(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

// The front end's first line: {"event": "hello", "token": "<hex>"}.
bool provesToken(const QByteArray &line, const QByteArray &token)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    const QJsonObject hello = document.object();
    if (hello.value(QLatin1String("event")).toString() != QLatin1String("hello"))
        return false;
    return sameToken(hello.value(QLatin1String("token")).toString().toLatin1(), token);
}

// A connection waiting to prove itself, and what it sent so far.
struct Candidate
{
    int fd = -1;
    QByteArray in;
};

// The proof is one short line; a connection that sends more without a line
// end is no front end.
constexpr qsizetype kMaxHello = 4096;
// Connections waiting at once; the oldest goes to make room.
constexpr size_t kMaxCandidates = 16;

// The front end sends the program's strings as its bytes, each byte above
// 127 as the character with that number (the channel is plain ASCII): they
// are read back as the program's text, UTF-8 when the bytes are valid
// UTF-8, else Windows-1252. A string with a character beyond that range
// came some other way and stays as it is.
QString programText(const QString &sent)
{
    bool high = false;
    for (const QChar c : sent) {
        if (c.unicode() > 0xFF)
            return sent;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return sent;
    const QByteArray bytes = sent.toLatin1();
    return DecodeBytes(bytes, IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
}

QJsonValue programTexts(const QJsonValue &value)
{
    if (value.isString())
        return programText(value.toString());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(programTexts(v));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(programText(it.key()), programTexts(it.value()));
        return out;
    }
    return value;
}

// Whether a process that is not our child has ended (a zombie waits for
// its own parent).
bool processGone(pid_t pid)
{
    if (kill(pid, 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

TDebugSession::TDebugSession() = default;

TDebugSession::~TDebugSession()
{
    Terminate();
    CloseInput();
    closeChannel();
    cleanupFolder();
}

std::vector<int> TDebugSession::Descriptors() const
{
    std::vector<int> fds;
    if (m_fd >= 0)
        fds.push_back(m_fd);
    if (m_outFd >= 0)
        fds.push_back(m_outFd);
    return fds;
}

bool TDebugSession::Start(const Launch &launch, QString *error)
{
    if (m_pid > 0 || m_fd >= 0) {
        setError(error, QCoreApplication::translate("DebugSession", "Um programa já está em depuração."));
        return false;
    }
    m_exited = false;
    m_stopped = false;
    m_exitCode = 0;
    m_exitEvent = -1;
    m_terminated = false;
    m_programPid = -1;
    m_inTerminal = launch.throughTerminal || bool(launch.startElsewhere);
    // A Windows program: under Wine, its channel over TCP (a Windows
    // program may have no Unix-domain sockets).
    const bool windows = IsWindowsProgram(launch.program) && !m_inTerminal;
    QByteArray folder = QFile::encodeName(socketBase() + QStringLiteral("/vorn-debug-XXXXXX"));
    if (!mkdtemp(folder.data())) {
        setError(error, QCoreApplication::translate("DebugSession", "Não foi possível criar a pasta do depurador em %1: %2")
                            .arg(socketBase(), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    chmod(folder.constData(), 0700);
    m_folder = QFile::decodeName(folder);
    m_socketPath = m_folder + QStringLiteral("/channel");
    m_token = newToken();
    QStringList programEnvironment;
    if (windows) {
        // 127.0.0.1 and a port the system chooses; anyone on this machine
        // may connect, only the token makes the channel.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
            listen(m_listenFd, int(kMaxCandidates)) != 0
            || getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            setError(error, QCoreApplication::translate("DebugSession", "Não foi possível abrir a porta do depurador em 127.0.0.1: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
            closeChannel();
            cleanupFolder();
            return false;
        }
        programEnvironment << QStringLiteral("VORN_DEBUG_PORT=") + QString::number(ntohs(address.sin_port));
        // Its output is a pipe here, no console: Harbour's plain output,
        // unless a terminal driver is named already.
        const bool named = qEnvironmentVariableIsSet("HB_GT")
            || std::any_of(launch.environment.begin(), launch.environment.end(),
                           [](const QString &e) { return e.startsWith(QLatin1String("HB_GT=")); });
        if (!named)
            programEnvironment << QStringLiteral("HB_GT=cgi");
    } else {
        const QByteArray path = QFile::encodeName(m_socketPath);
        sockaddr_un address{};
        if (size_t(path.size()) >= sizeof(address.sun_path)) {
            setError(error, QCoreApplication::translate("DebugSession", "O caminho do soquete do depurador é longo demais: %1").arg(m_socketPath));
            cleanupFolder();
            return false;
        }
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
            listen(m_listenFd, int(kMaxCandidates)) != 0) {
            setError(error, QCoreApplication::translate("DebugSession", "Não foi possível abrir o soquete do depurador %1: %2")
                                .arg(m_socketPath, QString::fromLocal8Bit(std::strerror(errno))));
            closeChannel();
            cleanupFolder();
            return false;
        }
        programEnvironment << QStringLiteral("VORN_DEBUG_SOCKET=") + m_socketPath;
    }
    programEnvironment << QStringLiteral("VORN_DEBUG_TOKEN=") + QString::fromLatin1(m_token);
    if (launch.startElsewhere) {
        QString why;
        if (!launch.startElsewhere(programEnvironment, &why)) {
            setError(error, why.isEmpty() ? QCoreApplication::translate("DebugSession", "O programa não pôde ser iniciado.") : why);
            closeChannel();
            cleanupFolder();
            return false;
        }
        return waitForConnection(launch, error);
    }

    // The program: its own process group (so ending it ends what it
    // started), no terminal input (standard input may be ours, as for
    // `vorn dap`), output and errors on one pipe. A terminal emulator that
    // runs it gets no pipe: the program writes on the terminal.
    int out[2] = {-1, -1};
    int in[2] = {-1, -1};
    if (!m_inTerminal && launch.inputPipe && pipe2(in, O_CLOEXEC) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        closeChannel();
        cleanupFolder();
        return false;
    }
    if (!m_inTerminal && pipe2(out, O_CLOEXEC) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        closeChannel();
        cleanupFolder();
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : launch.environment + programEnvironment) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    std::vector<QByteArray> envBytes, argBytes;
    for (const QString &e : env.toStringList())
        envBytes.push_back(e.toLocal8Bit());
    QString program = launch.program;
    QStringList arguments = launch.arguments;
    if (windows) {
        const TWineCommand wine = WineCommandFor(program, arguments,
                                                 launch.winePrefix.isEmpty() ? WinePrefixFolder(TProgramFolders::FromEnvironment().cache)
                                                                             : launch.winePrefix);
        if (!wine.Error.isEmpty()) {
            setError(error, wine.Error);
            closeChannel();
            cleanupFolder();
            if (in[1] >= 0)
                close(in[1]), close(in[0]);
            if (out[0] >= 0)
                close(out[0]), close(out[1]);
            return false;
        }
        program = wine.Program;
        arguments = wine.Arguments;
    }
    argBytes.push_back(QFile::encodeName(program));
    for (const QString &a : arguments)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> envp, argv;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in[0] >= 0)
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (m_inTerminal) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    }
    const QByteArray workDir = QFile::encodeName(launch.workingFolder);
    if (!workDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (out[1] >= 0)
        close(out[1]);
    if (in[0] >= 0)
        close(in[0]);
    if (spawnError != 0) {
        if (out[0] >= 0)
            close(out[0]);
        if (in[1] >= 0)
            close(in[1]);
        setError(error, QCoreApplication::translate("DebugSession", "Não foi possível iniciar %1: %2")
                            .arg(launch.program, QString::fromLocal8Bit(std::strerror(spawnError))));
        closeChannel();
        cleanupFolder();
        return false;
    }
    m_pid = pid;
    m_outFd = out[0];
    m_inFd = in[1];
    if (m_inFd >= 0)
        fcntl(m_inFd, F_SETFL, fcntl(m_inFd, F_GETFL) | O_NONBLOCK);
    if (m_outFd >= 0)
        fcntl(m_outFd, F_SETFL, fcntl(m_outFd, F_GETFL) | O_NONBLOCK);

    return waitForConnection(launch, error);
}

bool TDebugSession::waitForConnection(const Launch &launch, QString *error)
{
    // Its front end connects at its start; output meanwhile is passed on.
    // Whoever can reach the socket may connect: only the connection whose
    // first line carries the token is the program's. The others are
    // dropped, and the socket goes on listening until the time runs out.
    QElapsedTimer timer;
    timer.start();
    std::vector<Candidate> candidates;
    const auto drop = [&candidates](size_t i) {
        close(candidates[i].fd);
        candidates.erase(candidates.begin() + qsizetype(i));
    };
    while (m_fd < 0) {
        std::vector<pollfd> fds{{m_listenFd, POLLIN, 0}};
        if (m_outFd >= 0)
            fds.push_back({m_outFd, POLLIN, 0});
        const size_t first = fds.size();
        for (const Candidate &c : candidates)
            fds.push_back({c.fd, POLLIN, 0});
        poll(fds.data(), nfds_t(fds.size()), std::min(50, remainingOf(timer, launch.connectTimeoutMs)));
        // What the waiting connections sent: a line that proves the token
        // makes the channel; any other line, an end or too much without a
        // line end drops the connection.
        for (size_t i = candidates.size(); i-- > 0;) {
            if (!(fds[first + i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Candidate &c = candidates[i];
            char buffer[4096];
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                drop(i);
                continue;
            }
            c.in.append(buffer, n);
            const qsizetype end = c.in.indexOf('\n');
            if (end < 0) {
                if (c.in.size() > kMaxHello)
                    drop(i);
                continue;
            }
            if (end > kMaxHello || !provesToken(c.in.left(end), m_token)) {
                drop(i);
                continue;
            }
            m_fd = c.fd;
            m_in = c.in.mid(end + 1);
            m_scanned = 0;
            candidates.erase(candidates.begin() + qsizetype(i));
            break;
        }
        if (m_fd >= 0)
            break;
        if (fds[0].revents & POLLIN) {
            for (;;) {
                const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0)
                    break;
                if (candidates.size() >= kMaxCandidates)
                    drop(0);
                candidates.push_back({fd, {}});
            }
        }
        drainOutput();
        reap(false);
        // A terminal that hands its program to a terminal server ends at
        // once, with success; one that failed says so.
        if (m_pid <= 0 && (!m_inTerminal || m_exitCode != 0)) {
            setError(error, m_inTerminal
                                ? QCoreApplication::translate("DebugSession", "O terminal %1 antes de o programa se conectar ao depurador.")
                                      .arg(exitText(m_exitCode))
                                : QCoreApplication::translate("DebugSession", "O programa %1 antes de se conectar ao depurador: ele foi "
                                                                               "compilado para depuração (com a interface do depurador)?")
                                      .arg(exitText(m_exitCode)));
            while (!candidates.empty())
                drop(candidates.size() - 1);
            closeChannel();
            cleanupFolder();
            return false;
        }
        if (launch.cancelled && launch.cancelled()) {
            setError(error, QCoreApplication::translate("DebugSession", "A depuração foi cancelada antes de o programa se conectar."));
            while (!candidates.empty())
                drop(candidates.size() - 1);
            Terminate();
            closeChannel();
            cleanupFolder();
            return false;
        }
        if (timer.elapsed() >= launch.connectTimeoutMs) {
            setError(error, QCoreApplication::translate("DebugSession", "O programa não se conectou ao depurador em %1 s: ele foi "
                                                                         "compilado para depuração (com a interface do depurador)?")
                                .arg(launch.connectTimeoutMs / 1000.0));
            while (!candidates.empty())
                drop(candidates.size() - 1);
            Terminate();
            closeChannel();
            cleanupFolder();
            return false;
        }
    }
    while (!candidates.empty())
        drop(candidates.size() - 1);
    // Connected: the socket's name is no longer needed. In a terminal the
    // program is the peer that proved itself: the one process the session
    // may end there (its group is not ours).
    if (m_inTerminal) {
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0)
            m_programPid = peer.pid;
    }
    close(m_listenFd);
    m_listenFd = -1;
    cleanupFolder();
    // What came with the proof (the first stop, say).
    takeLines();
    if (!WaitForStop(remainingOf(timer, launch.connectTimeoutMs) + 5000, error)) {
        if (error && error->isEmpty())
            *error = QCoreApplication::translate("DebugSession", "O programa se conectou, mas não parou no seu início.");
        Terminate();
        return false;
    }
    return true;
}

bool TDebugSession::send(const QJsonObject &message)
{
    if (m_fd < 0)
        return false;
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes += '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A program that runs does not read: its buffer fills. Wait a
            // little for room, then give up rather than hang.
            pollfd out{m_fd, POLLOUT, 0};
            if (poll(&out, 1, 5000) > 0)
                continue;
            return false;
        }
        if (n <= 0) {
            closeChannel();
            return false;
        }
        done += n;
    }
    return true;
}

TDebugReply TDebugSession::Request(const QString &command, const QJsonObject &arguments, int timeoutMs)
{
    TDebugReply reply;
    if (m_fd < 0) {
        reply.message = m_exited ? QCoreApplication::translate("DebugSession", "O programa %1.").arg(exitText(m_exitCode))
                                 : QCoreApplication::translate("DebugSession", "Nenhum programa está em depuração.");
        return reply;
    }
    const int seq = ++m_seq;
    QJsonObject message{{QStringLiteral("seq"), seq}, {QStringLiteral("command"), command}};
    if (!arguments.isEmpty())
        message.insert(QStringLiteral("arguments"), arguments);
    m_reply.reset();
    m_waitingFor = seq;
    if (!send(message)) {
        reply.message = QCoreApplication::translate("DebugSession", "O canal do depurador com o programa foi interrompido.");
        return reply;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_reply && m_fd >= 0 && timer.elapsed() < timeoutMs)
        readAvailable(std::min(100, remainingOf(timer, timeoutMs)));
    m_waitingFor = 0;
    if (!m_reply) {
        reply.message = m_fd < 0 ? QCoreApplication::translate("DebugSession", "O programa terminou antes de responder.")
                                 : QCoreApplication::translate("DebugSession", "O programa não respondeu em %1 s (ele está em execução e não "
                                                                               "chega a uma linha de um fonte depurado).")
                                       .arg(timeoutMs / 1000.0);
        return reply;
    }
    reply.ok = m_reply->value(QLatin1String("success")).toBool();
    reply.message = m_reply->value(QLatin1String("message")).toString();
    reply.body = m_reply->value(QLatin1String("body"));
    m_reply.reset();
    return reply;
}

std::optional<std::vector<TDebugBreakpoint>> TDebugSession::SetBreakpoints(
    const QString &file, const std::vector<TDebugBreakpoint> &breakpoints, QString *error)
{
    QJsonArray list;
    for (const TDebugBreakpoint &b : breakpoints) {
        QJsonObject o{{QStringLiteral("line"), b.line}};
        if (!b.condition.isEmpty())
            o.insert(QStringLiteral("condition"), b.condition);
        if (!b.hitCondition.isEmpty())
            o.insert(QStringLiteral("hitCondition"), b.hitCondition);
        list.append(o);
    }
    // The engine knows modules by their file name.
    const TDebugReply reply = Request(QStringLiteral("setBreakpoints"),
                                      {{QStringLiteral("file"), QFileInfo(file).fileName()},
                                       {QStringLiteral("breakpoints"), list}});
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    std::vector<TDebugBreakpoint> result;
    const QJsonArray set = reply.body.toObject().value(QLatin1String("breakpoints")).toArray();
    for (qsizetype i = 0; i < set.size(); ++i) {
        TDebugBreakpoint b = size_t(i) < breakpoints.size() ? breakpoints[size_t(i)] : TDebugBreakpoint{};
        b.line = set.at(i).toObject().value(QLatin1String("line")).toInt();
        b.verified = set.at(i).toObject().value(QLatin1String("verified")).toBool();
        result.push_back(b);
    }
    return result;
}

bool TDebugSession::Resume(const QString &command, QString *error)
{
    m_stopped = false;
    const TDebugReply reply = Request(command);
    if (!reply.ok)
        setError(error, reply.message);
    return reply.ok;
}

bool TDebugSession::RunToCursor(const QString &file, int line, QString *error)
{
    m_stopped = false;
    const TDebugReply reply = Request(QStringLiteral("runToCursor"), {{QStringLiteral("file"), QFileInfo(file).fileName()},
                                                                      {QStringLiteral("line"), line}});
    if (!reply.ok)
        setError(error, reply.message);
    return reply.ok;
}

bool TDebugSession::Pause(QString *error)
{
    if (m_stopped)
        return true;
    // Answered when the program next looks at its channel, a few thousand
    // lines later at most.
    const TDebugReply reply = Request(QStringLiteral("pause"), {}, 5000);
    if (!reply.ok)
        setError(error, reply.message);
    return reply.ok;
}

std::optional<std::vector<TDebugFrame>> TDebugSession::Stack(QString *error)
{
    const TDebugReply reply = Request(QStringLiteral("stack"));
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    return framesOf(reply.body.toObject().value(QLatin1String("frames")));
}

std::optional<std::vector<TDebugVariable>> TDebugSession::Variables(int frame, const QString &scope, QString *error,
                                                                    const TDebugRange &range, int *total)
{
    const TDebugReply reply =
        Request(QStringLiteral("variables"),
                rangeArguments({{QStringLiteral("frame"), frame}, {QStringLiteral("scope"), scope}}, range));
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    return variablesOf(reply.body, total);
}

std::optional<std::vector<TDebugVariable>> TDebugSession::Children(int reference, QString *error,
                                                                   const TDebugRange &range, int *total)
{
    const TDebugReply reply =
        Request(QStringLiteral("variables"), rangeArguments({{QStringLiteral("reference"), reference}}, range));
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    return variablesOf(reply.body, total);
}

std::optional<TDebugVariable> TDebugSession::Evaluate(const QString &expression, int frame, QString *error, int maxLength)
{
    const TDebugReply reply = Request(
        QStringLiteral("evaluate"),
        rangeArguments({{QStringLiteral("expression"), expression}, {QStringLiteral("frame"), frame}}, {0, 0, maxLength}));
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    return variableOf(reply.body.toObject());
}

std::optional<TDebugVariable> TDebugSession::SetVariable(int frame, int reference, const QString &name,
                                                         const QString &value, QString *error)
{
    const TDebugReply reply = Request(QStringLiteral("setVariable"),
                                      {{QStringLiteral("frame"), frame},
                                       {QStringLiteral("reference"), reference},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("value"), value}});
    if (!reply.ok) {
        setError(error, reply.message);
        return std::nullopt;
    }
    return variableOf(reply.body.toObject());
}

std::optional<TDebugStop> TDebugSession::WaitForStop(int timeoutMs, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_stopped && !m_exited && timer.elapsed() < timeoutMs)
        readAvailable(std::min(100, remainingOf(timer, timeoutMs)));
    if (m_stopped)
        return m_lastStop;
    if (m_exited)
        setError(error, QCoreApplication::translate("DebugSession", "O programa %1.").arg(exitText(m_exitCode)));
    else
        setError(error, QCoreApplication::translate("DebugSession", "O programa não parou em %1 s.").arg(timeoutMs / 1000.0));
    return std::nullopt;
}

void TDebugSession::Poll(int timeoutMs)
{
    readAvailable(timeoutMs);
}

bool TDebugSession::readAvailable(int timeoutMs)
{
    pollfd fds[2];
    nfds_t count = 0;
    if (m_fd >= 0)
        fds[count++] = {m_fd, POLLIN, 0};
    if (m_outFd >= 0)
        fds[count++] = {m_outFd, POLLIN, 0};
    if (count == 0) {
        // Channel and output closed: only the end of the process is left.
        reap(timeoutMs > 0);
        return false;
    }
    const int ready = poll(fds, count, timeoutMs);
    if (ready < 0 && errno != EINTR)
        return false;
    drainOutput();
    if (m_fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[65536];
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_in.append(buffer, n);
            takeLines();
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            closeChannel();
        }
    }
    if (m_fd < 0)
        reap(m_outFd < 0);
    else
        reap(false);
    return ready > 0;
}

// The whole lines received. A long reply (a value of megabytes) comes in
// many pieces: each piece is searched for the line end once, not the whole
// buffer again. A line leaves the buffer before it is handled: a callback
// may read on from within.
void TDebugSession::takeLines()
{
    qsizetype end;
    while ((end = m_in.indexOf('\n', m_scanned)) >= 0) {
        const QByteArray line = m_in.left(end);
        m_in.remove(0, end + 1);
        m_scanned = 0;
        handleLine(line);
    }
    m_scanned = m_in.size();
    // The front end bounds what it sends; a line beyond that is no front end.
    if (m_in.size() > kMaxLine)
        closeChannel();
}

void TDebugSession::handleLine(const QByteArray &line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject())
        return; // not ours: a program may not write to this channel
    const QJsonObject message = programTexts(document.object()).toObject();
    if (message.contains(QLatin1String("response"))) {
        if (message.value(QLatin1String("response")).toInt() == m_waitingFor)
            m_reply = message;
        return;
    }
    if (message.value(QLatin1String("event")).toString() == QLatin1String("exited")) {
        m_exitEvent = message.value(QLatin1String("code")).toInt(-1);
        return;
    }
    if (message.value(QLatin1String("event")).toString() == QLatin1String("stopped")) {
        m_lastStop = {message.value(QLatin1String("reason")).toString(), message.value(QLatin1String("text")).toString(),
                      framesOf(message.value(QLatin1String("frames")))};
        m_stopped = true;
        if (onStopped)
            onStopped(m_lastStop);
    }
}

void TDebugSession::drainOutput()
{
    while (m_outFd >= 0) {
        char buffer[65536];
        const ssize_t n = read(m_outFd, buffer, sizeof buffer);
        if (n > 0) {
            if (onOutput)
                onOutput(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            close(m_outFd);
            m_outFd = -1;
        }
        return;
    }
}

void TDebugSession::reap(bool wait)
{
    if (m_inTerminal) {
        reapTerminal();
        if (m_fd < 0 && m_listenFd < 0)
            endedInTerminal();
        return;
    }
    if (m_pid <= 0)
        return;
    int status = 0;
    pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0 && wait) {
        // The channel and the output are closed: the end is near; a
        // process that stays is looked at again by the next call.
        for (int i = 0; i < 20 && done == 0; ++i) {
            usleep(10000);
            done = waitpid(m_pid, &status, WNOHANG);
        }
    }
    if (done != m_pid)
        return;
    m_pid = -1;
    m_exitCode = WIFEXITED(status) && !m_terminated ? WEXITSTATUS(status) : -1;
    drainOutput();
    closeChannel();
    m_stopped = false;
    if (!m_exited) {
        m_exited = true;
        if (onExited)
            onExited(m_exitCode);
    }
}

// The terminal's own end says nothing of the program's: only its exit code
// is kept, for a terminal that could not start.
void TDebugSession::reapTerminal()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

// The channel closed: the program ended (its exit code as it reported it,
// else as by a signal). The terminal stays for its last output; whoever
// ends it, its end is collected off the caller's thread.
void TDebugSession::endedInTerminal()
{
    if (m_exited)
        return;
    m_stopped = false;
    m_exited = true;
    m_exitCode = m_terminated ? -1 : m_exitEvent;
    m_programPid = -1;
    if (m_pid > 0) {
        std::thread([pid = m_pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        m_pid = -1;
    }
    if (onExited)
        onExited(m_exitCode);
}

// Ends the program in its terminal (it is not our child: the closed channel
// asks it to end, with what it started; then a signal does), the terminal
// with it.
void TDebugSession::terminateInTerminal()
{
    m_terminated = true;
    closeChannel();
    // The program is the one process that proved itself on the channel; its
    // group is the terminal's or the shell's, not ours, and is left alone.
    // What the program started its front end ends itself when the channel
    // closes.
    if (m_programPid > 0) {
        for (int i = 0; i < 30 && !processGone(m_programPid); ++i)
            usleep(10000);
        kill(m_programPid, SIGTERM);
        for (int i = 0; i < 50 && !processGone(m_programPid); ++i)
            usleep(10000);
        kill(m_programPid, SIGKILL);
    }
    if (m_pid > 0) {
        kill(-m_pid, SIGTERM);
        for (int i = 0; i < 50 && m_pid > 0; ++i) {
            reapTerminal();
            if (m_pid > 0)
                usleep(10000);
        }
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }
    endedInTerminal();
}

bool TDebugSession::WriteInput(const QByteArray &bytes)
{
    if (m_inFd < 0 || m_exited)
        return false;
    // A program that is gone must not end the IDE with SIGPIPE: the signal
    // is held while writing and a pending one taken away.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = true;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_inFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A program that reads nothing (its pipe full) or is gone: what
            // is left is not kept.
            if (n < 0 && errno == EPIPE) {
                const timespec now{0, 0};
                sigtimedwait(&pipeSignal, nullptr, &now);
            }
            written = false;
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

void TDebugSession::CloseInput()
{
    if (m_inFd >= 0) {
        close(m_inFd);
        m_inFd = -1;
    }
}

void TDebugSession::Terminate()
{
    if (m_inTerminal) {
        if (!m_exited)
            terminateInTerminal();
        return;
    }
    if (m_pid <= 0)
        return;
    // A program that had ended on its own keeps its exit code.
    reap(false);
    if (m_pid <= 0)
        return;
    // One rule for the end the debugger makes: -1, as for a signal. Asked
    // by the closed channel, the front end quits with a code of its own
    // while the signal may come first: which of them wins is chance.
    m_terminated = true;
    const pid_t group = m_pid;
    closeChannel();
    kill(-group, SIGTERM);
    for (int i = 0; i < 50 && m_pid > 0; ++i) {
        drainOutput();
        reap(false);
        if (m_pid > 0)
            usleep(10000);
    }
    // What did not end on its own, and whatever it started, ends now.
    kill(-group, SIGKILL);
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_exitCode = -1;
        drainOutput();
        m_exited = true;
        if (onExited)
            onExited(m_exitCode);
    }
    CloseInput();
    if (m_outFd >= 0) {
        close(m_outFd);
        m_outFd = -1;
    }
}

void TDebugSession::closeChannel()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
    }
    m_in.clear();
    m_scanned = 0;
}

void TDebugSession::cleanupFolder()
{
    if (!m_socketPath.isEmpty())
        QFile::remove(m_socketPath);
    if (!m_folder.isEmpty())
        QDir().rmdir(m_folder);
    m_socketPath.clear();
    m_folder.clear();
}

} // namespace vorn
