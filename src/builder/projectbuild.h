#pragma once
// The build context: everything that lives for the builds of one project
// list, passed explicitly, nothing program-wide. It is the host of its
// script machine (whose host functions act on it), owns the process context
// of its children (environment, cancel, working folder, message parser and
// sink), the batch recorder, the build macros and the temporary copies.
//
// A build: the definition's script (compiled once, shared read-only by the
// builds that use it) is loaded into this context's machine, variables are
// set from the preset, the project and its compiler parameters, then
// Prepare, the build function of every out-of-date file, pass by pass in the
// order of `depends`, the link function and UnPrepare run. Files with
// unsaved editor changes are built from temporary copies of the editor's
// text. Two contexts may build at once, on two threads.
//
// Within a pass, up to Jobs() files build at once, each on a helper thread
// with a machine of its own (the same compiled script, the variables as
// Prepare left them); what a file says reaches the sink when it is done, and
// the recording gets its commands in the order of the files.

#include "builder/batchrecorder.h"
#include "builder/buildinterfaces.h"
#include "builder/buildmacros.h"
#include "builder/compilerlist.h"
#include "builder/inflightoutputs.h"
#include "builder/madeoutputs.h"
#include "builder/includescan.h"
#include "builder/versiondetect.h"
#include "core/pathhash.h"
#include "script/harbourvm.h"
#include "script/scripthost.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace vorn {

class IUnsavedDocuments;
class TCompileStatus;
class TDeferredRecorder;
class TProjectList;

class TProjectBuild : public IBuildContext
{
public:
    // `folders`: where the user's copy of the compiler version list is looked for.
    TProjectBuild(TProjectList &projects, TCompilerList &compilers, const TProgramFolders &folders);
    ~TProjectBuild() override;
    // The machine the build scripts run on, and the macro table of the build.
    THarbourVM &Machine() { return m_machine; }
    TBuildMacros &Macros() { return m_macros; }

    void SetUnsavedDocuments(const IUnsavedDocuments *documents) { m_unsaved = documents; }
    void SetStatus(TCompileStatus *status);
    TCompileStatus *Status() const { return m_status; }
    TBatchRecorder &Recorder() { return m_recorder; }
    // How many files of a pass build at once: 1 builds them one after
    // another on this thread; 0 (the default) means one per processor.
    // 0 with a launcher that sends compiles to other machines (distcc):
    // as many as `distcc -j` counts for DISTCC_HOSTS, when that is more.
    void SetJobs(int jobs) { m_jobs = jobs < 0 ? 0 : jobs; }
    int Jobs() const;
    // The compile launcher ("distcc", "ccache", "ccache distcc"; compilelauncher.h):
    // the toolchain scripts put it in front of each compile (m_CompileLauncher),
    // never in front of the link.
    void SetLauncher(const QString &launcher) { m_launcher = launcher; }
    const QString &Launcher() const { return m_launcher; }

    // IBuildRunner
    bool RunBuild(int compileAll, bool runAfterBuild) override;
    int CountedErrors() override;
    void DeleteTemporaryFiles() override;
    void OpenBuildWindow() override;
    void CloseBuildWindow() override;
    void SoundBeep(Beep kind) override;

    // IBuildEnvironment
    TProject *CurrentProject() override;
    std::optional<TPresetInfo> CurrentPreset() override;
    QString ExpandMacros(const QString &text) override;
    QString OutputNameOf(const QString &file) override;

    // The COMPILER text a build of `preset` goes by (BuildCompilerText): the
    // Harbour compiler the definition finds on the preset's PATH, then the
    // system's, is asked its version (once while its file stays the same).
    QString CompilerTextFor(const TCompiler &definition, const TCompilerPreset &preset);
    // The build macros as a build of the project with its preset sets them
    // (the recompile tasks around a build see the same values).
    void SetBuildMacrosFor(const TProject &project);

    // Starts the built program (or opens a web target's address).
    bool RunProgram();
    // The debug variant: builds that follow compile and link the program
    // for the debugger (the toolchain's script sees m_bDebug and the
    // front end's folder m_DebugFrontEnd), with objects in the "debug"
    // folder inside the intermediate folder and the program named
    // <name>-debug beside the release one, which stays as it was.
    void SetDebugBuild(bool debug) { m_debugBuild = debug; }
    bool DebugBuild() const { return m_debugBuild; }
    // The program a build of `project` writes (the debug variant's name in
    // the debug mode).
    QString ProgramPathOf(TProject &project);
    // The program's file name (NAME.exe for a Windows program).
    QString programName(TProject &project);
    // The program's working folder as a run of `project` uses it.
    static QString RunFolderOf(const TProject &project);
    // The preprocessor's output of one source of the current project, as
    // the project's compiler reads it in a build (its switches, folders and
    // defines): the definition's script function PreprocessPrg makes it,
    // and it is written as <name>.ppo in the project's intermediate folder
    // (`ppoFile`). `unsaved` is the text of an editor that was not saved
    // (the file's bytes as a save would write them); the file's folder is
    // searched for its includes all the same. Messages go where a build's
    // go; false (with a message) when the compiler offers no such output or
    // fails.
    bool Preprocess(const QString &file, const std::optional<QByteArray> &unsaved, QString *ppoFile);
    // The editor file whose text a temporary copy holds; empty when `file` is no copy.
    QString EditorFileOfCopy(const QString &file) const;

