#pragma once
// The main window: the named commands and their menus, the editor tabs, the
// project tree on the left, the compiler messages and log at the bottom,
// and the session it restores at start and writes back when it closes.

#include "process/messagelistmodel.h"
#include "core/version.h"
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "builder/unsaveddocuments.h"
#include "core/userprompt.h"
#include "textutils/tagitem.h"
#include "workspace/exporter.h"
#include "workspace/recentlist.h"
#include "help/manuallist.h"
#include "workbench/ui/workbench.h"

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QDockWidget;
class QNetworkAccessManager;
class QThread;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QUrl;
class QTreeView;
class QTreeWidget;

namespace vorn {

enum class ForeignFormat;
class TCompilerOptions;
class THelpManager;
class TActionRegistry;
class TFormEditor;
struct TTextCommand;
class TCompilerForm;
class TExplorerPage;
class TVornPrinter;
class TProjectOptionsDialog;
class TProjectPage;
class TEditorPages;
class TOutputPage;
class TProjectBuild;
class TStructurePanel;
class TFindReplaceDialog;
class TFindFilesWindow;
class TReplaceFilesWindow;
struct TExternalTool;
class TVornTabSheet;

class TDesktop : public QMainWindow, public IWorkbench, public IMessageNavigator, public IMessagePostProcessor
{
    Q_OBJECT
public:
    explicit TDesktop(QWidget *parent = nullptr);
    ~TDesktop() override;

    QTabWidget *Pages() const { return m_pages; }
    TEditorPages *Editors() const { return m_editors; }
    TProjectList &Projects() { return m_projects; }
    TMessageListModel *Messages() const { return m_messages; }
    TProjectTreeModel *ProjectTree() const { return m_treeModel; }
    QTreeView *MessageView() const { return m_messageView; }
    TRecentList &RecentFiles() { return m_recentFiles; }
    TRecentList &RecentProjects() { return m_recentProjects; }
    static QString ProgramTitle() { return ProgramTitleText(); }

    // The build: set by the build engine; (rebuild all, run afterwards).
    std::function<void(bool, bool)> startBuild;
    std::function<bool()> buildRunning;

    bool OpenProjectFile(const QString &fileName);
    void CloseCurrentProject();
    void RefreshProjectTree();
    void UpdateActions() override;
    // The start and end of a session (settings files in the user's config folder).
    void RestoreDesktop(const QStringList &parameters);
    void SaveDesktop();
    // Files handed over by a second start.
    void HandOver(const QStringList &parameters);

    // IWorkbench: what the tools (workspace/ui/tools.cpp) are given.
    QWidget *Window() override { return this; }
    QString SettingsFileName() const override;
    QString ToolsFolder() const override { return ToolsWorkingFolder(); }
    QString CurrentProjectFile() const override;
    QStringList RecentProjects() const override { return m_recentProjects.Items(); }
    TActionRegistry &Actions() override { return *m_actions; }
    TWorkbenchEvents &Events() override { return *m_events; }
    QMenu *Menu(const QString &name) override;
    void AddTabFactory(std::unique_ptr<ITabFactory> factory) override;
    void AddSidePage(TSide side, QWidget *page, const QString &caption, bool shown) override;
    void ShowSidePage(QWidget *page, bool activate) override;
    void HideSidePage(QWidget *page) override;
    TStructurePanel &Structure() override { return *m_structure; }
    ITabContent *ActiveContent() const override;
    QString ActiveTabName() const override;
    QString ActiveFileName() const override;
    QsciScintilla *ActiveCodeEditor() const override;
    std::pair<QWidget *, QsciScintilla *> MakeCodeEditor(QWidget *parent) override;
    // A tool the window hosts, by its class (none: not in this build).
    template <class T> T *Tool() const
    {
        for (const auto &tool : m_tools)
            if (auto *found = dynamic_cast<T *>(tool.get()))
                return found;
        return nullptr;
    }
    bool OpenFile(const QString &fileName, const QString &kind) override;

    // IMessageNavigator / IMessagePostProcessor
    void OpenMessageFile(const QString &file, int line) override;
    void ErrorRowAdded(const QString &file, int line, bool firstError, int errorCount) override;
    QString EditorFileOfTemporaryCopy(const QString &file) override;

