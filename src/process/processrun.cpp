/*
 * Runs script commands in two ways. A captured run reads a context-made child's output line by
 * line into a handler or the context's parser, and turns failures into error rows. A visible run
 * starts a QProcess whose output goes to this process's own channels; it waits with events and
 * hands a still-running child to the context. RunVisible records the exit code and any start error
 * in the context; RunAndWait throws on failure instead.
 */
#include "process/processrun.h"

#include "core/messagesink.h"
#include "process/childprocess.h"
#include "process/environment.h"
#include "process/messageparser.h"
#include "process/platformchildprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <vector>

namespace vorn {

int RunCaptured(TProcessContext &context, const QString &commandLine, const TCaptureOptions &options)
{
    IMessageSink &sink = options.sink ? *options.sink : context.Sink();
    std::unique_ptr<TChildProcess> child = context.CreateChildProcess(false);
    if (!child) {
        sink.AddErrorText(QStringLiteral("No Child Process implementation?"));
        return 1;
    }
    child->Environment = context.EnvironmentOverrides();
    bool canceled = false;
    const std::function<bool()> cancel =
        options.cancelRequested ? options.cancelRequested : std::function<bool()>([&context] { return context.CancelRequested(); });
    // Latched: once the cancel test returns true, canceled stays true, so the checks after WaitFor
    // still know the child was cancelled.
    child->cancelRequested = [&] {
        if (cancel())
            canceled = true;
        return canceled;
    };
    try {
        child->Execute(commandLine, options.folder);
    } catch (const VornError &e) {
        sink.AddErrorText(e.message());
    }
    const ChildOutputEncoding encoding = options.encoding.value_or(context.OutputEncoding());
    const int errorsBefore = sink.ErrorCount();
    QString lastWords; // the tool's last line that says something
    while (!child->Eof()) {
        const QString line = DecodeChildOutput(child->ReadOutputLine(), encoding);
        if (!line.trimmed().isEmpty())
            lastWords = line.trimmed().left(500);
        if (options.onLine)
            options.onLine(line);
        else
            context.HandleOutputLine(line, options.folder);
    }
    // With the platform child, a signal death returns 128 plus the signal: a cancel's SIGTERM (15)
    // gives 143, which the canceled flag keeps from becoming a row.
    const int exitCode = child->WaitFor();
    // A cancelled child ends with a signal; the cancel itself is already a row.
    // Any other failure is an error row: the code above 1, and a tool that
    // failed without a line naming the fault (Harbour's "No code generated."
    // after a warning under -es2) gets one with its last words.
    if (exitCode > 1 && !canceled)
        sink.AddErrorText(QCoreApplication::translate("vorn", "Falha na execução, retornou: %1").arg(exitCode));
    else if (exitCode == 1 && !canceled && sink.ErrorCount() == errorsBefore)
        sink.AddErrorText(lastWords.isEmpty()
                              ? QCoreApplication::translate("vorn", "Falha na execução, retornou: %1").arg(exitCode)
                              : QCoreApplication::translate("vorn", "%1 (falha na execução, retornou: %2)")
                                    .arg(lastWords)
                                    .arg(exitCode));
    context.SetLastExitCode(exitCode);
    return exitCode;
}

namespace {

struct VisibleStart
{
    bool started = false;
    // Stays kStillActive for a detached start and when the wait limit passed before the child
    // ended.
    int exitCode = kStillActive;
    QString systemMessage; // the whole "System Error: ..." text, or the unknown-error text
};

// The reason a start failed, as the system's error number, judged from what
// is on disk (QProcess reports only a text).
int startErrorCode(const QString &program, const QString &folder)
{
    // A missing program, or a given folder that is not a directory, gives ENOENT; a directory or
    // non-executable file gives EACCES; 0 when the disk shows no reason.
    const QFileInfo info(program);
    if (!info.exists() || (!folder.isEmpty() && !QFileInfo(folder).isDir()))
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return 0;
}

void waitWithEvents(QProcess &process, int limitMs)
{
    // A nested event loop keeps events flowing while waiting; it wakes on finished or after each
    // tick to recheck the state and the limit.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && (limitMs < 0 || clock.elapsed() < limitMs)) {
        // The last tick shrinks to the time left, at least 1 ms: a 120 ms limit gives ticks of
        // about 50, 50, then 20.
        tick.start(limitMs < 0 ? 50 : int(qMin<qint64>(50, qMax<qint64>(1, limitMs - clock.elapsed()))));
        loop.exec();
        tick.stop();
    }
}

// The program and its arguments of program + " " + parameters. A program
// file whose name holds blanks stays whole.
QStringList splitVisibleCommand(const QString &program, const QString &parameters)
{
    // An existing file stays whole even with blanks in its name; otherwise program and parameters
    // are split as one command line.
    if (QFileInfo(program.trimmed()).isFile())
        return QStringList{program.trimmed()} + QProcess::splitCommand(parameters);
    return QProcess::splitCommand(QString(program + u' ' + parameters));
}

VisibleStart startVisible(TProcessContext &context, QStringList args, const QString &folder, int waitMode)
{
    VisibleStart result;
    const QString exe =
        args.isEmpty() ? QString() : TPlatformChildProcess::FindProgram(args.takeFirst(), QProcess::systemEnvironment());
    // With no folder given, the child starts in the folder of the program found.
    const QString dir = folder.trimmed().isEmpty() ? QFileInfo(exe).absolutePath() : folder;

    auto fail = [&] {
        const int code = startErrorCode(exe, dir);
        result.systemMessage = code ? QStringLiteral("System Error: Code: %1.\r\n%2").arg(code).arg(qt_error_string(code))
                                    : QStringLiteral("A call to an OS function failed");
    };

    if (waitMode == wmNoWait) {
        result.started = !exe.isEmpty() && QProcess::startDetached(exe, args, dir);
        if (!result.started)
            fail();
        return result;
    }
    auto process = std::make_unique<QProcess>();
    EndWithThisProcess(*process);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Input comes from the null device, so a child reading it finds its end at once.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProgram(exe);
    process->setArguments(args);
    process->setWorkingDirectory(dir);
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        fail();
        return result;
    }
    result.started = true;
    // wmWaitForever and wmWaitProcessing wait without limit; any other mode is a limit in
    // milliseconds.
    waitWithEvents(*process, waitMode == wmWaitForever || waitMode == wmWaitProcessing ? -1 : waitMode);
    if (process->state() == QProcess::NotRunning)
        result.exitCode = process->exitStatus() == QProcess::CrashExit ? 128 + process->exitCode() : process->exitCode();
    else
        context.KeepRunning(std::move(process));
    return result;
}

} // namespace

