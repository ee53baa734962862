/*
 * Runs the commands that build scripts issue and frames a whole build, around three pieces of
 * file-wide state: the working folder that relative names resolve against, the text of the batch
 * being run, and whether a build is under way. RunBatch writes its lines to a temporary sh script,
 * stores the lines as pending text and hands the script to RunCommand. RunCommand logs that
 * pending text instead of the script command and clears it when it ends. RunCommand runs a program
 * hidden and captured, shows it in its own window, or opens a document through the replaceable
 * shell opener. Once StartBuild sets the running flag, a scope guard resets all three values
 * however it returns.
 */
#include "process/commandexecution.h"

#include "core/error.h"
#include "core/messagesink.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "process/platformchildprocess.h"
#include "process/processrun.h"
#include "process/processstate.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace vorn {

namespace {

// Empty means the process's current folder: ResolveScriptPath then returns relative names
// unchanged.
QString g_workingFolder;
// Non-empty only while RunBatch runs; it tells RunCommand to log the batch lines and not to record
// the script command, because RunBatch recorded the lines itself.
QString g_pendingBatchText;
// Set only by StartBuild and reset by its guard; while it is true, StartBuild returns false at
// once.
bool g_buildRunning = false;

// Returns whether xdg-open could be started, not whether the document was opened.
bool defaultShellOpen(const QString &document, const QString &folder)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{document}, folder);
}

// Called by RunCommand for a command that is not a program and runs with show mode 1.
TShellOpener g_shellOpener = defaultShellOpen;

// Lets the log line just added appear before a long command blocks; skipped when there is no
// application object.
void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// The folder a command runs in: relative to the working folder.
QString commandFolder(const QString &folder)
{
    // A blank folder becomes ".", so a missing folder means the working folder itself; e.g.
    // "src/../out" with working folder "/w" gives "/w/out".
    const QString f = folder.trimmed().isEmpty() ? QStringLiteral(".") : folder;
    return QDir::cleanPath(ResolveScriptPath(f));
}

QString commandInterpreter()
{
    // COMSPEC is tried before SHELL, and a variable holding only blanks counts as unset.
    for (const char *name : {"COMSPEC", "SHELL"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/bin/sh");
}

} // namespace

QString ScriptWorkingFolder() { return g_workingFolder; }
void SetScriptWorkingFolder(const QString &folder) { g_workingFolder = folder; }

// An absolute name, or any name while no working folder is set, is returned as converted;
// otherwise it goes below the working folder, e.g. "obj/a.o" with "/p" gives "/p/obj/a.o".
QString ResolveScriptPath(const QString &name)
{
    if (name.isEmpty())
        return name;
    const QString stored = FromStoredName(name);
    if (IsAbsoluteName(stored) || g_workingFolder.isEmpty())
        return stored;
    return QDir(g_workingFolder).filePath(stored);
}

void ChangeScriptFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    // A relative folder resolves against the current working folder, so successive chdir calls
    // chain; the stored target is absolute and cleaned.
    const QString target = QDir::cleanPath(QFileInfo(ResolveScriptPath(folder)).absoluteFilePath());
    if (!QFileInfo(target).isDir())
        throw VornError(QCoreApplication::translate("vorn", "Erro de E/S: a pasta \"%1\" não existe.").arg(folder));
    g_workingFolder = target;
}

