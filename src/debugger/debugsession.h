#pragma once
// One debugged run of a program built in the debug mode. The session makes
// a private folder (mode 0700) in the user's runtime folder with a Unix
// socket in it, starts the program in a process group of its own with the
// socket's path in VORN_DEBUG_SOCKET and a one-time token in
// VORN_DEBUG_TOKEN, and waits for the debugger's front end linked into the
// program (data/debug/vorndbg.prg) to connect and prove itself with the
// token; any other connection is dropped. Requests and replies then travel
// as one JSON object per line (docs/debugger.md).
//
// The session is plain synchronous code with time-outs: every wait polls the
// socket and the program's output together and gives up after its time, so
// a broken channel or a program that hangs never freezes the caller. Events
// (stops, output, the end of the program) reach the callbacks on the
// caller's thread, from within whichever call was waiting when they came.
// Expressions are always evaluated by the program, never here.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace vorn {

struct TDebugFrame
{
    int id = 0; // 1 is the innermost
    QString module;
    QString function;
    int line = 0;
};

struct TDebugStop
{
    QString reason; // "entry", "breakpoint", "step", "pause" or "error"
    QString text;   // the error's text for "error"; for "breakpoint", why its condition did not decide
    std::vector<TDebugFrame> frames;
};

struct TDebugVariable
{
    QString name;
    QString value;
    QString type;      // the value's type letter (N, C, L, D, A, H, O, ...)
    int reference = 0; // > 0: arrays, hashes and objects can be opened with it
    qint64 length = -1; // of a string (its characters), array or hash; -1: none
    bool truncated = false; // the value shows the first part of a longer string
};

// Which part of a list of variables, and how much of each value, a request
// asks for. The front end bounds both whatever is asked (docs/debugger.md).
struct TDebugRange
{
    int start = 0;     // the first element (from 0)
    int count = 0;     // 0: the front end's page (1,000)
    int maxLength = 0; // bytes of a string shown; 0: the front end's bound (64 KiB)
};

struct TDebugBreakpoint
{
    int line = 0;
    QString condition;    // an expression of the program; empty: always
    QString hitCondition; // "5" (the fifth hit), ">5", ">=5", "%5"; empty: every hit
    bool verified = false; // in replies: whether the program can stop there
};

struct TDebugReply
{
    bool ok = false;
    QString message; // why it failed
    QJsonValue body;
};