    TProjectBuild *Build() const { return m_build.get(); }
    // Runs the user's program: in a terminal window when that is wanted and
    // one is found, else on the "Saída" page (asking first to stop a run
    // still going there).
    bool RunUserProgram(const QString &program, const QStringList &arguments, const QString &folder);
    TOutputPage *OutputPage() const { return m_output; }
    // The preset menu of the build commands, rebuilt for the current project.
    QMenu *PresetMenu() const { return m_presetMenu; }
    void RefreshPresetMenu();

    // Runs a text command on the active code editor as one undo step; false
    // when there is no writable editor or the command refused (said why).
    bool RunTextCommand(const TTextCommand &command);

    // The declaration of `name` from the active tab: one place is gone to,
    // several ask (the chooser) when `interactive`; the place left is kept.
    bool FindDeclaration(const QString &name, bool interactive);
    // "Lista de Funções": a symbol of the project's (or the tab's) list.
    std::optional<TTagItem> ChooseSymbol(const QString &preset);
    const QStringList &BackHistory() const { return m_back; }
    const QStringList &ForwardHistory() const { return m_forward; }
    // Tests reach the modal dialogs through these, once shown.
    std::function<void(QDialog &)> onChooserShown;
    std::function<void(QDialog &)> onGotoShown;
    std::function<void(TFindReplaceDialog &)> onSearchShown;
    // "Localizar em Arquivo(s)", made on first use.
    TFindFilesWindow *FindFilesWindow();
    TReplaceFilesWindow *ReplaceFilesWindow();
    // "Compilar para PPO": the current source's preprocessor output, in a read-only tab.
    void CompileToPPO();
    // The user's tools: "Configurar Ferramentas...", their entries in the
    // Ferramentas menu, and one run (false, with a message, when it cannot start).
    void ConfigureExternalTools();
    void RefreshExternalToolsMenu();
    bool RunExternalTool(const TExternalTool &tool);
    QLineEdit *GotoRefusedField() const { return m_gotoRefused; }

    // "Preferências"; OK applies them to every open editor.
    void ShowPreferences();
    // The preferences as they are now, on every open code editor.
    void ApplyPreferencesToEditors();

    // The structure page and the symbols of the project.
    // Shows the active tab's symbols (rebuilt when `changed`).
    void RefreshStructure(bool changed = false) override;
    // Parses every file of the project again (only the changed ones when a
    // cache is there), writes the symbol file and shows the statistics.
    void RebuildProjectTags();
    // The current project's symbols brought up to date on a helper thread
    // (files unchanged since the last parse come from the cache), so
    // completion and declarations know them without a rebuild by hand.
    // Called when a project opens; a refresh still running is cancelled.
    void RefreshProjectSymbolsInBackground();
    bool RefreshingProjectSymbols() const { return m_symbolThread != nullptr; }
    // Ends a refresh still running (its results are dropped).
    void StopProjectSymbolsRefresh();
    // Goes to a symbol's declaration (the line after a function's header).
    void OpenSymbol(const TTagItem &symbol);
    // 1: the structure in source order; 0: by name.
    int ProjectTreeSort() const;
    void SetProjectTreeSort(int sort);

