#pragma once
// What the child processes of one build (or one script run) share, owned
// by whoever runs it and handed to every run: the environment overrides the
// scripts set, the cancel request, the last exit code and error message,
// how output is decoded, the folder later commands run in, the message
// parser with its project context, and where rows and progress go. Nothing
// of it is program-wide, so two builds may run at once.

#include "process/messageparser.h"
#include "process/processstate.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QProcess;

namespace vorn {

class IBuildProgress;
class IMessageSink;
class TChildProcess;

// The class captured runs instantiate; tests may give a fake. A null
// factory leaves the run without a child process.
using ChildProcessFactory = std::function<std::unique_ptr<TChildProcess>(bool redirectInput)>;

// Opens a document with the desktop's associated program; the default uses
// xdg-open. Returns whether it was started.
using TShellOpener = std::function<bool(const QString &document, const QString &folder)>;

class TProcessContext
{
public:
    TProcessContext();
    ~TProcessContext();
    TProcessContext(const TProcessContext &) = delete;
    TProcessContext &operator=(const TProcessContext &) = delete;

    // --- Rows, log and progress -------------------------------------------------
    // Where rows and log lines go; none: a list of this context's own.
    IMessageSink &Sink() const;
    void SetSink(IMessageSink *sink) { m_sink = sink; }
    IBuildProgress *Progress() const { return m_progress; }
    void SetProgress(IBuildProgress *progress) { m_progress = progress; }
    // The project's root and output, which the parser's rules use.
    const TMessageParserContext &ParserContext() const { return m_parserContext; }
    void SetParserContext(const TMessageParserContext &context) { m_parserContext = context; }
    // Classifies one output line of a tool that ran in `workingFolder` and
    // hands it to the sink and the progress.
    void HandleOutputLine(const QString &line, const QString &workingFolder = QString());

    // --- Children ------------------------------------------------------------------
    std::unique_ptr<TChildProcess> CreateChildProcess(bool redirectInput) const;
    void SetChildProcessFactory(ChildProcessFactory factory);
    // NAME=value entries the scripts set (host function PutEnv), in the order
    // they were set; they apply to every later captured child of this context.
    const QStringList &EnvironmentOverrides() const { return m_overrides; }
    // Sets NAME=value, replacing an override of the same name (letter case ignored).
    void PutEnvironmentOverride(const QString &entry);
    void ClearEnvironmentOverrides() { m_overrides.clear(); }
    ChildOutputEncoding OutputEncoding() const { return m_encoding; }
    void SetOutputEncoding(ChildOutputEncoding encoding) { m_encoding = encoding; }

    // A cancel asked for by the user: captured runs end their child when they
    // see it. Safe to set from any thread.
    void RequestCancel() { m_cancel.store(true); }
    void ResetCancel() { m_cancel.store(false); }
    bool CancelRequested() const
    {
        return m_cancel.load() || (m_stopFlag && m_stopFlag->load()) ||
               (m_cancelParent && m_cancelParent->CancelRequested());
    }
    // A flag that cancels as well and that ResetCancel leaves alone: a
    // signal handler of the command line sets it (it must outlive the use).
    void SetStopFlag(const std::atomic<bool> *flag) { m_stopFlag = flag; }

    // A context for one part of a build run by a helper thread: the settings
    // of `parent` as they are now (environment, folder, encoding, children,
    // parser context, shell opener), its cancel seen here as well. Sink and
    // progress stay this context's own. `parent` must outlive this context's use.
    void InheritFrom(const TProcessContext &parent);

    // The exit code of the last captured or visible run (host function errorlevel).
    int LastExitCode() const { return m_lastExitCode.load(); }
    void SetLastExitCode(int code) { m_lastExitCode.store(code); }
    // The text of the last failed visible start (host function errormessage).
    const QString &LastErrorMessage() const { return m_lastErrorMessage; }
    void SetLastErrorMessage(const QString &message) { m_lastErrorMessage = message; }

    // --- Where script commands run --------------------------------------------------
    // Scripts never change the process's current folder: chdir and hidden
    // commands set the folder later commands and file names of the same
    // build use. Empty: the process's current folder.
    const QString &WorkingFolder() const { return m_workingFolder; }
    void SetWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    // A file name a script gave: both separators read as folder separators, a
    // relative name taken below the working folder. Empty stays empty.
    QString ResolvePath(const QString &name) const;
    // chdir: a blank folder changes nothing; a folder that does not exist
    // raises VornError (the script run ends).
    void ChangeFolder(const QString &folder);
    // The text of the batch RunBat is running; empty otherwise.
    const QString &PendingBatchText() const { return m_pendingBatchText; }
    void SetPendingBatchText(const QString &text) { m_pendingBatchText = text; }
    bool OpenDocument(const QString &document, const QString &folder) const;
    void SetShellOpener(TShellOpener opener);
    // A visible run whose wait ended while its child goes on: owned here and
    // freed once the child has ended (checked whenever another is kept);
    // what still runs when the context ends is ended with it.
    void KeepRunning(std::unique_ptr<QProcess> process);

private:
    IMessageSink *m_sink = nullptr;
    std::unique_ptr<IMessageSink> m_ownSink;
    IBuildProgress *m_progress = nullptr;
    TMessageParserContext m_parserContext;
    TMessageParser m_parser;
    ChildProcessFactory m_factory;
    QStringList m_overrides;
    ChildOutputEncoding m_encoding = ChildOutputEncoding::Utf8OrAnsi;
    std::atomic<bool> m_cancel{false};
    const TProcessContext *m_cancelParent = nullptr;
    const std::atomic<bool> *m_stopFlag = nullptr;
    std::atomic<int> m_lastExitCode{0};
    QString m_lastErrorMessage;
    QString m_workingFolder;
    QString m_pendingBatchText;
    TShellOpener m_shellOpener;
    std::vector<std::unique_ptr<QProcess>> m_running;
};

} // namespace vorn