bool RunVisible(TProcessContext &context, const QString &program, const QString &parameters, int showMode,
                const QString &folder, int waitMode)
{
    Q_UNUSED(showMode); // windows of this platform's programs are their own business
    const VisibleStart s = startVisible(context, splitVisibleCommand(program, parameters), folder, waitMode);
    if (!s.started) {
        // A failed start sets errorlevel 255 and errormessage to the system text plus the command
        // line.
        context.SetLastExitCode(255);
        context.SetLastErrorMessage(s.systemMessage + QCoreApplication::translate("ProcessRun", "\r\nLinha de comando:") + program + u' ' +
                                    parameters);
        return false;
    }
    context.SetLastErrorMessage(QString());
    context.SetLastExitCode(s.exitCode);
    return true;
}

bool RunAndWait(TProcessContext &context, const QString &program, const QString &parameters, int showMode,
                const QString &folder, int waitMode)
{
    Q_UNUSED(showMode);
    const QString exe = TPlatformChildProcess::FindProgram(program, QProcess::systemEnvironment());
    // Unlike RunVisible, this records no exit code and raises VornError when the program is not
    // found or does not start.
    if (!QFileInfo(exe).isFile())
        throw VornError(QCoreApplication::translate("vorn", "Unable to find application %1").arg(program));
    const VisibleStart s = startVisible(context, QStringList{exe} + QProcess::splitCommand(parameters), folder, waitMode);
    if (!s.started)
        throw VornError(s.systemMessage);
    return true;
}

} // namespace vorn