    // The side and bottom panels.
    TExplorerPage *Explorer() const { return m_explorer; }
    TProjectPage *ProjectPage() const { return m_projectPage; }
    QTabWidget *LeftPages() const { return m_leftPages; }
    QTabWidget *RightPages() const { return m_rightPages; }
    QTabWidget *BottomPages() const { return m_bottomPages; }
    QDockWidget *LeftPanel() const { return m_leftDock; }
    QDockWidget *RightPanel() const { return m_rightDock; }
    QDockWidget *BottomPanel() const { return m_bottomDock; }
    void ShowLeftPage(int index);
    void ShowRightPage(int index);
    void ShowProjectPage();
    void HideProjectPage();
    // 1 left, 2 right, 3 both (shown when neither is, else hidden), -1 only the caption.
    void TogglePanels(int mode);
    void ShowBottomPanel(bool open);
    // The explorer's selected files / the project tree's selection, opened
    // (asking first for more than nine).
    void OpenSelectedFiles();
    void OpenProjectSelection();
    // Files dropped on the window.
    void OpenDroppedFiles(const QList<QUrl> &urls);
    // "Renomear arquivo": the file to rename comes from the tree, the tab or the explorer.
    void RenameFile(bool fromTab);
    void RemoveFileFromProject();
    void ShowWindowList();
    void EditRunParameters();
    // "Opções do Projeto": mode 0 as it is, 1 for a new project (files first),
    // 2 for "Adicionar arquivo..."; true when the project was saved.
    bool ShowProjectOptions(int mode);
    std::function<void(TProjectOptionsDialog &)> onProjectOptionsShown;
    // The tools and help commands.
    QString SelectedEditorText() const;
    // Where the terminal and the database utility start: the explorer's folder
    // while it is the left panel's page, else the project's root.
    QString ToolsWorkingFolder() const;
    // An address in the browser (the system's until the browser tab exists).
    void OpenAddress(const QString &address);
    bool StartTool(const QString &program, const QStringList &arguments, const QString &folder);
    // The help catalogs and their window (made on first use).
    TManualList &Manuals() { return m_manuals; }
    THelpManager *HelpWindow();
    // Help on `word` (empty: the selection, else the word under the caret) in
    // one catalog or all (-1).
    bool HelpOnWord(const QString &word, int catalog);
    // "Checar novas atualizações...": the version page fetched in the
    // background (the "Update" section's Address), then the verdict.
    void CheckForUpdates();
    QNetworkAccessManager *network = nullptr;
    // Tests see what would be opened or started through these.
    std::function<void(const QString &)> openAddress;
    std::function<bool(const QString &, const QStringList &, const QString &)> startTool;
    // "Compiladores": the definitions' presets; true when saved.
    bool ShowCompilerOptions();
    std::function<void(TCompilerOptions &)> onCompilerOptionsShown;
    // "Importar projeto do ...": the files of another tool's project added to
    // the current one (hbmk2 makes a project beside the file when none is open).
    bool ImportForeign(ForeignFormat format);
    // "Scripts de Recompilação...": the project rebuilt once per chosen preset.
    void ShowRecompileDialog();
    // "Como HTML..." / "Como RTF...": the active code editor's text, coloured, to a file.
    void ExportActiveDocument(TExportFormat format);
    // The mail commands: the file attached (the selected one, or the tab's),
    // the editor's text (its selection) as the message, or as HTML attached.
    enum class MailForm { Attachment, TabAttachment, Text, Html };
    void SendByMail(MailForm form);
    // The tab pop-up menu for the tab at `index` (activated first).
    QMenu *CreateTabMenu(int index);
    // Tests reach the modal dialogs through these, once shown.
    std::function<void(QDialog &)> onListShown;


Q_SIGNALS:
    // A build started by startBuild has ended (its window closed).
    void buildFinished();
    // The project's symbols were brought up to date in the background.
    void projectSymbolsRefreshed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which files the editor reads in the DOS code page, asked when a search starts.
    std::function<std::function<bool(const QString &)>()> oemFileRule();
    QStringList projectFileNames() const;
    // Starts a program on the "Saída" page (asking first when one runs there).
    bool startOnOutputPage(const QString &program, const QStringList &arguments, const QString &folder);
    // Opens a file (or its tab) at a 1-based line and column.
    void openAtPosition(const QString &file, int line, int column);
    void createActions();
    void createMenus();
    void createPanels();
    void createPanelConnections();
    void createMoreCommands();
    void createToolCommands();
    void showUpdateResult();
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool confirmManyFiles(int count);
    bool activeDocumentForSending(QString &name, QString &text, bool selectionOnly);
    void createSymbolCommands();
    void createEditingCommands();
    void createNavigationCommands();
    void createNavigationMenu();
    void pushBack(const QString &position);
    void goToSymbol(const TTagItem &symbol, const QString &backPosition);
    void goToLine();
    void goBack(bool back);
    void createEditingMenus(QMenu *edit);
    TFormEditor *activeCodeEditor() const;
    void insertText(const QString &text);
    void insertFileAtCursor();
    void sortSelection();
    void fillSelection();
    // "Selecionar faixa...": a rectangle given by its first and last line and column.
    void selectRange();
    void copySelectionToFile();
    void chooseBookmark();
    void watchTabSymbols(TVornTabSheet *tab);
    void followCaret();
    void refreshRecentMenus();
    void addRecentFile(const QString &file);
    void addRecentProject(const QString &file);
    void newProject();
    void saveTabState(TVornTabSheet *tab);
    void restoreTabState(TVornTabSheet *tab);
    QString currentWorkingFolder() const;
    bool isBuilding() const { return buildRunning && buildRunning(); }

