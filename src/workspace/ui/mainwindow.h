#pragma once
// The main window: the named commands and their menus, the editor tabs, the
// project tree on the left, the compiler messages and log at the bottom,
// and the session it restores at start and writes back when it closes.

#include "process/messagelistmodel.h"
#include "core/programfolders.h"
#include "core/version.h"
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "builder/unsaveddocuments.h"
#include "core/userprompt.h"
#include "textutils/tagitem.h"
#include "workspace/exporter.h"
#include "workspace/recentlist.h"
#include "workspace/ui/windowbench.h"

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QDockWidget;
class QNetworkAccessManager;
class QThread;
class QTimer;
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

class TDesktop;

// The workbench as the main window offers it to its tools: the window's
// commands, menus, side pages, tabs and active document, and the tools
// themselves (made in the window's order, each initialised once).
class TWorkbenchHost : public IWindowBench
{
public:
    explicit TWorkbenchHost(TDesktop &window);
    ~TWorkbenchHost() override;

    QWidget *Window() override;
    const TProgramFolders &Folders() const override;
    QString ToolsFolder() const override;
    QString CurrentProjectFile() const override;
    QStringList RecentProjects() const override;
    std::pair<QString, QString> NewerVersion() const override;
    TActionRegistry &Actions() override;
    TWorkbenchEvents &Events() override { return m_events; }
    IUserPrompt &Prompt() override;
    TVornPreferences &Preferences() override;
    TCompilerList &Compilers() override;
    void PublishReference(const std::vector<TTagItem> &apiEntries, const QStringList &functionNames) override;
    QMenu *Menu(const QString &name) override;
    void AddTabFactory(std::unique_ptr<ITabFactory> factory) override;
    void AddSidePage(TSide side, QWidget *page, const QString &caption, bool shown) override;
    void ShowSidePage(QWidget *page, bool activate) override;
    void HideSidePage(QWidget *page) override;
    void AddStatusWidget(QWidget *widget) override;
    TStructurePanel &Structure() override;
    ITabContent *ActiveContent() const override;
    QString ActiveTabName() const override;
    QString ActiveFileName() const override;
    QsciScintilla *ActiveCodeEditor() const override;
    std::pair<QWidget *, QsciScintilla *> MakeCodeEditor(QWidget *parent) override;
    bool OpenFile(const QString &fileName, const QString &kind) override;
    std::vector<IDocument *> Documents() const override;
    IDocument *FindDocument(const QString &fileName) const override;
    std::vector<QsciScintilla *> Views(const IDocument &document) const override;
    QsciScintilla *SplitView(IDocument &document, bool on) override;
    void RefreshStructure(bool changed) override;
    void UpdateActions() override;

    // IWindowBench
    TEditorPages *Editors() const override;
    TFormEditor *ActiveEditor() const override;
    QTabWidget *Pages() const override;
    TProjectList &Projects() override;
    TMessageListModel *Messages() const override;
    bool OpenProjectFile(const QString &fileName) override;
    void CloseCurrentProject() override;
    void RefreshProjectTree() override;
    QAction *RecentProjectAction(int index) const override;
    void ApplyKeyScheme() override;
    QString WorkingFolder() const override;
    bool Building() const override;
    bool Restoring() const override;
    TExplorerPage *Explorer() const override;
    TProjectPage *ProjectPage() const override;
    QTabWidget *LeftPages() const override;
    QTabWidget *BottomPages() const override;
    QDockWidget *LeftPanel() const override;
    void ShowProjectPage() override;
    void ShowBottomPanel(bool open) override;
    std::function<void(QDialog &)> DialogHook() const override;

    void AddTool(std::unique_ptr<IWorkbenchTool> tool) { m_tools.push_back(std::move(tool)); }
    void InitialiseTools();
    // The tools go (a build still running ends, a refresh stops).
    void EndTools() { m_tools.clear(); }

protected:
    IWorkbenchTool *findTool(const std::function<bool(IWorkbenchTool *)> &match) const override;

private:
    TDesktop &m_window;
    TWorkbenchEvents m_events;
    std::vector<std::unique_ptr<IWorkbenchTool>> m_tools;
};


enum class ForeignFormat;
class TCompilerOptions;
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
class TMessagesPanel;
class TProjectBuild;
class TStructurePanel;
class TFindReplaceDialog;
class TFindFilesWindow;
class TReplaceFilesWindow;
struct TExternalTool;
class TVornTabSheet;
class TRecoveryKeeper;
class TRecoveryDialog;

class TDesktop : public QMainWindow, public IMessageNavigator, public IMessagePostProcessor
{
    Q_OBJECT
public:
    // `folders`: where the user's settings, profile and caches are read and
    // written (the window's tools and the engines it runs are given them).
    explicit TDesktop(const TProgramFolders &folders, QWidget *parent = nullptr);
    ~TDesktop() override;

    const TProgramFolders &Folders() const { return m_folders; }

