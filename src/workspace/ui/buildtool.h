#pragma once
// The build in the window: the build commands, the build on a thread of
// its own (the window keeps painting, the compile window's Cancel ends the
// children at once), the presets, the recompile scripts, the PPO output,
// the compilers' dialog, the run parameters, and the user's program run
// in a terminal or on the "Saída" page.

#include "builder/unsaveddocuments.h"
#include "core/userprompt.h"
#include "workspace/ui/windowbench.h"

#include <QObject>

#include <functional>
#include <memory>

class QDialog;
class QMenu;
class QThread;

namespace vorn {

class TCompilerForm;
class TCompilerOptions;
class TOutputPage;
class TProjectBuild;

class TBuildTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TBuildTool(IWindowBench &bench);
    ~TBuildTool() override;
    void Initialise(IWorkbench &bench) override;

    TProjectBuild *Build() const { return m_build.get(); }
    TOutputPage *OutputPage() const { return m_output; }
    // The build: (rebuild all, run afterwards); tests may replace both.
    std::function<void(bool, bool)> startBuild;
    std::function<bool()> buildRunning;
    // Set by the debugger: "Executar" builds the debug variant and hands
    // the program to it (program, its arguments, its working folder).
    std::function<void(const QString &, const QStringList &, const QString &)> runDebugged;
    // Told the Harbour compiler the current project's preset finds (empty:
    // none) whenever the project or its preset changes.
    std::function<void(const QString &harbour)> presetChanged;
    bool Building() const { return buildRunning && buildRunning(); }

    // Runs the user's program: in a terminal window when that is wanted and
    // one is found, else on the "Saída" page (asking first to stop a run
    // still going there).
    bool RunUserProgram(const QString &program, const QStringList &arguments, const QString &folder);
    // Starts a program on the "Saída" page (asking first when one runs there).
    bool StartOnOutputPage(const QString &program, const QStringList &arguments, const QString &folder);
    // The preset menu of the build commands, rebuilt for the current project.
    QMenu *PresetMenu() const { return m_presetMenu; }
    void RefreshPresetMenu();
    // "Compilar para PPO": the current source's preprocessor output, in a read-only tab.
    void CompileToPPO();
    // "Pré-processar linha ou seleção": what the preprocessor makes of the
    // caret's line or the selected lines, read by the program itself (the
    // open texts, the project's folders and defines), without a compile.
    // Returns the dialog shown (null when nothing could be read).
    QDialog *ShowPreprocessedLines();
    static bool IsHarbourSource(const QString &fileName);
    // "Scripts de Recompilação...": the project rebuilt once per chosen preset.
    void ShowRecompileDialog();
    // "Compiladores": the definitions' presets; true when saved.
    bool ShowCompilerOptions();
    std::function<void(TCompilerOptions &)> onCompilerOptionsShown;
    void EditRunParameters();

Q_SIGNALS:
    // A build started by startBuild (or a PPO run) has ended.
    void buildFinished();

private:
    struct TDebugLaunch
    {
        QString program;
        QStringList arguments;
        QString folder;
    };
    void runBuild(bool all, bool run, bool debug);
    // `work` made to run on the window's thread, the caller waiting for it.
    std::function<void()> onWindowThread(std::function<void()> work);

    IWindowBench &m_bench;
    // Hands the build's questions to the program's prompt when they come,
    // on the window's thread.
    class ProgramPrompt : public IUserPrompt
    {
    public:
        explicit ProgramPrompt(TBuildTool *tool) : m_tool(tool) {}
        PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                             PromptResult defaultButton) override
        {
            PromptResult answer = defaultButton;
            m_tool->onWindowThread([&] { answer = m_tool->m_bench.Prompt().Message(text, caption, icon, buttons, defaultButton); })();
            return answer;
        }
        std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override
        {
            std::optional<QString> typed;
            m_tool->onWindowThread([&] { typed = m_tool->m_bench.Prompt().InputText(caption, prompt, initial); })();
            return typed;
        }
        std::optional<QString> AskFileName(const FileNameRequest &request) override
        {
            std::optional<QString> name;
            m_tool->onWindowThread([&] { name = m_tool->m_bench.Prompt().AskFileName(request); })();
            return name;
        }
        bool WaitsForUser() const override { return m_tool->m_bench.Prompt().WaitsForUser(); }

    private:
        TBuildTool *m_tool;
    } m_prompt{this};
    // The unsaved texts of the editors when the running build started.
    struct UnsavedSnapshot : IUnsavedDocuments
    {
        std::vector<UnsavedDocument> documents;
        std::vector<UnsavedDocument> ModifiedDocuments() const override { return documents; }
    } m_unsavedAtStart;
    std::unique_ptr<TProjectBuild> m_build;
    QThread *m_thread = nullptr;
    TCompilerForm *m_compileForm = nullptr;
    QMenu *m_presetMenu = nullptr;
    TOutputPage *m_output = nullptr;
};

} // namespace vorn
