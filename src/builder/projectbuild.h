#pragma once
// The build of a project: the definition's script is made ready, variables
// are set from the preset, the project and its compiler parameters, then
// Prepare, the build function of every out-of-date file, pass by pass in the
// order of `depends`, the link function and UnPrepare run on the
// definition's script machine. Files with unsaved editor changes are built
// from temporary copies of the editor's text.

#include "builder/batchrecorder.h"
#include "builder/compilerlist.h"
#include "process/buildinterfaces.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace vorn {

class IUnsavedDocuments;
class TCompileStatus;
class TProjectList;

class TProjectBuild : public IBuildRunner, public IBuildEnvironment
{
public:
    TProjectBuild(TProjectList &projects, TCompilerList &compilers);
    ~TProjectBuild() override;

    // Makes this the build runner, build environment and batch recorder of the program.
    void Register();

    void SetUnsavedDocuments(const IUnsavedDocuments *documents) { m_unsaved = documents; }
    void SetStatus(TCompileStatus *status);
    TCompileStatus *Status() const { return m_status; }
    TBatchRecorder &Recorder() { return m_recorder; }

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

    // Starts the built program (or opens a web target's address).
    bool RunProgram();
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
    // The program the last run started and its exit code (foreground runs).
    int LastProgramExitCode() const { return m_programExitCode; }
    void SetLastProgramExitCode(int code) { m_programExitCode = code; }

private:
    struct Copy
    {
        QString copy;
        QString editorFile;
    };
    bool prepare(TCompiler &definition, TProject &project);
    bool fileStep(TCompiler &definition, TProject &project, const QString &file, const TUnit *unit, int position,
                  QString &output);
    bool compile(TCompiler &definition, TProject &project, const QString &file, const TUnit *unit);
    bool link(TCompiler &definition, TProject &project, const QString &target);
    void unprepare(TCompiler &definition);
    void reportLastError(THarbourVM &machine, bool result);
    bool runFunction(TCompiler &definition, const QString &name);
    bool isModifiedInEditor(const QString &file) const;
    QString makeCopy(const QString &file);
    QString resolveList(const QString &list, const TProject &project) const;
    QString resolveFolder(const QString &folder, const TProject &project) const;
    bool canceled() const;

    TProjectList &m_projects;
    TCompilerList &m_compilers;
    const IUnsavedDocuments *m_unsaved = nullptr;
    TCompileStatus *m_status = nullptr;
    std::unique_ptr<TCompileStatus> m_ownStatus;
    TBatchRecorder m_recorder;
    std::vector<Copy> m_copies;
    // One build's state.
    bool m_compileAll = false;
    QString m_finalOutput;
    QString m_inUseFile;
    bool m_linkNeeded = false;
    int m_programExitCode = 0;
};

} // namespace vorn