    // Hooks for the front ends.
    std::function<void()> onOpenWindow;
    std::function<void()> onCloseWindow;
    std::function<void(Beep)> onBeep;
    std::function<void()> onShowMessages;
    // Starts a program: (program, arguments, working folder); the default
    // detaches it. The command line runs it in the foreground instead.
    std::function<bool(const QString &, const QStringList &, const QString &)> startProgram;
    std::function<bool(const QString &)> openAddress;
    // What the last build did: files compiled and files found up to date.
    int CompiledFiles() const { return m_compiledFiles; }
    int UpToDateFiles() const { return m_upToDateFiles; }
    // The program the last run started and its exit code (foreground runs).
    int LastProgramExitCode() const { return m_programExitCode; }
    void SetLastProgramExitCode(int code) { m_programExitCode = code; }

private:
    class Worker;
    friend class Worker;
    // Where one step of a build runs: the machine and the host whose sink
    // and recorder it writes to. Steps on this thread also move the compile
    // window's labels.
    struct Step
    {
        THarbourVM &machine;
        TScriptHost &host;
        bool onBuildThread;
        // A helper's recording, whose step lines name the file it builds.
        TDeferredRecorder *recorder = nullptr;
    };
    Step mainStep() { return Step{m_machine, *this, true, nullptr}; }
    // What building `file` needs: nothing (no output or no build function),
    // nothing because the output is up to date, a build, or a missing file.
    enum class StepCheck { Nothing, UpToDate, Build, Missing };
    // `knownOutput`: the output outputsProblem found for `file`, when it
    // did; `fileStamp`, `outputStamp`: the two as just looked at, if so.
    StepCheck checkStep(const TCompiler &definition, const QString &file, QString &output,
                        const QString *knownOutput = nullptr, const TFileStamp *fileStamp = nullptr,
                        const TFileStamp *outputStamp = nullptr);
    struct Copy
    {
        QString copy;
        QString editorFile;
    };
    // The steps of a build.
    TCompiler *definitionFor(const TProject &project);
    bool loadScript(TCompiler &definition, const TProject &project);
    bool prepare(TCompiler &definition, TProject &project);
    bool compilePasses(TCompiler &definition, TProject &project, const QStringList &passes);
    // The units of one pass on helper threads (parallelbuild.cpp).
    bool compilePassInParallel(TCompiler &definition, TProject &project, const std::vector<int> &units, int jobs);
    // A unit and the file its output leads to.
    bool unitSteps(Step step, TCompiler &definition, TProject &project, const TUnit &unit, int position);
    bool linkProgram(TCompiler &definition, TProject &project);
    // Why the outputs the project's files lead to cannot be written: two
    // files that make one output, an output that is a file of the project.
    // Also keeps the outputs it works out for the passes (m_chains).
    QString outputsProblem(const TCompiler &definition, const TProject &project);
    // The build function of files of `ext` (lower case, with its point),
    // looked up once per extension and build (helpers ask too).
    QString onBuildOf(const TCompiler &definition, const QString &ext);
    // Why `output` (made from `source`) may not be written; empty when it may.
    QString overwriteProblem(const QString &source, const QString &output) const;
    bool fileStep(Step step, TCompiler &definition, TProject &project, const QString &file, const TUnit *unit,
                  int position, QString &output);
    bool compile(Step step, TCompiler &definition, TProject &project, const QString &file, const TUnit *unit);
    bool link(TCompiler &definition, TProject &project, const QString &target);
    void unprepare(TCompiler &definition);
    void reportLastError(Step step, bool result);
    bool runFunction(Step step, const QString &name);
    void errorMessage(const QString &text);
    static void errorMessage(Step step, const QString &text);
    void logLine(const QString &text);
    bool isModifiedInEditor(const QString &file) const;
    QString makeCopy(const QString &file);
    QString resolveList(const QString &list, const TProject &project) const;
    QString resolveFolder(const QString &folder, const TProject &project) const;
    bool canceled() const;

    TProjectList &m_projects;
    TCompilerList &m_compilers;
    const TProgramFolders m_folders;
    const IUnsavedDocuments *m_unsaved = nullptr;
    TCompileStatus *m_status = nullptr;
    std::unique_ptr<TCompileStatus> m_ownStatus;
    TBatchRecorder m_recorder;
    std::vector<Copy> m_copies;
    // The files with unsaved editor text when the build started, and what
    // each source includes (read once per build).
    QStringList m_unsavedFiles;
    std::unique_ptr<TIncludeScanner> m_includes;
    TInFlightOutputs m_inFlight;
    TMadeOutputs m_made;
    THarbourVM m_machine;
    TBuildMacros m_macros;
    THarbourVersions m_harbourVersions;
    // One build's state.
    const TCompiler *m_definition = nullptr;
    TCompilerPreset m_preset;
    int m_presetIndex = -1;
    QString m_intermediate;
    QString m_sourceRoot;
    // Per unit, by its place, the outputs its chain leads to: worked out
    // once before the passes (outputsProblem) and only read while they run.
    std::vector<QStringList> m_chains;
    // The build function of each extension (lower case), for the same passes.
    QHash<QString, QString> m_onBuild;
    std::pair<QString, QString> m_lastOnBuild;
    std::mutex m_onBuildLock;
    bool m_compileAll = false;
    QString m_finalOutput;
    QString m_inUseFile;
    bool m_inUseRefused = false;
    std::atomic<bool> m_linkNeeded{false};
    int m_programExitCode = 0;
    std::atomic<int> m_compiledFiles{0};
    std::atomic<int> m_upToDateFiles{0};
    int m_jobs = 0;
    QString m_launcher;
    // What `distcc -j` said when the build prepared (0: not asked).
    int m_launcherJobs = 0;
    bool m_debugBuild = false;
    // The intermediate folder of a build of `project` in the current mode.
    QString intermediateFolder(const TProject &project) const;
    // What the files built at once share: the temporary copies, the include
    // scanner, the in-use question and the macro table.
    mutable std::mutex m_stepLock;
};

} // namespace vorn