    TActionRegistry *m_actions = nullptr;
    TWorkbenchEvents *m_events = nullptr;
    // The tools the window hosts (workspace/ui/tools.cpp).
    std::vector<std::unique_ptr<IWorkbenchTool>> m_tools;
    QTabWidget *m_pages = nullptr;
    TEditorPages *m_editors = nullptr;
    TProjectList m_projects;
    TManualList m_manuals;
    THelpManager *m_helpWindow = nullptr;
    TProjectTreeModel *m_treeModel = nullptr;
    TreeArrangement m_arrangement = TreeArrangement::ByFolder;
    QTreeView *m_projectView = nullptr;
    QDockWidget *m_leftDock = nullptr;
    QTabWidget *m_leftPages = nullptr;
    QTabWidget *m_rightPages = nullptr;
    TExplorerPage *m_explorer = nullptr;
    TProjectPage *m_projectPage = nullptr;
    int m_bottomHeight = 200;
    std::unique_ptr<TVornPrinter> m_printer;
    bool m_bulk = false;
    QDockWidget *m_bottomDock = nullptr;
    QDockWidget *m_rightDock = nullptr;
    TStructurePanel *m_structure = nullptr;
    int m_caretLine = -1;
    QColor m_lastColour = Qt::black;
    QMenu *m_toolsMenu = nullptr;
    QList<QAction *> m_externalToolActions;
    QStringList m_back;
    QStringList m_forward;
    int m_lastGotoLine = -1;
    QLineEdit *m_gotoRefused = nullptr;
    QLineEdit *m_chooserFilter = nullptr;
    QTreeWidget *m_chooserRows = nullptr;
    TFindFilesWindow *m_findFiles = nullptr;
    TReplaceFilesWindow *m_replaceFiles = nullptr;
    QTabWidget *m_bottomPages = nullptr;
    TMessageListModel *m_messages = nullptr;
    QTreeView *m_messageView = nullptr;
    QPlainTextEdit *m_log = nullptr;
    TOutputPage *m_output = nullptr;
    QLineEdit *m_errorCount = nullptr;
    QLineEdit *m_warningCount = nullptr;
    TRecentList m_recentFiles;
    TRecentList m_recentProjects;
    QList<QAction *> m_recentFileActions;
    QList<QAction *> m_recentProjectActions;
    bool m_restoring = false;
    // Hands the build's questions to the program's prompt when they come,
    // on the window's thread.
    class ProgramPrompt : public IUserPrompt
    {
    public:
        explicit ProgramPrompt(TDesktop *window) : m_window(window) {}
        PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                             PromptResult defaultButton) override
        {
            PromptResult answer = defaultButton;
            m_window->onWindowThread([&] { answer = UserPrompt().Message(text, caption, icon, buttons, defaultButton); })();
            return answer;
        }
        std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override
        {
            std::optional<QString> typed;
            m_window->onWindowThread([&] { typed = UserPrompt().InputText(caption, prompt, initial); })();
            return typed;
        }
        std::optional<QString> AskFileName(const FileNameRequest &request) override
        {
            std::optional<QString> name;
            m_window->onWindowThread([&] { name = UserPrompt().AskFileName(request); })();
            return name;
        }
        bool WaitsForUser() const override { return UserPrompt().WaitsForUser(); }

    private:
        TDesktop *m_window;
    } m_buildPrompt{this};
    // The unsaved texts of the editors when the running build started.
    struct UnsavedSnapshot : IUnsavedDocuments
    {
        std::vector<UnsavedDocument> documents;
        std::vector<UnsavedDocument> ModifiedDocuments() const override { return documents; }
    } m_unsavedAtStart;
    std::unique_ptr<TProjectBuild> m_build;
    QThread *m_buildThread = nullptr;
    QThread *m_symbolThread = nullptr;
    struct SymbolRefresh;
    std::shared_ptr<SymbolRefresh> m_symbolRefresh;
    // `work` made to run on the window's thread, the caller waiting for it.
    std::function<void()> onWindowThread(std::function<void()> work);
    TCompilerForm *m_compileForm = nullptr;
    QMenu *m_presetMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    QMenu *m_mailMenu = nullptr;
};

} // namespace vorn