class TDebugSession
{
public:
    struct Launch
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
        // Added to the environment the session's own process has.
        QStringList environment; // NAME=value
        int connectTimeoutMs = 15000;
        // `program` is a terminal emulator that runs the debugged program
        // (as TerminalLaunchFor gives it): the program draws on and reads
        // from that terminal, and its end is the end of its channel (the
        // terminal may stay open to show its last output).
        bool throughTerminal = false;
        // Someone else starts the program (an editor's terminal, through the
        // protocol's runInTerminal): given the variables the program must
        // find in its environment (NAME=value: the socket's path and the
        // token), it asks for the start and says whether it could. `program`
        // is then not started here; the session goes on as for a terminal.
        std::function<bool(const QStringList &environment, QString *error)> startElsewhere;
        // The program's standard input is a pipe the session writes
        // (WriteInput), not the null device: the IDE's output page gives
        // the user an input line. Not for a program in a terminal.
        bool inputPipe = false;
        // Polled while the session waits for the program to connect: true
        // gives up and ends the program (the editor left meanwhile).
        std::function<bool()> cancelled;
        // A Windows program (NAME.exe) runs under Wine, in this Wine prefix
        // (empty: the program's own below the user's cache folder), and
        // connects over TCP to 127.0.0.1: a port of the session's, the
        // token as for a Unix program. Not for a program started elsewhere.
        QString winePrefix;
    };

    // The most of a string's value a request may ask for (maxLength): its
    // reply stays well within the channel's line.
    static constexpr int kWholeValue = 8 * 1024 * 1024;

    TDebugSession();
    ~TDebugSession(); // ends the program (and what it started)
    TDebugSession(const TDebugSession &) = delete;
    TDebugSession &operator=(const TDebugSession &) = delete;

    // Starts the program and waits until its front end connected and made
    // its first stop ("entry"); false with a message a user understands
    // when it cannot start, ends first or never connects.
    bool Start(const Launch &launch, QString *error);

    std::function<void(const TDebugStop &)> onStopped;
    std::function<void(const QByteArray &)> onOutput; // standard output and error of the program
    // Once; -1 when a signal or Terminate() ended it.
    std::function<void(int exitCode)> onExited;

    // A request answered by the program within `timeoutMs`.
    TDebugReply Request(const QString &command, const QJsonObject &arguments = {}, int timeoutMs = 10000);

    // Breakpoints of one file (all of its earlier ones go). The reply has
    // where each one landed: a line where the program cannot stop moves to
    // the next one that can.
    std::optional<std::vector<TDebugBreakpoint>> SetBreakpoints(const QString &file,
                                                                const std::vector<TDebugBreakpoint> &breakpoints,
                                                                QString *error = nullptr);
    // Resume commands: "continue", "next", "stepIn", "stepOut"; the program
    // runs until its next stop or its end (see WaitForStop).
    bool Resume(const QString &command, QString *error = nullptr);
    bool RunToCursor(const QString &file, int line, QString *error = nullptr);
    // Asks the running program to stop; it does at its next lines.
    bool Pause(QString *error = nullptr);
    // What the user typed for the program (Launch::inputPipe); false when
    // the program has no such input or it is closed.
    bool WriteInput(const QByteArray &bytes);
    // The end of the program's input, as Ctrl+D in a terminal.
    void CloseInput();
    bool HasInput() const { return m_inFd >= 0; }
    std::optional<std::vector<TDebugFrame>> Stack(QString *error = nullptr);
    // scope: "locals", "statics", "privates" or "publics" of frame `frame`;
    // the part `range` asks for, and in `total` how many there are.
    std::optional<std::vector<TDebugVariable>> Variables(int frame, const QString &scope, QString *error = nullptr,
                                                         const TDebugRange &range = {}, int *total = nullptr);
    // What an array, hash or object holds.
    std::optional<std::vector<TDebugVariable>> Children(int reference, QString *error = nullptr,
                                                        const TDebugRange &range = {}, int *total = nullptr);
    // maxLength: bytes of a string value shown (0: the front end's bound;
    // kWholeValue at most).
    std::optional<TDebugVariable> Evaluate(const QString &expression, int frame = 1, QString *error = nullptr,
                                           int maxLength = 0);
    // `value` is an expression the program evaluates. reference 0: a
    // variable of frame `frame`; else an element of what it refers to.
    std::optional<TDebugVariable> SetVariable(int frame, int reference, const QString &name, const QString &value,
                                              QString *error = nullptr);

    // Waits for the next stop; nothing when the program ended or the time ran out.
    std::optional<TDebugStop> WaitForStop(int timeoutMs, QString *error = nullptr);
    // Handles what arrived, waiting at most `timeoutMs` for something.
    void Poll(int timeoutMs);
    // Ends the program and everything it started; its exit code is then -1
    // (one that had ended on its own before keeps its code).
    void Terminate();

    bool IsRunning() const { return m_inTerminal ? !m_exited && (m_fd >= 0 || m_pid > 0) : m_pid > 0; }
    // The program's process; -1 when none runs. Started directly it leads
    // its own process group; in a terminal it is the peer of the channel.
    pid_t ProcessId() const { return m_inTerminal ? m_programPid : m_pid; }
    bool IsStopped() const { return m_stopped; }
    int ExitCode() const { return m_exitCode; }
    // Descriptors a caller's own poll() may wait on before calling Poll(0).
    std::vector<int> Descriptors() const;
    // The latest stop.
    const TDebugStop &LastStop() const { return m_lastStop; }

private:
    bool waitForConnection(const Launch &launch, QString *error);
    bool readAvailable(int timeoutMs);
    void takeLines();
    void handleLine(const QByteArray &line);
    void drainOutput();
    void reap(bool wait);
    void reapTerminal();
    void endedInTerminal();
    void terminateInTerminal();
    void closeChannel();
    void cleanupFolder();
    bool send(const QJsonObject &message);

    pid_t m_pid = -1;        // the process started: the program, or the terminal running it
    pid_t m_programPid = -1; // in a terminal: the program, as the peer that proved itself
    bool m_inTerminal = false;
    int m_exitEvent = -1; // the exit code the front end reported on its way out
    bool m_terminated = false; // Terminate() ends it: its exit code is -1
    int m_listenFd = -1;
    int m_fd = -1;
    int m_outFd = -1;
    int m_inFd = -1; // the program's standard input (Launch::inputPipe)
    QString m_folder;
    QString m_socketPath;
    QByteArray m_token; // the program's proof (hex), new for each start
    QByteArray m_in;
    qsizetype m_scanned = 0; // m_in holds no line end before this
    int m_seq = 0;
    std::optional<QJsonObject> m_reply;
    int m_waitingFor = 0;
    std::vector<TDebugStop> m_pendingStops;
    bool m_stopped = false;
    bool m_exited = false;
    int m_exitCode = 0;
    TDebugStop m_lastStop;
};

} // namespace vorn
