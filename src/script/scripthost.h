#pragma once
// What a script run reaches of whoever runs it, through the machine that
// runs it: the process context of its commands (working folder, environment,
// exit codes, cancel, message parser and sink), the recording of a full
// build, the user prompt, and the ZIP settings its ZIP functions keep. A build
// hands its own (the build context) to its machines; a machine without one
// has one of its own, so a script runs anywhere without program-wide state.

#include "core/userprompt.h"
#include "process/processcontext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

// Where the script run that records a command stands.
struct TRecordOrigin
{
    QString Source; // the script file
    int Line = 0;
};

// The recording of a full build for the exported batch file.
class IBatchRecorder
{
public:
    virtual ~IBatchRecorder() = default;
    virtual bool IsRecording() const = 0;
    virtual void StartRecording() = 0;
    // The command line as the host function gives it (with its leading
    // blank), read as the command splitter reads it when it runs: the
    // recording writes each of its arguments quoted for cmd and for sh.
    // `origin` names the script line that ran it, when a script did.
    virtual void RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin,
                               bool showStep) = 0;
    // A line of shell text a script ran as it stands (RunBat): recorded as written.
    virtual void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin) = 0;
    // What a host function did itself (copy, erase, ...), as a batch line and
    // as an sh line; names inserted into both are already quoted. An empty
    // line is left out of its file.
    virtual void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                                   const std::optional<TRecordOrigin> &origin) = 0;
    // The folder a step's output goes to: the sh script makes it before the
    // step's line (cmd's own commands make theirs). Every step records its
    // folder; a recording makes each folder once, before its first step,
    // whatever order a parallel build's helpers hand their lines over in.
    virtual void RecordOutputFolder(const QString &folder) = 0;
    virtual void AddEnvironmentLine(const QString &line) = 0;
    // Writes the recording (when one is active) to `fileName` and ends it.
    virtual void SaveRecording(const QString &fileName) = 0;
    // Ends the recording without writing it: a failed build keeps the
    // batch of the last good one.
    virtual void DiscardRecording() = 0;
};

// What the ZIP functions of one script run keep between calls.
struct TZipSettings
{
    QString Name;
    bool Options[6] = {};
    QByteArray Password;
    QStringList Specs;

    void Reset()
    {
        Name.clear();
        std::fill(std::begin(Options), std::end(Options), false);
        Password.clear();
        Specs.clear();
    }
};

class TScriptHost
{
public:
    virtual ~TScriptHost() = default;

    TProcessContext &Processes() { return m_processes; }
    const TProcessContext &Processes() const { return m_processes; }

    // None: nothing is recorded.
    IBatchRecorder *Recorder() const { return m_recorder; }
    void SetRecorder(IBatchRecorder *recorder) { m_recorder = recorder; }
    // Hand the line to the recorder when a recording is active; nothing otherwise.
    void RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin = std::nullopt,
                       bool showStep = false);
    void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin = std::nullopt);
    void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                           const std::optional<TRecordOrigin> &origin = std::nullopt);

    // The questions and boxes of host functions; none: answered silently
    // with each question's default.
    IUserPrompt &Prompt() const { return PromptOrSilent(m_prompt); }
    void SetPrompt(IUserPrompt *prompt) { m_prompt = prompt; }

    TZipSettings &Zip() { return m_zip; }

private:
    TProcessContext m_processes;
    IBatchRecorder *m_recorder = nullptr;
    IUserPrompt *m_prompt = nullptr;
    TZipSettings m_zip;
};

} // namespace vorn
