/*
 * Runs the commands and batches of build scripts and frames a whole build. RunBatch writes its
 * lines into a temporary sh script and hands it to RunCommand, which runs a program hidden with
 * output captured, runs it visibly, or opens the text as a document. Both share the process
 * context's working folder and pending batch text: while RunBatch's text is pending, RunCommand
 * logs those lines instead of the sh call and does not record the call. StartBuild allows one
 * build per context, runs it, and saves or discards the recording by its outcome.
 */
#include "builder/commandexecution.h"

#include "core/error.h"
#include "core/messagesink.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "process/platformchildprocess.h"
#include "process/processrun.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace vorn {

namespace {


// The folder a command runs in: relative to the working folder.
QString commandFolder(const TProcessContext &processes, const QString &folder)
{
    const QString f = folder.trimmed().isEmpty() ? QStringLiteral(".") : folder;
    return QDir::cleanPath(processes.ResolvePath(f));
}

QString commandInterpreter()
{
    // Used only when a script gives no command: COMSPEC, then SHELL, then /bin/sh.
    for (const char *name : {"COMSPEC", "SHELL"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/bin/sh");
}

} // namespace

bool IsProgramCommand(const TProcessContext &processes, const QString &commandLine)
{
    const QStringList parts = QProcess::splitCommand(commandLine.trimmed());
    if (parts.isEmpty())
        return false;
    const QString program = parts.first();
    static const QStringList programExtensions = {QStringLiteral(".exe"), QStringLiteral(".com"),
                                                  QStringLiteral(".scr"), QStringLiteral(".cmd"),
                                                  QStringLiteral(".bat"), QStringLiteral(".pif")};
    // A known program extension is enough, without checking that the file exists.
    if (programExtensions.contains(ExtractFileExt(program).toLower()))
        return true;
    QString found = program;
    // A bare name is searched through the system environment; a name with a slash is resolved
    // against the working folder. Either way only an existing executable file counts.
    if (!program.contains(u'/'))
        found = TPlatformChildProcess::FindProgram(program, QProcess::systemEnvironment());
    else
        found = processes.ResolvePath(program);
    const QFileInfo info(found);
    return info.isFile() && info.isExecutable();
}


bool RunCommand(TScriptHost &host, const QString &commandArg, std::optional<int> showModeArg,
                std::optional<QString> folderArg, const std::optional<TRecordOrigin> &origin)
{
    TProcessContext &processes = host.Processes();
    const bool given = !commandArg.trimmed().isEmpty();
    const QString command = given ? commandArg : commandInterpreter();
    // A given command runs hidden (0) by default, the interpreter visibly (1); the folder defaults
    // to the working folder.
    const int showMode = showModeArg ? *showModeArg : (given ? 0 : 1);
    const QString folder = commandFolder(processes, folderArg ? *folderArg : QStringLiteral("."));

    IMessageSink &sink = processes.Sink();
    // RunBatch has already recorded its lines, so only a direct command is recorded here, with the
    // same leading blank the batch lines get.
    if (processes.PendingBatchText().isEmpty()) {
        sink.AddLogLine(QCoreApplication::translate("vorn", "Executando: ") + command);
        host.RecordCommand(u' ' + command, origin, true);
    } else {
        sink.AddLogLine(QCoreApplication::translate("vorn", "Executando: ") + processes.PendingBatchText());
    }

    bool result = false;
    // Mode 1 with something that is not a program opens it as a document; every other case runs
    // it.
    if (IsProgramCommand(processes, command) || showMode != 1) {
        if (showMode == 0) {
            // Only the hidden run checks the folder, throwing VornError when it is not one.
            if (!QFileInfo(folder).isDir())
                throw VornError(
                    QCoreApplication::translate("vorn", "Erro de E/S: a pasta \"%1\" não existe.").arg(folder));
            // What the hidden command ran in is where the next ones run.
            processes.SetWorkingFolder(QFileInfo(folder).absoluteFilePath());
            TCaptureOptions options;
            options.folder = processes.WorkingFolder();
            result = RunCaptured(processes, command + u' ', options) == 0;
        } else {
            result = RunVisible(processes, command, QString(), showMode, folder, wmWaitProcessing);
        }
    } else {
        // The whole text names the document when it is there (a name with
        // blanks); otherwise its first part does.
        const QString whole = processes.ResolvePath(command.trimmed());
        const QStringList parts = QProcess::splitCommand(command.trimmed());
        const QString document = QFileInfo::exists(whole) ? whole
                                 : parts.isEmpty()        ? command
                                                          : processes.ResolvePath(parts.first());
        result = processes.OpenDocument(document, folder);
    }
    sink.AddLogLine(QString());
    // Clearing here ends the batch's logging state, so the next plain command is logged and
    // recorded as itself.
    processes.SetPendingBatchText(QString());
    return result;
}

bool RunBatch(TScriptHost &host, const QString &lines, std::optional<int> showMode, std::optional<QString> folder,
              const std::optional<TRecordOrigin> &origin)
{
    TProcessContext &processes = host.Processes();
    // The guard clears the pending text on every return, including the early failures and an
    // exception from RunCommand.
    struct PendingReset
    {
        TProcessContext &processes;
        ~PendingReset() { processes.SetPendingBatchText(QString()); }
    } reset{processes};

    // The name is drawn and the file created in one step.
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/XXXXXXXX.sh"));
    if (!script.open()) {
        processes.Sink().AddErrorText(QCoreApplication::translate("vorn", "Erro ao criar o arquivo temporário: %1")
                                       .arg(script.errorString()));
        return false;
    }
    processes.SetPendingBatchText(lines);
    // "a\r\nb\rc" becomes the lines a, b and c, each recorded as a shell line and written to the
    // script.
    const QStringList batchLines = QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .replace(u'\r', u'\n')
                                       .split(u'\n');
    for (const QString &line : batchLines)
        host.RecordShellLine(u' ' + line, origin);

    // set -e: the first failing line fails the whole batch.
    QByteArray text = "set -e\n";
    for (const QString &line : batchLines)
        text += line.toUtf8() + '\n';
    if (script.write(text) != text.size() || !script.flush()) {
        processes.Sink().AddErrorText(QCoreApplication::translate("vorn", "Erro ao criar o arquivo temporário: %1")
                                       .arg(script.errorString()));
        return false;
    }
    // The QTemporaryFile object lives until this function returns, so the script is removed only
    // after RunCommand has finished with it.
    script.close();
    const QString command = QStringLiteral("/bin/sh \"%1\"").arg(script.fileName());
    return RunCommand(host, command, showMode, folder, origin);
}

QString BuildRunningMessage()
{
    return QCoreApplication::translate("vorn", "Há uma compilação em andamento. Aguarde o seu término.");
}

bool StartBuild(IBuildContext &build, int mode, bool runAfterBuild, bool quiet)
{
    // A second start on a busy context returns false silently.
    if (build.Building())
        return false;
    TProject *project = build.CurrentProject();
    if (!project) {
        build.Prompt().Message(QCoreApplication::translate("vorn", "Erro: Não há nenhum projeto selecionado atualmente!"),
                               IUserPrompt::DefaultCaption(), PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
        return false;
    }
    // Programs: "EXE", or no type at all (programs on this platform have no extension).
    const QString type = project->TargetType().trimmed();
    // Runs after building only for program targets; a "LIB" target builds but never runs.
    const bool runFlag = runAfterBuild && (type.isEmpty() || type.compare(QLatin1String("EXE"), Qt::CaseInsensitive) == 0);
    // For /p/demo.prj the recording goes to /p/Build_demo.bat.
    const QString batchFile = QDir(QFileInfo(project->FileName()).absolutePath())
                                  .filePath(QStringLiteral("Build_") + QFileInfo(project->FileName()).completeBaseName() +
                                            QStringLiteral(".bat"));

    TProcessContext &processes = build.Processes();
    // Resets on every exit, even through an exception other than VornError, leaving the context
    // free for the next build.
    struct RunningReset
    {
        IBuildContext &build;
        ~RunningReset()
        {
            build.Processes().SetWorkingFolder(QString());
            build.Processes().SetPendingBatchText(QString());
            build.SetBuilding(false);
        }
    } runningReset{build};
    build.SetBuilding(true);
    // Each build starts with no working folder and with any earlier cancel request cleared.
    processes.SetWorkingFolder(QString());
    processes.ResetCancel();
    bool built = false;
    build.OpenBuildWindow();
    try {
        built = build.RunBuild(mode, runFlag);
    } catch (const VornError &e) {
        processes.Sink().AddErrorText(e.message());
        built = false;
    }
    // Both the build's own flag and the counted errors decide: a script
    // function that failed without printing an error is still a failure.
    const bool result = built && build.CountedErrors() == 0 && !processes.CancelRequested();

    build.CloseBuildWindow();
    build.DeleteTemporaryFiles();
    if (IBatchRecorder *recorder = build.TScriptHost::Recorder(); recorder && recorder->IsRecording()) {
        if (result)
            recorder->SaveRecording(batchFile);
        else
            recorder->DiscardRecording(); // errors counted or cancelled: the good batch stays
    }

    // Quiet builds make no sound; a success that goes on to run the program gets no beep either.
    if (!quiet) {
        if (!result)
            build.SoundBeep(IBuildRunner::Beep::Error);
        else if (!runFlag)
            build.SoundBeep(IBuildRunner::Beep::Information);
    }
    return result;
}

} // namespace vorn