// e.g. a"b%c becomes "a""b%%c", the outer quotes included.
QString QuoteBatchName(const QString &name)
{
    QString out;
    out.reserve(name.size() + 2);
    out += u'"';
    for (const QChar c : name) {
        if (c == u'"')
            out += QStringLiteral("\"\"");
        else if (c == u'%')
            out += QStringLiteral("%%");
        else if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
    out += u'"';
    return out;
}

// No quotes are added around the text; e.g. 50% & more becomes 50%% ^& more.
QString EscapeBatchEcho(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%')
            out += QStringLiteral("%%");
        else if (c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^')
            out += u'^' + QString(c);
        else if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
    return out;
}

// An empty argument becomes "" so it still counts as one argument; e.g. a,b becomes "a,b".
QString BatchArgument(const QString &argument)
{
    if (argument.isEmpty())
        return QStringLiteral("\"\"");
    for (const QChar c : argument)
        if (c.isSpace() || QStringView(u"\"&|<>^%(),;=!").contains(c) || c.unicode() < 32)
            return QuoteBatchName(argument);
    return argument;
}

QString QuoteShellArg(const QString &argument)
{
    // An empty argument is never plain, so it comes out as ''; e.g. it's becomes 'it'\''s'.
    bool plain = !argument.isEmpty();
    for (const QChar c : argument) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          QStringView(u"_@%+=:,./-").contains(c);
        if (!safe) {
            plain = false;
            break;
        }
    }
    // A first word with "=" would be read as an assignment.
    if (plain && !argument.contains(u'='))
        return argument;
    return u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString QuoteCommandArg(const QString &argument)
{
    // Every argument is quoted, even a plain one; e.g. say "hi" becomes "say """hi"""".
    return u'"' + QString(argument).replace(u'"', QStringLiteral("\"\"\"")) + u'"';
}

QString PendingBatchText() { return g_pendingBatchText; }

// A listed extension, in any letter case, decides without touching the disk; otherwise a bare name
// is looked up on the system PATH and a name with "/" is resolved against the working folder.
bool IsProgramCommand(const QString &commandLine)
{
    const QStringList parts = QProcess::splitCommand(commandLine.trimmed());
    if (parts.isEmpty())
        return false;
    const QString program = parts.first();
    static const QStringList programExtensions = {QStringLiteral(".exe"), QStringLiteral(".com"),
                                                  QStringLiteral(".scr"), QStringLiteral(".cmd"),
                                                  QStringLiteral(".bat"), QStringLiteral(".pif")};
    if (programExtensions.contains(ExtractFileExt(program).toLower()))
        return true;
    QString found = program;
    if (!program.contains(u'/'))
        found = TPlatformChildProcess::FindProgram(program, QProcess::systemEnvironment());
    else
        found = ResolveScriptPath(program);
    const QFileInfo info(found);
    return info.isFile() && info.isExecutable();
}

// A null opener restores the xdg-open default, so the opener is never left empty.
void SetShellOpener(TShellOpener opener) { g_shellOpener = opener ? std::move(opener) : TShellOpener(defaultShellOpen); }

bool RunCommand(const QString &commandArg, std::optional<int> showModeArg, std::optional<QString> folderArg,
                const std::optional<TRecordOrigin> &origin)
{
    const bool given = !commandArg.trimmed().isEmpty();
    const QString command = given ? commandArg : commandInterpreter();
    // e.g. a blank command with no mode runs the interpreter with mode 1, while "make" with no
    // mode runs hidden and captured.
    const int showMode = showModeArg ? *showModeArg : (given ? 0 : 1);
    const QString folder = commandFolder(folderArg ? *folderArg : QStringLiteral("."));

    IMessageSink &sink = MessageSink();
    // Inside RunBatch, the batch text is logged and nothing is recorded here, because RunBatch
    // recorded each line already.
    if (g_pendingBatchText.isEmpty()) {
        sink.AddLogLine(QCoreApplication::translate("vorn", "Executando: ") + command);
        RecordBatchCommand(u' ' + command, origin, true);
    } else {
        sink.AddLogLine(QCoreApplication::translate("vorn", "Executando: ") + g_pendingBatchText);
    }
    processPendingEvents();

    bool result = false;
    // Only a command that is not a program, run with mode 1, goes to the shell opener.
    if (IsProgramCommand(command) || showMode != 1) {
        if (showMode == 0) {
            if (!QFileInfo(folder).isDir())
                throw VornError(
                    QCoreApplication::translate("vorn", "Erro de E/S: a pasta \"%1\" não existe.").arg(folder));
            // What the hidden command ran in is where the next ones run.
            g_workingFolder = QFileInfo(folder).absoluteFilePath();
            TCaptureOptions options;
            options.folder = g_workingFolder;
            result = RunCaptured(command + u' ', options) == 0;
        } else {
            // Any mode other than 0 and 1 gets its own window and is waited for; the working
            // folder stays as it was.
            result = RunVisible(command, QString(), showMode, folder, wmWaitProcessing);
        }
    } else {
        // The whole text names the document when it is there (a name with
        // blanks); otherwise its first part does.
        const QString whole = ResolveScriptPath(command.trimmed());
        const QStringList parts = QProcess::splitCommand(command.trimmed());
        // e.g. an existing "my notes.txt" opens whole, while "notes.txt extra" opens notes.txt; a
        // text that splits into nothing is passed as given.
        const QString document = QFileInfo::exists(whole) ? whole
                                 : parts.isEmpty()        ? command
                                                          : ResolveScriptPath(parts.first());
        result = g_shellOpener(document, folder);
    }
    sink.AddLogLine(QString());
    g_pendingBatchText.clear();
    return result;
}

bool RunBatch(const QString &lines, std::optional<int> showMode, std::optional<QString> folder,
              const std::optional<TRecordOrigin> &origin)
{
    // Clears the pending text on every return, including the error returns and an exception from
    // RunCommand.
    struct PendingReset
    {
        ~PendingReset() { g_pendingBatchText.clear(); }
    } reset;

    // The name is drawn and the file created in one step.
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/XXXXXXXX.sh"));
    if (!script.open()) {
        MessageSink().AddErrorText(QCoreApplication::translate("vorn", "Erro ao criar o arquivo temporário: %1")
                                       .arg(script.errorString()));
        return false;
    }
    // Set before RunCommand, which reads it to log the lines instead of the script command.
    g_pendingBatchText = lines;
    // CRLF and a lone CR both become LF, e.g. "a\r\nb\rc" gives the lines a, b and c.
    const QStringList batchLines = QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .replace(u'\r', u'\n')
                                       .split(u'\n');
    for (const QString &line : batchLines)
        RecordShellLine(u' ' + line, origin);

    // set -e: the first failing line fails the whole batch.
    QByteArray text = "set -e\n";
    for (const QString &line : batchLines)
        text += line.toUtf8() + '\n';
    if (script.write(text) != text.size() || !script.flush()) {
        MessageSink().AddErrorText(QCoreApplication::translate("vorn", "Erro ao criar o arquivo temporário: %1")
                                       .arg(script.errorString()));
        return false;
    }
    // Closed so that the whole text is on disk; the file is removed when script goes out of scope
    // after RunCommand returns.
    script.close();
    // Passing the script to /bin/sh means it needs no execute permission.
    const QString command = QStringLiteral("/bin/sh \"%1\"").arg(script.fileName());
    return RunCommand(command, showMode, folder, origin);
}

bool IsBuildRunning() { return g_buildRunning; }

QString BuildRunningMessage()
{
    return QCoreApplication::translate("vorn", "Há uma compilação em andamento. Aguarde o seu término.");
}

bool StartBuild(int mode, bool runAfterBuild, bool quiet)
{
    if (g_buildRunning)
        return false;
    IBuildEnvironment *environment = BuildEnvironment();
    TProject *project = environment ? environment->CurrentProject() : nullptr;
    if (!project) {
        UserPrompt().Message(QCoreApplication::translate("vorn", "Erro: Não há nenhum projeto selecionado atualmente!"),
                             IUserPrompt::DefaultCaption(), PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
        return false;
    }
    // Programs: "EXE", or no type at all (programs on this platform have no extension).
    const QString type = project->TargetType().trimmed();
    // e.g. a "lib" target with runAfterBuild true is built but not run.
    const bool runFlag = runAfterBuild && (type.isEmpty() || type.compare(QLatin1String("EXE"), Qt::CaseInsensitive) == 0);
    // e.g. /p/demo.prj gives /p/Build_demo.bat.
    const QString batchFile = QDir(QFileInfo(project->FileName()).absolutePath())
                                  .filePath(QStringLiteral("Build_") + QFileInfo(project->FileName()).completeBaseName() +
                                            QStringLiteral(".bat"));

    IBuildRunner *runner = BuildRunner();
    g_buildRunning = true;
    struct RunningReset
    {
        ~RunningReset()
        {
            g_workingFolder.clear();
            g_pendingBatchText.clear();
            g_buildRunning = false;
        }
    } runningReset;
    // The build begins with an empty working folder, so its relative names start at the process's
    // current folder.
    g_workingFolder.clear();
    ResetProcessCancel();
    bool built = false;
    if (runner) {
        runner->OpenBuildWindow();
        // A VornError, such as a chdir to a missing folder, is reported and counts as failure;
        // other exceptions pass through while the guard still resets the state.
        try {
            built = runner->RunBuild(mode, runFlag);
        } catch (const VornError &e) {
            MessageSink().AddErrorText(e.message());
            built = false;
        }
    }
    // Both the build's own flag and the counted errors decide: a script
    // function that failed without printing an error is still a failure.
    const bool result = runner && built && runner->CountedErrors() == 0 && !ProcessCancelRequested();

    // The window is closed and temporary files are deleted whether the build succeeded or not.
    if (runner) {
        runner->CloseBuildWindow();
        runner->DeleteTemporaryFiles();
    }
    // Only a successful build replaces the batch file beside the project.
    if (IBatchRecorder *recorder = BatchRecorder(); recorder && recorder->IsRecording()) {
        if (result)
            recorder->SaveRecording(batchFile);
        else
            recorder->DiscardRecording(); // errors counted or cancelled: the good batch stays
    }

    // A failure beeps as an error; a success beeps only when nothing runs afterwards; quiet or a
    // missing runner silences both.
    if (!quiet && runner) {
        if (!result)
            runner->SoundBeep(IBuildRunner::Beep::Error);
        else if (!runFlag)
            runner->SoundBeep(IBuildRunner::Beep::Information);
    }
    return result;
}

} // namespace vorn
