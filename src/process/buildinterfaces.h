#pragma once
// What the host functions and the frame around a build need of the build
// engine: the current project and preset, the macro expansion, the batch
// recorder and the build itself. The build engine implements these and
// registers them at start-up; until then every query answers "nothing there"
// (no project, no preset, no recording), so scripts and commands run on their
// own (the command line, tests).

#include <QString>
#include <optional>

namespace vorn {

class TProject;

// The preset in use of the current compiler definition.
struct TPresetInfo
{
    QString Name;
    QString Path;    // folders separated by ";"
    QString Include;
    QString Lib;
    QString Obj;
    QString Version; // the COMPILER text ("Clipper (R) 5.2", "HB,...", "MinGW ...")
    // The SET lines a batch needs for this preset (PresetBatchText).
    QString BatchText;
};

class IBuildEnvironment
{
public:
    virtual ~IBuildEnvironment() = default;
    // The current item of the program-wide project list; none when no project is open.
    virtual TProject *CurrentProject() = 0;
    // The preset in use of the current compiler definition; empty without one.
    virtual std::optional<TPresetInfo> CurrentPreset() = 0;
    // The text with the build macros expanded (`($*)`, `($)`, `(!)` ...).
    virtual QString ExpandMacros(const QString &text) = 0;
};

IBuildEnvironment *BuildEnvironment(); // none until the build engine registers one
void SetBuildEnvironment(IBuildEnvironment *environment);

// Where the script run that records a command stands.
struct TRecordOrigin
{
    QString Source; // the script file
    int Line = 0;
};

// The recording of a full build for the exported batch file. One recording
// at a time, program-wide.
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
    // as an sh line; names inserted into both are already quoted.
    virtual void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                                   const std::optional<TRecordOrigin> &origin) = 0;
    virtual void AddEnvironmentLine(const QString &line) = 0;
    // Writes the recording (when one is active) to `fileName` and ends it.
    virtual void SaveRecording(const QString &fileName) = 0;
    // Ends the recording without writing it: a failed build keeps the
    // batch of the last good one.
    virtual void DiscardRecording() = 0;
};

IBatchRecorder *BatchRecorder(); // none until the build engine registers one
void SetBatchRecorder(IBatchRecorder *recorder);
// Hand the line to the recorder when a recording is active; nothing otherwise.
void RecordBatchCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin = std::nullopt,
                        bool showStep = false);
void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin = std::nullopt);
void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                       const std::optional<TRecordOrigin> &origin = std::nullopt);

// The build itself and what the frame around it shows. StartBuild calls it.
class IBuildRunner
{
public:
    virtual ~IBuildRunner() = default;
    // The whole build of the current project; returns the build's own
    // success flag.
    virtual bool RunBuild(int mode, bool runAfterBuild) = 0;
    // Errors counted in the message list during the build.
    virtual int CountedErrors() = 0;
    // Deletes the temporary copies the build registered, emptying the list.
    virtual void DeleteTemporaryFiles() = 0;
    // The compile window: shown before the build, closed after it.
    virtual void OpenBuildWindow() {}
    virtual void CloseBuildWindow() {}
    enum class Beep { Error, Information };
    virtual void SoundBeep(Beep kind) {}
};

IBuildRunner *BuildRunner(); // none until the build engine registers one
void SetBuildRunner(IBuildRunner *runner);

} // namespace vorn