    QTabWidget *Pages() const { return m_pages; }
    TEditorPages *Editors() const { return m_editors; }
    TProjectList &Projects() { return m_projects; }
    TMessageListModel *Messages() const { return m_messages; }
    TProjectTreeModel *ProjectTree() const { return m_treeModel; }
    TRecentList &RecentFiles() { return m_recentFiles; }
    TRecentList &RecentProjects() { return m_recentProjects; }
    // The entry of the recent projects' menu at `index` (none past the end).
    QAction *RecentProjectAction(int index) const { return m_recentProjectActions.value(index); }


    bool OpenProjectFile(const QString &fileName);
    void CloseCurrentProject();
    void RefreshProjectTree();
    void UpdateActions();
    // The commands take the keys of the preferences' key scheme (the menus
    // show them at once).
    void ApplyKeyScheme();
    // The start and end of a session (settings files in the user's config folder).
    void RestoreDesktop(const QStringList &parameters);
    void SaveDesktop();
    // The session is written again a moment after it changes (tabs opened,
    // closed, moved or activated, recent lists, the project, the panels), so
    // a crash loses none of it.
    void ScheduleSessionSave();
    static constexpr int kSessionPause = 1500;
    QTimer *SessionSaveTimer() const { return m_sessionTimer; }
    // The unsaved text kept for after a crash, and the offer of what an
    // instance that ended without a clean exit left (none: nothing to offer).
    TRecoveryKeeper *Recovery() const { return m_recovery; }
    TRecoveryDialog *OfferRecovery();
    // Files handed over by a second start.
    void HandOver(const QStringList &parameters);

    // The workbench the tools are given, and the tools by their class.
    TWorkbenchHost &Bench() { return *m_bench; }
    TActionRegistry &Actions() { return *m_actions; }
    template <class T> T *Tool() const { return m_bench ? m_bench->Tool<T>() : nullptr; }

    // IMessageNavigator / IMessagePostProcessor
    void OpenMessageFile(const QString &file, int line) override;
    void ErrorRowAdded(const QString &file, int line, bool firstError, int errorCount) override;
    QString EditorFileOfTemporaryCopy(const QString &file) override;




    // The active tab's code editor (none: no tab, or a tool's own document).
    TFormEditor *ActiveEditor() const;
    // Where a file dialog starts: the project's root while the project tree
    // has the focus, the explorer's folder while it has, else the active
    // tab's folder, the project's, the explorer's.
    QString WorkingFolder() const;
    // A build (or a PPO or recompile run) is going on.
    bool isBuilding() const;

    // The structure page and the symbols of the project.
    // The session is being restored (tabs opening one after another).
    bool Restoring() const { return m_restoring; }

    // The side and bottom panels.
    TExplorerPage *Explorer() const { return m_explorer; }
    TProjectPage *ProjectPage() const { return m_projectPage; }
    QTabWidget *LeftPages() const { return m_leftPages; }
    QTabWidget *RightPages() const { return m_rightPages; }
    QTabWidget *BottomPages() const { return m_bottomPages; }
    QDockWidget *LeftPanel() const { return m_leftDock; }
    QDockWidget *RightPanel() const { return m_rightDock; }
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
    void ShowWindowList();
    // The tab pop-up menu for the tab at `index` (activated first).
    QMenu *CreateTabMenu(int index);
    // Tests reach the modal dialogs through these, once shown.
    std::function<void(QDialog &)> onListShown;


protected:
    friend class TWorkbenchHost;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createPanels();
    void createPanelConnections();
    void createMoreCommands();
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool confirmManyFiles(int count);
    void refreshRecentMenus();
    void saveTabState(TVornTabSheet *tab);
    void restoreTabState(TVornTabSheet *tab, bool atPlace);

    const TProgramFolders m_folders;
    TActionRegistry *m_actions = nullptr;
    // The tools the window hosts, and what they are given.
    std::unique_ptr<TWorkbenchHost> m_bench;
    QTabWidget *m_pages = nullptr;
    TEditorPages *m_editors = nullptr;
    TProjectList m_projects;
    TProjectTreeModel *m_treeModel = nullptr;
    TreeArrangement m_arrangement = TreeArrangement::ByFolder;
    QDockWidget *m_leftDock = nullptr;
    QTabWidget *m_leftPages = nullptr;
    QTabWidget *m_rightPages = nullptr;
    TExplorerPage *m_explorer = nullptr;
    TProjectPage *m_projectPage = nullptr;
    int m_bottomHeight = 200;
    bool m_bulk = false;
    QDockWidget *m_bottomDock = nullptr;
    QDockWidget *m_rightDock = nullptr;
    TStructurePanel *m_structure = nullptr;
    QTabWidget *m_bottomPages = nullptr;
    TMessageListModel *m_messages = nullptr;
    TMessagesPanel *m_messagesPanel = nullptr;
    TRecentList m_recentFiles;
    TRecentList m_recentProjects;
    QList<QAction *> m_recentFileActions;
    QList<QAction *> m_recentProjectActions;
    bool m_restoring = false;
    // A project opened by the start whose page is filled after the window
    // shows (fillRestoredProject).
    bool m_projectFillPending = false;
    bool m_symbolsPending = false; // and its symbols read after that
    static constexpr int kRestoredFillLatestMs = 400;
    void fillRestoredProject();
    TRecoveryKeeper *m_recovery = nullptr;
    QTimer *m_sessionTimer = nullptr;
};

} // namespace vorn
