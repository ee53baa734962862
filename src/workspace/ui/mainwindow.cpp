/*
 * The program's main window: a central tab widget of editor pages with explorer/project, structure
 * and message docks around it, plus every command, menu and toolbar entry registered through the
 * action registry. Signals from the editor pages drive the rest: they refresh the actions' enabled
 * states and the recent-file menus, save and restore each tab's state, and restart a single-shot
 * timer that writes the session. Opening, closing and restoring a project share three flags.
 * m_restoring suppresses session writes, while m_projectFillPending and m_symbolsPending defer the
 * project tree and symbol reading until the window has painted once. The constructor's order
 * matters: tools are added after the window's own commands and before the menus, because the menus
 * look up tool actions by id and tool submenus by object name.
 */
#include "workspace/ui/mainwindow.h"
#include "workbench/commandids.h"
#include "core/text.h"
#include "project/project.h"
#include "search/ui/editorsearch.h"
#include "search/ui/findfileswindow.h"
#include "search/ui/replacefileswindow.h"
#include "textutils/completion.h"
#include "textutils/synanysyn.h"
#include "workspace/textcommands.h"
#include "workspace/ui/preferencesdialog.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>

#include "builder/compilerlist.h"
#include "builder/projectbuild.h"
#include "core/messagesink.h"
#include "builder/commandexecution.h"
#include "process/compilestatus.h"
#include "process/ui/compilerform.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "process/ui/messagespanel.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/terminalrun.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/printing.h"
#include "workspace/ui/outputpage.h"
#include "workspace/ui/programicons.h"
#include "workspace/ui/vorntabsheet.h"
#include "workspace/ui/tools.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/findcommands.h"
#include "workspace/ui/navigationtool.h"
#include "workspace/ui/symbolrefstool.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/toolsmenu.h"
#include "workspace/ui/projecttool.h"
#include "workspace/ui/quickopentool.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/recoverykeeper.h"
#include "workbench/ui/structurepanel.h"
#include "workbench/ui/keyschemes.h"
#include "textutils/apilists.h"
#include "textutils/projecttags.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace vorn {

// The tab widget and editor pages come first because nearly everything after connects to them.
// createMenus must follow MakeTools and InitialiseTools: it dereferences Tool<TToolsMenu>() and
// finds the tools' submenus by object name. The key scheme is applied after the menus, once every
// command is registered.
TDesktop::TDesktop(const TProgramFolders &folders, QWidget *parent) : QMainWindow(parent), m_folders(folders)
{
    setWindowTitle(ProgramTitleText());
    setObjectName(QStringLiteral("Desktop"));
    // m_pages is shared. The editor pages place their tabs in it, while eventFilter and the Window
    // Previous/Next commands read and set its indexes directly.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->setDocumentMode(true);
    m_pages->setTabsClosable(true);
    m_pages->setMovable(true);
    setCentralWidget(m_pages);
    // The workbench holds a reference back to this window, and it must exist before the editor
    // pages, which take it by reference.
    m_bench = std::make_unique<TWorkbenchHost>(*this);
    m_editors = new TEditorPages(m_pages, &m_projects, *m_bench, this);
    m_actions = new TActionRegistry(this);
    m_messages = new TMessageListModel(this);
    // The model gets the window itself in both roles, so message navigation and row
    // post-processing call back into this class.
    m_messages->SetNavigator(this);
    m_messages->SetPostProcessor(this);

    // A title change also refreshes the actions, since it accompanies a change in the active
    // document.
    connect(m_editors, &TEditorPages::titleChanged, this, [this](const QString &title) {
        setWindowTitle(title);
        UpdateActions();
    });
    connect(m_editors, &TEditorPages::projectFileRequested, this, &TDesktop::OpenProjectFile);
    // This runs alongside the session-save connection below on the same signal, so the recent list
    // is saved with the session.
    connect(m_editors, &TEditorPages::recentFileUsed, this, [this](const QString &file) {
        m_recentFiles.Add(file);
        refreshRecentMenus();
    });
    connect(m_editors, &TEditorPages::activeTabChanged, this, &TDesktop::UpdateActions);
    // Forwarding the signal lets tools listening on the workbench events follow the active tab
    // without knowing the editor pages.
    connect(m_editors, &TEditorPages::activeTabChanged, &m_bench->Events(), &TWorkbenchEvents::activeTabChanged);
    // This pairs with saveTabState on tabClosing: a tab's state is written as it closes and read
    // back when the same tab opens again.
    connect(m_editors, &TEditorPages::tabOpened, this, &TDesktop::restoreTabState);
    // A tool's own keys that a command also has run through the command there.
    connect(m_editors, &TEditorPages::tabOpened, this, [this](TVornTabSheet *tab) {
        // Only tabs that host a tool widget have ToolContent; plain editor tabs are skipped.
        if (QWidget *tool = tab->ToolContent())
            m_actions->AdoptShortcuts(tool);
    });
    // closeEvent calls saveTabState itself for every tab, because closing the window does not go
    // through this signal.
    connect(m_editors, &TEditorPages::tabClosing, this, &TDesktop::saveTabState);
    // What a crash must not lose: the unsaved text, and the session as it changes.
    m_recovery = new TRecoveryKeeper(m_editors, TRecoveryFolder::RootIn(m_folders.cache), this);
    // Single shot, and every ScheduleSessionSave restarts it. A burst of changes, such as five
    // files opened in a row, therefore writes the desktop once, kSessionPause after the last
    // change.
    m_sessionTimer = new QTimer(this);
    m_sessionTimer->setSingleShot(true);
    m_sessionTimer->setInterval(kSessionPause);
    connect(m_sessionTimer, &QTimer::timeout, this, &TDesktop::SaveDesktop);
    connect(m_editors, &TEditorPages::activeTabChanged, this, &TDesktop::ScheduleSessionSave);
    connect(m_editors, &TEditorPages::tabOpened, this, &TDesktop::ScheduleSessionSave);
    connect(m_editors, &TEditorPages::tabClosing, this, &TDesktop::ScheduleSessionSave);
    connect(m_editors, &TEditorPages::recentFileUsed, this, &TDesktop::ScheduleSessionSave);
    // Reordering tabs by drag changes the session too, so it is saved like an open or close.
    connect(m_pages->tabBar(), &QTabBar::tabMoved, this, &TDesktop::ScheduleSessionSave);

    // Save As of a new document starts in the project's folder.
    m_editors->defaultFolder = [this] {
        // Without a project this falls back to WorkingFolder, which may still pick the explorer's
        // folder or the active file's folder.
        if (TProject *project = m_projects.Current())
            return project->Root();
        return WorkingFolder();
    };
    // This builds the list for a tab's context menu. The actions are refreshed first, and the
    // read-only caption is set to match the active tab, because the menu shows both at once. Each
    // empty name in the list yields a null entry at that position.
    m_editors->contextActions = [this] {
        UpdateActions();
        m_actions->Action(cmd::EditReadOnly)
            ->setText(m_editors->GetTab(-1) && m_editors->GetTab(-1)->ReadOnly() ? tr("Liberar Edição")
                                                                                 : tr("Somente Leitura"));
        QList<QAction *> actions;
        for (const QLatin1StringView name : {cmd::FileSave, cmd::FileSaveAs, cmd::FileSaveAndExit, QLatin1StringView(), cmd::FileReload,
                                 cmd::EditReadOnly, QLatin1StringView(), cmd::EditUndo, cmd::EditRedo, cmd::EditCut, cmd::EditCopy,
                                 cmd::EditPaste, QLatin1StringView(), cmd::SearchFindDeclaration, cmd::SearchFindReferences,
                                 cmd::SearchRenameSymbol, QLatin1StringView(), cmd::FileClose, cmd::FileCloseAll, cmd::FileCloseAllOtherFiles})
            actions << (!name.isEmpty() ? m_actions->Action(QString(name)) : nullptr);
        return actions;
    };
    // The projects ask through the program's prompt of the moment, report to
    // the message list and take their files' properties from the definitions.
    m_projects.SetContext({&CurrentUserPrompt(), m_messages, &m_bench->Compilers()});
    UseProjectTagLists(m_projects);
    LoadApiLists();
    // createPanels must run before createActions: several commands act on the docks and pages it
    // creates, and m_arrangement drives the tree it fills.
    createPanels();
    createActions();
    // The tools join once the window's own pages are there (theirs come after).
    for (auto &tool : MakeTools(*m_bench))
        m_bench->AddTool(std::move(tool));
    m_bench->InitialiseTools();
    createPanelConnections();
    createMoreCommands();
    createMenus();
    ApplyKeyScheme();
    resize(1100, 760);
    // Sets the docks' starting widths: 240 for the left dock and 220 for the right.
    resizeDocks({m_leftDock, m_rightDock}, {240, 220}, Qt::Horizontal);
    // This first refresh sets every action's enabled state before the window is shown with no tab
    // open.
    UpdateActions();
}

// Disconnecting comes first, so tearing down the tabs and tools cannot trigger slots that reach
// back into a half-destroyed window.
TDesktop::~TDesktop()
{
    // What goes with the window (its tabs, its focus) no longer reaches the
    // commands and slots that ask the window.
    disconnect(qApp, nullptr, m_actions, nullptr);
    // The registry filters events for the whole application. It is removed before this window's
    // children are destroyed, so no application event reaches it during teardown.
    qApp->removeEventFilter(m_actions);
    disconnect(m_editors, nullptr, this, nullptr);
    disconnect(m_editors, nullptr, &m_bench->Events(), nullptr);
    // The tools go while the window is whole: a build still running ends
    // (its children with it), a symbol refresh is stopped.
    m_bench->EndTools();
}

// The build tool's current build maps the path of a temporary copy it made back to the file the
// editor shows.
QString TDesktop::EditorFileOfTemporaryCopy(const QString &file)
{
    return Tool<TBuildTool>()->Build()->EditorFileOfCopy(file);
}

// Reports false when no build tool is present. OpenProjectFile, CloseCurrentProject, closeEvent
// and the recent-projects menu all check it before touching the project.
bool TDesktop::isBuilding() const
{
    const TBuildTool *build = Tool<TBuildTool>();
    return build && build->Building();
}

// Builds the three docks. Tools may add their own pages to the left and right tab widgets later,
// so those widgets are kept in members.
void TDesktop::createPanels()
{
    // Left: the explorer and the project (the tools add theirs).
    m_treeModel = new TProjectTreeModel(this);
    m_leftPages = new QTabWidget(this);
    m_leftPages->setObjectName(QStringLiteral("pgLeft"));
    m_explorer = new TExplorerPage(m_bench->Prompt(), m_leftPages);
    m_projectPage = new TProjectPage(m_treeModel, m_leftPages);
    m_projectPage->compilerName = [this](const TProject &project) { return PresetNameOf(m_bench->Compilers(), project); };
    m_leftPages->addTab(m_explorer, tr("Explorer"));
    m_leftPages->addTab(m_projectPage, tr("Projeto"));
    // The project page stays hidden until a project is loaded; RefreshProjectTree shows or hides
    // it through ShowProjectPage and HideProjectPage.
    m_leftPages->setTabVisible(1, false);
    m_leftDock = new QDockWidget(tr("Explorer"), this);
    m_leftDock->setObjectName(QStringLiteral("LeftPanel"));
    m_leftDock->setWidget(m_leftPages);
    addDockWidget(Qt::LeftDockWidgetArea, m_leftDock);
    // The dock title follows the current page with the mnemonic marker stripped. A tab text of
    // "Pro&jeto", for example, shows as "Projeto".
    connect(m_leftPages, &QTabWidget::currentChanged, this,
            [this](int index) { m_leftDock->setWindowTitle(m_leftPages->tabText(index).remove(u'&')); });

    // Right: the structure (the tools add theirs).
    m_structure = new TStructurePanel(this);
    m_rightPages = new QTabWidget(this);
    m_rightPages->setObjectName(QStringLiteral("pgRight"));
    m_rightPages->addTab(m_structure, tr("Estrutura"));
    m_rightDock = new QDockWidget(tr("Estrutura"), this);
    m_rightDock->setObjectName(QStringLiteral("RightPanel"));
    m_rightDock->setWidget(m_rightPages);
    connect(m_rightPages, &QTabWidget::currentChanged, this,
            [this](int index) { m_rightDock->setWindowTitle(m_rightPages->tabText(index).remove(u'&')); });
    addDockWidget(Qt::RightDockWidgetArea, m_rightDock);

    // Bottom: the compiler messages and the compiler log.
    m_bottomPages = new QTabWidget(this);
    m_bottomPages->setObjectName(QStringLiteral("pgPanel"));
    m_messagesPanel = new TMessagesPanel(m_messages, this);
    m_bottomPages->addTab(m_messagesPanel->MessagesPage(), tr("Mensagens do compilador"));
    m_bottomPages->addTab(m_messagesPanel->LogPage(), tr("Registro do compilador"));
    // Any error row brings the messages page to the front and shows the bottom dock, even if the
    // user had hidden it.
    connect(m_messages, &TMessageListModel::errorRowListed, this, [this] {
        m_bottomPages->setCurrentIndex(0);
        ShowBottomPanel(true);
    });

    m_bottomDock = new QDockWidget(tr("Mensagens"), this);
    m_bottomDock->setObjectName(QStringLiteral("BottomPanel"));
    m_bottomDock->setWidget(m_bottomPages);
    addDockWidget(Qt::BottomDockWidgetArea, m_bottomDock);
    // The bottom dock starts hidden and appears on the first error or through the toggle command.
    m_bottomDock->hide();
}

// Each command is registered with an id, caption, keys, a run function and, where given, a
// predicate for its enabled state.
void TDesktop::createActions()
{
    TActionRegistry &a = *m_actions;
    QStyle *s = style();
    // tab() re-reads the active tab on every call, so each command acts on whatever tab is active
    // when it runs, not when it was registered.
    auto tab = [this] { return m_editors->GetTab(-1); };
    auto hasTab = [tab] { return tab() != nullptr; };

    // File commands.
    a.Add(cmd::FileOpen, tr("&Abrir"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        // Several files can be chosen. Each opens in its own tab, starting from the folder
        // WorkingFolder picks for the current focus.
        const QStringList files = QFileDialog::getOpenFileNames(this, tr("Abrir arquivo(s)..."), WorkingFolder(),
                                                                DialogPrompt::ToQtFilter(FullFileFilter()));
        for (const QString &file : files)
            m_editors->OpenFile(file, QString(), true);
    }, {}, s->standardIcon(QStyle::SP_DialogOpenButton));
    a.Add(cmd::FileNewSource, tr("&Arquivo PRG"), QKeySequence(Qt::CTRL | Qt::Key_N),
          [this] { m_editors->OpenFile(QString(), kCodeTabKind, true); }, {}, s->standardIcon(QStyle::SP_FileIcon));
    // If the editor is in the middle of a block command, Ctrl+S completes it as the block command
    // "KS" rather than saving directly.
    a.Add(cmd::FileSave, tr("&Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S), [tab] {
        TVornTabSheet *t = tab();
        if (!t)
            return;
        if (t->Editor() && t->Editor()->BlockCommandPending())
            t->Editor()->RunBlockCommand(QStringLiteral("KS"));
        else
            t->Save();
    }, [tab] { return tab() && !tab()->ReadOnly(); }, s->standardIcon(QStyle::SP_DialogSaveButton));
    a.Add(cmd::FileSaveAs, tr("Salvar como..."), QKeySequence(), [tab] {
        // Focus returns to the editor's text only when Save As succeeded and the tab has an
        // editor.
        if (TVornTabSheet *t = tab(); t && t->SaveAs() && t->Editor())
            t->Editor()->Texto()->setFocus();
    }, [tab] { return tab() && tab()->CanSave(); });
    a.Add(cmd::FileSaveAll, tr("Salvar tudo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
          [this] { m_editors->SaveAll(); }, [this] {
              // Enabled while at least one open tab has unsaved changes; the loop stops at the
              // first one it finds.
              for (int i = 0; i < m_editors->Count(); ++i)
                  if (m_editors->GetTab(i)->Changed())
                      return true;
              return false;
          });
    a.Add(cmd::FileClose, tr("&Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F4),
          [this] { m_editors->CloseActive(); }, hasTab);
    a.Add(cmd::FileCloseAll, tr("Fechar tudo"), QKeySequence(), [this] { m_editors->CloseAll(); },
          hasTab);
    a.Add(cmd::FileCloseAllOtherFiles, tr("Fechar tudo exceto atual"), QKeySequence(),
          [this] { m_editors->CloseAllOthers(); }, [this] { return m_editors->Count() > 1; });
    a.Add(cmd::FileReload, tr("Reler arquivo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
          [tab] {
              if (TVornTabSheet *t = tab())
                  t->Reload();
          },
          [tab] { return tab() && tab()->HasEdit() && !tab()->FileName().isEmpty() && !tab()->Temporary(); });
    a.Add(cmd::FileSaveAndExit, tr("Salvar e Sair"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W),
          [this] {
              // A cancelled or failed CloseAll leaves the window open; only a full close of all
              // tabs goes on to close().
              if (m_editors->CloseAll())
                  close();
          });
    a.Add(cmd::FileExit, tr("Sair"), QKeySequence(), [this] { close(); });

    // Recent files and projects: the path is in the action's data.
    for (int i = 0; i < TRecentList::kMaxEntries; ++i) {
        QAction *file = a.Add(QStringLiteral("actRecentFile%1").arg(i + 1), QString(), QKeySequence(), {});
        // The path is read from the action's data when the action fires, so the connection stays
        // valid as the list changes.
        connect(file, &QAction::triggered, this, [this, file] { m_editors->OpenFile(file->data().toString(), QString(), true); });
        m_recentFileActions << file;
    }
    // The projects list gets one action more than kMaxEntries; any action beyond the list's count
    // is hidden.
    for (int i = 0; i < TRecentList::kMaxEntries + 1; ++i) {
        QAction *project = a.Add(QStringLiteral("actRecentProject%1").arg(i + 1), QString(), QKeySequence(), {});
        connect(project, &QAction::triggered, this, [this, project] { OpenProjectFile(project->data().toString()); });
        m_recentProjectActions << project;
    }

    // Editing commands of the active editor.
    auto sci = [tab]() -> QsciScintilla * {
        TVornTabSheet *t = tab();
        return t && t->Editor() ? t->Editor()->Texto() : nullptr;
    };
    auto writable = [sci] { return sci() && !sci()->isReadOnly(); };
    auto selection = [sci] { return sci() && sci()->hasSelectedText(); };
    // A tab's content may do them its own way (a page's designer on its surface).
    auto own = [this](QLatin1StringView id, bool run) -> std::optional<bool> {
        ITabContent *content = m_bench->ActiveContent();
        return content ? content->Command(QString(id), run) : std::nullopt;
    };
    // Any answer from the content counts as handled, even false: `!own(id, true)` is true only for
    // nullopt. Only then does the editor's function run. The enabled state likewise takes the
    // content's answer whenever it gives one.
    auto edit = [&a, own](QLatin1StringView id, const QString &caption, const QKeySequence &keys, std::function<void()> run,
                          std::function<bool()> enabled, const QIcon &icon) {
        a.Add(QString(id), caption, keys, [=] {
            if (!own(id, true))
                run();
        }, [=] {
            const std::optional<bool> answer = own(id, false);
            return answer ? *answer : enabled();
        }, icon);
    };
    edit(cmd::EditUndo, tr("&Desfazer"), QKeySequence(Qt::CTRL | Qt::Key_Z), [=] { sci()->undo(); },
         [=] { return writable() && sci()->isUndoAvailable(); }, QIcon::fromTheme(QStringLiteral("edit-undo")));
    edit(cmd::EditRedo, tr("&Refazer"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [=] { sci()->redo(); },
         [=] { return writable() && sci()->isRedoAvailable(); }, QIcon::fromTheme(QStringLiteral("edit-redo")));
    edit(cmd::EditCut, tr("Recortar"), QKeySequence(Qt::CTRL | Qt::Key_X), [=] { sci()->cut(); },
         [=] { return writable() && selection(); }, QIcon::fromTheme(QStringLiteral("edit-cut")));
    edit(cmd::EditCopy, tr("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), [=] { sci()->copy(); }, selection,
         QIcon::fromTheme(QStringLiteral("edit-copy")));
    edit(cmd::EditPaste, tr("Colar"), QKeySequence(Qt::CTRL | Qt::Key_V), [=] { sci()->paste(); }, writable,
         QIcon::fromTheme(QStringLiteral("edit-paste")));
    edit(cmd::EditDelete, tr("De&letar"), QKeySequence(), [=] { sci()->removeSelectedText(); },
         [=] { return writable() && selection(); }, QIcon::fromTheme(QStringLiteral("edit-delete")));
    edit(cmd::EditSelectAll, tr("Selecionar tudo"), QKeySequence(Qt::CTRL | Qt::Key_A), [=] { sci()->selectAll(); },
         [=] { return sci() != nullptr; }, {});
    // Temporary tabs are refused with an error instead of being toggled. After a toggle the
    // actions are refreshed, because cut, paste and undo depend on whether the text is writable.
    a.Add(cmd::EditReadOnly, tr("Somente Leitura"), QKeySequence(), [this, tab] {
        TVornTabSheet *t = tab();
        if (!t)
            return;
        if (t->Temporary()) {
            m_bench->Prompt().ShowError(tr("Esta listagem não pode ser editada."));
            return;
        }
        t->SetReadOnly(!t->ReadOnly());
        UpdateActions();
    }, [tab] { return tab() && tab()->HasEdit(); });
    // Completion is offered only in a writable editor, whether or not the editor already shows the
    // completion list.
    a.Add(cmd::EditComplete, tr("Completar código"), QKeySequence(Qt::CTRL | Qt::Key_Space), [this] {
        if (TFormEditor *editor = ActiveEditor())
            editor->ShowCompletion();
    }, [this] { return ActiveEditor() && !ActiveEditor()->ReadOnly(); });
    // The editor handles these keys itself; the menus only show them, so a
    // key never reaches an editor through a stale enabled state.
    for (const QLatin1StringView name : {cmd::EditUndo, cmd::EditRedo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditSelectAll,
                                         cmd::EditComplete})
        a.Action(QString(name))->setShortcutContext(Qt::WidgetShortcut);
    // The caption names the command that will happen: releasing edits on a read-only tab, or
    // locking a writable one.
    connect(m_editors, &TEditorPages::activeTabChanged, this, [this, tab] {
        m_actions->Action(cmd::EditReadOnly)
            ->setText(tab() && tab()->ReadOnly() ? tr("Liberar Edição") : tr("Somente Leitura"));
    });

    // View and window commands.
    a.Add(cmd::ViewPainelToogleLeft, tr("&Alternar Painel da esquerda"),
          QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { TogglePanels(1); });
    a.Add(cmd::ViewPainelToogleBottom, tr("Alternar Painel de &mensagens"), QKeySequence(),
          [this] { m_bottomDock->setVisible(!m_bottomDock->isVisible()); });
    // Each entry keeps its caption untranslated (QT_TR_NOOP) and translates it when the action is
    // added.
    struct Order { QLatin1StringView name; const char *caption; TreeArrangement arrangement; };
    const Order orders[] = {
        {cmd::ViewProjectTreeByPath, QT_TR_NOOP("&Ordenar por Pastas"), TreeArrangement::ByFolder},
        {cmd::ViewProjectTreeByGroups, QT_TR_NOOP("O&rdenar por Grupos"), TreeArrangement::ByGroup},
        {cmd::ViewProjectTreeByType, QT_TR_NOOP("Or&denar por Tipos"), TreeArrangement::ByKind},
    };
    for (const Order &o : orders) {
        const TreeArrangement arrangement = o.arrangement;
        // Choosing an order stores it and rebuilds the tree at once; RefreshProjectTree passes
        // m_arrangement to the model.
        a.Add(QString(o.name), tr(o.caption), QKeySequence(), [this, arrangement] {
            m_arrangement = arrangement;
            RefreshProjectTree();
        });
        // Only the action whose arrangement equals m_arrangement reports checked, so the three
        // behave as one choice.
        a.SetChecked(QString(o.name), [this, arrangement] { return m_arrangement == arrangement; });
    }
    a.Add(cmd::WindowPrevious, tr("&Anterior"), QKeySequence(), [this] {
        // Adding count keeps the sum non-negative before the modulo. From index 0 of 3 tabs, (0 +
        // 3 - 1) % 3 = 2, which wraps to the last tab.
        if (m_pages->count() > 0)
            m_pages->setCurrentIndex((m_pages->currentIndex() + m_pages->count() - 1) % m_pages->count());
    }, hasTab);
    a.Add(cmd::WindowNext, tr("&Próxima"), QKeySequence(), [this] {
        // Wraps past the end: from index 2 of 3 tabs, (2 + 1) % 3 = 0.
        if (m_pages->count() > 0)
            m_pages->setCurrentIndex((m_pages->currentIndex() + 1) % m_pages->count());
    }, hasTab);
}

void TDesktop::createMenus()
{
    TActionRegistry &a = *m_actions;
    // An empty name adds a separator. Unknown ids are skipped, so a menu lists only the commands
    // that were actually registered.
    auto add = [&a](QMenu *menu, const QStringList &names) {
        for (const QString &name : names) {
            if (name.isEmpty())
                menu->addSeparator();
            else if (QAction *action = a.Action(name))
                menu->addAction(action); // (a tool left out of this build has none)
        }
    };
    QMenu *file = menuBar()->addMenu(tr("&Arquivo"));
    file->setObjectName(QStringLiteral("file"));
    add(file, {cmd::FileOpen});
    QMenu *fileNew = file->addMenu(tr("&Novo"));
    fileNew->setObjectName(QStringLiteral("file.new"));
    add(fileNew, {cmd::FileNewSource, cmd::FileNewProject,
                  cmd::FileNewForm, cmd::FileNewSarp});
    QMenu *recentFiles = file->addMenu(tr("Arquivos &recentes"));
    // The recent actions were created in createActions; here they are only placed in the menus.
    recentFiles->addActions(m_recentFileActions);
    QMenu *recentProjects = file->addMenu(tr("Projetos r&ecentes"));
    recentProjects->addActions(m_recentProjectActions);
    add(file, {QString(), cmd::FileSave, cmd::FileSaveAs, cmd::FileSaveAll,
               QString(), cmd::FileReload, cmd::FileClose,
               cmd::FileCloseAll, cmd::FileCloseAllOtherFiles, QString(),
               cmd::FileRename, cmd::FileCompare, cmd::FileCompareFolders});
    QMenu *importMenu = file->addMenu(tr("&Importar"));
    add(importMenu, {cmd::FileImportMED, cmd::FileImportMyMake,
                     cmd::FileImportxBuild, cmd::FileImportXMate,
                     cmd::FileImportHbmk2, QString(), cmd::FileImportLnk,
                     cmd::FileImportHbMake, cmd::FileImportBrMake});
    QMenu *exportMenu = file->addMenu(tr("E&xportar"));
    add(exportMenu, {cmd::ExportAsHTML, cmd::ExportAsRTF});
    QMenu *mailMenu = file->addMenu(tr("En&viar"));
    add(mailMenu, {cmd::FileSendByMail, cmd::FileSendByMailAsHtmlBody,
                     cmd::FileSendByMailAsBody});
    add(file, {QString(), cmd::FilePrintSetup, cmd::FileConfigurePage,
               cmd::FilePrintPreview, cmd::FilePrint, QString(),
               cmd::FileSaveAndExit, cmd::FileExit});
    QMenu *edit = menuBar()->addMenu(tr("&Editar"));
    edit->setObjectName(QStringLiteral("edit"));
    add(edit, {cmd::EditUndo, cmd::EditRedo, QString(), cmd::EditCut,
               cmd::EditCopy, cmd::EditPaste, cmd::EditDelete, QString(),
               cmd::EditSelectAll, QString(), cmd::EditReadOnly});
    edit->addSeparator();
    add(edit, {cmd::EditPasteSpecial, cmd::EditDuplicateLine, cmd::EditComplete, QString(),
               cmd::EditFormatDocument, cmd::EditFormatSelection, cmd::EditFormatOnSave, QString()});
    QMenu *insert = edit->addMenu(tr("&Inserir"));
    add(insert, {cmd::EditInsertDateTime, cmd::EditInsertFuncName,
                 cmd::EditInsertColorHTML, cmd::EditInsertColorRGB,
                 cmd::EditInsertFileAtCursor});
    QMenu *convert = edit->addMenu(tr("Con&verter"));
    add(convert, {cmd::EditConvertTabToSpaces, cmd::EditConvertSpacesToTab, QString(),
                  cmd::EditCharSetOEM2Ansi, cmd::EditCharSetAnsi2OEM, QString(),
                  cmd::EditConvertCaseToUpperCase, cmd::EditConvertCaseToLowerCase,
                  cmd::EditConvertCapitalize, cmd::EditInvert});
    add(edit, {QString(), cmd::EditUseOEMCharSet});
    QMenu *bookmarks = edit->addMenu(tr("&Marcadores"));
    QMenu *define = bookmarks->addMenu(tr("&Definir"));
    QMenu *go = bookmarks->addMenu(tr("&Ir para"));
    // Ten bookmark slots, numbered 0 to 9, each with a define action and a go-to action.
    for (int n = 0; n < 10; ++n) {
        add(define, {QStringLiteral("actBookMarkDefine%1").arg(n)});
        add(go, {QStringLiteral("actGotoBookMark%1").arg(n)});
    }
    add(bookmarks, {cmd::BookMarkGotoNext, cmd::BookMarkGotoPrior,
                    cmd::BookMarkSelect, QString(), cmd::BookMarkClear});

    QMenu *toolsMenu = new QMenu(tr("&Ferramentas"), this);
    toolsMenu->setObjectName(QStringLiteral("tools"));
    add(toolsMenu, {cmd::ToolsConfigureEnviroment, cmd::ToolsConfigureTools,
                cmd::ToolsConfigureCompilers, QString(), cmd::ToolsTranslate,
                cmd::ToolsDBU, cmd::ToolsPrompt, cmd::ToolsPellesC,
                cmd::ToolsPrometheus, QString(), cmd::ToolsExplorer});
    if (QMenu *git = findChild<QMenu *>(QStringLiteral("GitMenu"))) {
        toolsMenu->addSeparator();
        toolsMenu->addMenu(git);
    }

    QMenu *selection = menuBar()->addMenu(tr("&Seleção"));
    add(selection, {cmd::EditStartSelection, cmd::EditEndSelection,
                    cmd::EditCancelSelection, cmd::EditGotoStartSelection,
                    cmd::EditGotoEndSelection, QString(), cmd::EditSelectBlock,
                    cmd::EditSelectRange, QString(), cmd::EditColumnBlockSelection,
                    cmd::EditLineBlockSelection, cmd::EditChangeSelection, QString()});
    QMenu *comment = selection->addMenu(tr("&Comentar"));
    add(comment, {cmd::CommentSelectionAsPRG, cmd::CommentSelectionAsC,
                  cmd::CommentSelectionAsDelphi});
    QMenu *surround = selection->addMenu(tr("En&volver"));
    add(surround, {cmd::SurroundCStyle, cmd::SurroundIf, cmd::SurroundWhile,
                   cmd::SurroundFor, cmd::SurroundTry, cmd::SurroundBegin,
                   cmd::SurroundFunc, cmd::SurroundProc});
    add(selection, {QString(), cmd::EditIdent, cmd::EditAddIdent,
                    cmd::EditRemoveIdent, QString(), cmd::EditSortSelection,
                    cmd::EditFillSelection, cmd::EditCopySelection});
    // The selection commands' enabled states depend on the editor's selection, so they are
    // refreshed each time the menu opens.
    connect(selection, &QMenu::aboutToShow, this, &TDesktop::UpdateActions);
    // A tool's submenu is placed by its name.
    QMenu *templateMenu = findChild<QMenu *>(QStringLiteral("TemplateMenu"));
    edit->addSeparator();
    add(edit, {cmd::TemplateSelect});
    if (templateMenu)
        edit->addMenu(templateMenu);
    // Undo, cut, paste and the others depend on the editor's state of the moment.
    connect(edit, &QMenu::aboutToShow, this, &TDesktop::UpdateActions);
    QMenu *project = menuBar()->addMenu(tr("&Projeto"));
    project->setObjectName(QStringLiteral("project"));
    add(project, {cmd::ProjectProperties, cmd::ProjectAddFile, QString(),
                  cmd::ProjectOpen, cmd::FileSaveProjectAs,
                  cmd::FileCloseProject, QString(), cmd::ProjectScriptRecompile,
                  QString(), cmd::ProjectRemoveFile,
                  cmd::ProjectSetAsMain,
                  cmd::ProjectAlternateProjects, QString(),
                  cmd::ProjectRebuildTagFile});
    QMenu *run = menuBar()->addMenu(tr("E&xecutar"));
    run->setObjectName(QStringLiteral("run"));
    add(run, {cmd::RunCompileOnly, cmd::RunCompileAndRun,
              cmd::RunCompileAll, cmd::ProjectCompileToPPO, cmd::ProjectPreprocessLines, QString(),
              cmd::ProjectRun, cmd::ProjectRunWithoutDebug,
              cmd::ProjectParameters, QString(), cmd::RunInTerminal,
              cmd::RunTerminalCommand, QString()});
    // The presets submenu is found by object name, like the template menu, and added only if a
    // tool made it.
    if (QMenu *presets = findChild<QMenu *>(QStringLiteral("PresetMenu")))
        run->addMenu(presets);
    QMenu *debug = run->addMenu(tr("&Depurar"));
    debug->setObjectName(QStringLiteral("DebugMenu"));
    add(debug, {cmd::DebugContinue, cmd::DebugStepOver, cmd::DebugStepIn, cmd::DebugStepOut,
                cmd::DebugRunToCursor, cmd::DebugPause, cmd::DebugStop, QString(),
                cmd::DebugToggleBreakpoint, cmd::DebugBreakpointCondition});
    // The Debug submenu is built in full, but it is shown only when the debugger's Continue
    // command is registered.
    debug->menuAction()->setVisible(Actions().Action(QString(cmd::DebugContinue)) != nullptr);
    QMenu *view = menuBar()->addMenu(tr("&Visualizar"));
    view->setObjectName(QStringLiteral("view"));
    add(view, {cmd::ViewCommandPalette, QString(), cmd::ViewObjectInspector, cmd::ViewForm, QString(),
               cmd::ProjectManager, cmd::ProjectFileExplorer, QString(),
               cmd::ViewProjectTreeByPath, cmd::ViewProjectTreeByGroups,
               cmd::ViewProjectTreeByType, QString(), cmd::ViewPropsByName,
               cmd::ViewPropsByCategory, QString(), cmd::ViewProjectTreeSourceByName,
               cmd::ViewProjectTreeSourceNormal, QString(), cmd::ViewPainelToogle,
               cmd::ViewPainelToogleLeft, cmd::ViewPainelToogleRight,
               cmd::ViewPainelToogleBottom, cmd::ViewProblems, cmd::ViewCallHierarchy, QString(), cmd::ViewShowRules,
               cmd::ViewSemanticColours, cmd::ViewSplitEditor});
    QToolBar *tools = addToolBar(tr("Padrão"));
    tools->setObjectName(QStringLiteral("MainToolBar"));
    for (const QLatin1StringView name : {cmd::FileNewSource, cmd::FileOpen, cmd::FileSave, QLatin1StringView(), cmd::RunCompileOnly,
                             cmd::RunCompileAndRun, cmd::RunCompileAll, cmd::ProjectRun, QLatin1StringView()}) {
        if (name.isEmpty())
            tools->addSeparator();
        else
            tools->addAction(a.Action(QString(name)));
    }
    // "Templates": a click opens the library, the arrow its menu.
    if (templateMenu) {
        auto *templates = new QToolButton(tools);
        templates->setObjectName(QStringLiteral("btnTemplates"));
        templates->setDefaultAction(a.Action(cmd::TemplateSelect));
        templates->setMenu(templateMenu);
        templates->setPopupMode(QToolButton::MenuButtonPopup);
        templates->setToolTip(tr("Templates"));
        tools->addWidget(templates);
    }
    QMenu *search = menuBar()->addMenu(tr("&Localizar"));
    for (const QLatin1StringView name : {cmd::SearchFindBar, cmd::SearchFind, cmd::SearchFindNext, cmd::SearchFindPrevious, cmd::SearchReplace, QLatin1StringView(),
                             cmd::SearchFindInFiles, cmd::SearchReplaceInFiles, QLatin1StringView(), cmd::SearchQuickOpen, cmd::SearchGotoLine,
                             cmd::SearchGotoProcedure, cmd::SearchGotoWorkspaceSymbol, cmd::SearchFindDeclaration, cmd::SearchFindReferences, cmd::SearchRenameSymbol, cmd::SearchUndoRename, cmd::EditQuickFix, QLatin1StringView(), cmd::SearchBack,
                             cmd::SearchFoward}) {
        if (name.isEmpty())
            search->addSeparator();
        else if (QAction *action = m_actions->Action(QString(name)))
            search->addAction(action);
    }
    // The menu bar's tools entry is the workbench's menu with that name; the external tool list in
    // it is then filled by the tools-menu tool.
    menuBar()->addMenu(m_bench->Menu(QStringLiteral("tools")));
    Tool<TToolsMenu>()->RefreshExternalToolsMenu();
    QMenu *windows = menuBar()->addMenu(tr("&Janelas"));
    windows->setObjectName(QStringLiteral("windows"));
    add(windows, {cmd::WindowPrevious, cmd::WindowNext, QString(),
                  cmd::WindowList});
    QMenu *help = menuBar()->addMenu(tr("Aj&uda"));
    help->setObjectName(QStringLiteral("help"));
    add(help, {cmd::HelpShowHomePage, cmd::HelpSensitive, cmd::HelpHarbourReference, cmd::HelpClipperBR, cmd::HelpClipper,
               cmd::HelpClipperTechRef, cmd::HelpxHDNdoc,
               cmd::HelpFiveWinClasses, cmd::HelpFiveWinFunctions,
               cmd::HelpFiveWinCmds, cmd::HelpMiniGUI, cmd::HelpCPP, cmd::HelpBorlandBCC, QString(),
               cmd::HelpMsdnSeek, cmd::HelpGoogle, QString(),
               cmd::HelpCheckNewRelease, cmd::HelpAbout});
    // The recent actions are now in the menus; this sets their captions and visibility for the
    // first time.
    refreshRecentMenus();
}

void TDesktop::ApplyKeyScheme()
{
    // The preference holds a scheme name. It is turned into a scheme and then into the key table
    // the registry applies to its commands.
    m_actions->SetKeyScheme(KeySchemeKeys(KeySchemeFromName(m_bench->Preferences().KeyScheme)));
    // A tool tab's own key that is now a command's runs through the command
    // there (both on one key would leave both silent).
    for (int i = 0; i < m_editors->Count(); ++i)
        if (QWidget *tool = m_editors->GetTab(i)->ToolContent())
            m_actions->AdoptShortcuts(tool);
}

// Recent menus are refreshed with the actions because their enabled state depends on which files
// are open, whether a build runs and which project is current.
void TDesktop::UpdateActions()
{
    m_actions->UpdateActions();
    refreshRecentMenus();
}

void TDesktop::refreshRecentMenus()
{
    // Action i shows entry i of the list. Actions past the list's count are hidden. With 3 entries
    // and more actions, for example, actions 0 to 2 get captions and paths, and the rest
    // disappear.
    auto fill = [](QList<QAction *> &actions, const TRecentList &list, const std::function<bool(const QString &)> &disabled) {
        for (int i = 0; i < actions.size(); ++i) {
            QAction *action = actions[i];
            if (i >= list.Count()) {
                action->setVisible(false);
                continue;
            }
            const QString path = list.Items().at(i);
            action->setText(TRecentList::MenuCaption(i, path));
            action->setData(path);
            action->setVisible(true);
            action->setEnabled(!disabled(path));
        }
    };
    // A recent file already open in a tab is shown disabled, not hidden.
    fill(m_recentFileActions, m_recentFiles, [this](const QString &path) { return m_editors->FindTabByFileName(path) >= 0; });
    // A recent project is disabled while a build runs, and when it names the current project's
    // file, compared with SamePath.
    fill(m_recentProjectActions, m_recentProjects, [this](const QString &path) {
        return isBuilding() || (m_projects.Current() && SamePath(m_projects.Current()->FileName(), path));
    });
}

// Refused with a message while building. The opened callback runs only when a project actually
// opens, and it updates the heading and the recent list. The path is made absolute first, so a
// relative argument resolves against the process's current folder.
bool TDesktop::OpenProjectFile(const QString &fileName)
{
    if (isBuilding()) {
        m_bench->Prompt().ShowInfo(BuildRunningMessage());
        return false;
    }
    ProjectEvents events;
    events.opened = [this](TProject &project) {
        m_projectPage->Heading()->setText(tr("Projeto: ") + FileNameWithoutExt(project.FileName()));
        m_recentProjects.Add(project.FileName());
        refreshRecentMenus();
    };
    const bool ok = OpenProject(m_projects, QFileInfo(fileName).absoluteFilePath(), events);
    // This is the start-up path, taken only when a project opened during restore. It returns
    // before the tree is filled and before the symbols are read.
    if (ok && m_restoring) {
        // At start the window comes first: the project page shows the
        // project's heading and fills its tree (thousands of files in a large
        // project) once the window is on screen, and the symbols are read
        // after that (fillRestoredProject).
        m_projectFillPending = true;
        m_symbolsPending = true;
        // The page gets the project and its info now, but not its tree; fillRestoredProject fills
        // that after the first paint.
        m_projectPage->SetProject(m_projects.Current());
        m_projectPage->RefreshInfo();
        m_messages->SetRootFolder(m_projects.Current()->Root());
        ShowProjectPage();
        Tool<TBuildTool>()->RefreshPresetMenu();
        UpdateActions();
        ScheduleSessionSave();
        return ok;
    }
    // This runs even when opening failed, so the tree and page show whatever project is current
    // afterwards, or none.
    RefreshProjectTree();
    Tool<TBuildTool>()->RefreshPresetMenu();
    UpdateActions();
    // Cleared so that a deferred refresh still queued from start-up does not read the symbols a
    // second time.
    m_symbolsPending = false;
    if (ok)
        Tool<TSymbolsTool>()->RefreshProjectSymbolsInBackground();
    ScheduleSessionSave();
    return ok;
}

// Does nothing while a build runs. Any background symbol refresh is stopped before the project
// closes, and the symbols tool is told afterwards that it closed.
void TDesktop::CloseCurrentProject()
{
    if (isBuilding())
        return;
    m_symbolsPending = false;
    Tool<TSymbolsTool>()->StopProjectSymbolsRefresh();
    CloseProject(m_projects, false);
    Tool<TSymbolsTool>()->ProjectClosed();
    RefreshProjectTree();
    Tool<TBuildTool>()->RefreshPresetMenu();
    UpdateActions();
    ScheduleSessionSave();
}

// Called once after the first paint. The tree is filled only if a restore left it pending;
// otherwise an open or close since then already filled it.
void TDesktop::fillRestoredProject()
{
    if (m_projectFillPending)
        RefreshProjectTree();
    // The symbols next, in a turn of their own: the window takes keys between.
    QTimer::singleShot(0, this, [this] {
        // The flag is checked again here, because a project opened or closed before this turn
        // clears it.
        if (!m_symbolsPending)
            return;
        m_symbolsPending = false;
        if (m_projects.Current())
            Tool<TSymbolsTool>()->RefreshProjectSymbolsInBackground();
    });
}

// Fills or clears the tree and the project page from the current project. It also clears
// m_projectFillPending, so a deferred start-up fill that runs later finds nothing to do.
void TDesktop::RefreshProjectTree()
{
    m_projectFillPending = false;
    if (TProject *project = m_projects.Current()) {
        // The tree is built with the chosen arrangement and then fully expanded, which can be slow
        // on large projects; see OpenProjectFile.
        m_treeModel->FillTree(*project, m_arrangement, true);
        m_projectPage->Tree()->expandAll();
        m_projectPage->SetProject(project);
        m_projectPage->RefreshInfo();
        m_messages->SetRootFolder(project->Root());
        ShowProjectPage();
    } else {
        m_treeModel->Clear();
        m_projectPage->SetProject(nullptr);
        m_projectPage->Heading()->setText(tr("Estrutura do Projeto"));
        HideProjectPage();
    }
    // Only the registry is refreshed here, not the recent menus, unlike UpdateActions.
    m_actions->UpdateActions();
}

// The folder follows focus, in a fixed order: the project tree or its quick search gives the
// project root, and the explorer gives its own folder. Otherwise the active file's folder is used,
// then the project root, and finally the explorer's folder. With focus in an editor on a saved
// file, for example, that file's folder wins over the project root.
QString TDesktop::WorkingFolder() const
{
    if ((m_projectPage->Tree()->hasFocus() || m_projectPage->QuickSearch()->hasFocus()) && m_projects.Current())
        return m_projects.Current()->Root();
    if (m_explorer->HasFocusInside())
        return m_explorer->Folder();
    if (const TVornTabSheet *tab = m_editors->GetTab(-1); tab && !tab->FileName().isEmpty())
        return QFileInfo(tab->FileName()).absolutePath();
    if (m_projects.Current())
        return m_projects.Current()->Root();
    return m_explorer->Folder();
}

void TDesktop::OpenMessageFile(const QString &file, int line)
{
    // A file the project knows is opened under the name its unit stores, so it matches an already
    // open tab of that unit.
    QString name = file;
    if (TProject *project = m_projects.Current())
        if (const int index = project->IndexOfFile(file); index >= 0)
            name = project->UnitAt(index)->Filename();
    // The position is set before the open, so the tab opens at the message's line. A line of 0 or
    // less becomes 1, at column 1.
    m_editors->SetPendingPosition(1, std::max(line, 1));
    // The keyboard follows the jump: typing goes to the message's line.
    if (TVornTabSheet *tab = m_editors->OpenFile(name, QString(), true); tab && tab->Editor())
        tab->Editor()->Texto()->setFocus();
}

// Two cases act and any other does nothing. When the file is not open, only the build's first
// error row (errorCount == 1) opens it. When the file is already open, the row marked firstError
// brings its tab to the front. The tab index from the editor pages is used directly as m_pages'
// index.
void TDesktop::ErrorRowAdded(const QString &file, int line, bool firstError, int errorCount)
{
    // The first error of a build in a file that is not open opens it.
    // The line the build stopped at is marked until its lines move.
    int index = m_editors->FindTabByFileName(file);
    if (index < 0 && errorCount == 1) {
        m_editors->SetPendingPosition(1, std::max(line, 1));
        if (TVornTabSheet *tab = m_editors->OpenFile(file, QString(), true); tab && tab->Editor())
            tab->Editor()->Debugger().AddMark(line);
        return;
    }
    if (index >= 0 && firstError) {
        m_pages->setCurrentIndex(index);
        if (TVornTabSheet *tab = m_editors->GetTab(index); tab && tab->Editor()) {
            // The cursor line is clamped to at least 1, but the mark below receives the line as
            // given.
            tab->Editor()->GotoPosition(1, std::max(line, 1));
            tab->Editor()->Debugger().AddMark(line);
        }
    }
}

void TDesktop::HandOver(const QStringList &parameters)
{
    // Blank parameters are skipped. Files ending in .vorn open as projects, compared without case,
    // so "App.VORN" counts too. Every other parameter opens as a file.
    for (const QString &p : parameters) {
        if (p.trimmed().isEmpty())
            continue;
        if (ExtractFileExt(p).compare(QLatin1String(".vorn"), Qt::CaseInsensitive) == 0)
            OpenProjectFile(p);
        else
            m_editors->OpenFile(p, QString(), true);
    }
    // Restores a minimised window before raising it, so the opened files are visible.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TDesktop::closeEvent(QCloseEvent *event)
{
    // The window cannot close while a build runs; the event is ignored and a message is shown.
    if (isBuilding()) {
        m_bench->Prompt().ShowInfo(BuildRunningMessage());
        event->ignore();
        return;
    }
    // Unsaved tabs are asked about first; a cancel keeps the window open.
    if (!m_editors->CloseQuery()) {
        event->ignore();
        return;
    }
    // Tab state is saved for every tab here, because closing the window does not emit tabClosing
    // for them.
    for (int i = 0; i < m_editors->Count(); ++i)
        saveTabState(m_editors->GetTab(i));
    if (m_projects.Current())
        m_projects.Current()->SaveSymbols();
    // The timer is stopped before the direct save, so a queued write cannot run again after the
    // final one.
    m_sessionTimer->stop();
    SaveDesktop();
    // Every change was saved or dropped by the user's answer: nothing to recover.
    m_recovery->Finish();
    event->accept();
}

void TDesktop::ScheduleSessionSave()
{
    // While the session is being read back it is not written.
    if (!m_restoring)
        m_sessionTimer->start();
}

TRecoveryDialog *TDesktop::OfferRecovery()
{
    return m_recovery->Offer(m_bench->Prompt(), this);
}

TFormEditor *TDesktop::ActiveEditor() const
{
    // Null when no tab is active or the active tab has no editor.
    TVornTabSheet *tab = m_editors->GetTab(-1);
    return tab ? tab->Editor() : nullptr;
}

bool TDesktop::eventFilter(QObject *watched, QEvent *event)
{
    // The window painted for the first time: the restored project's page
    // fills right after it reaches the screen.
    if (watched == this && event->type() == QEvent::Paint) {
        // The filter on the window itself is removed at the first paint, so this branch runs only
        // once. The fill is queued for the next turn so that the paint finishes first.
        removeEventFilter(this);
        if (m_projectFillPending || m_symbolsPending)
            QTimer::singleShot(0, this, &TDesktop::fillRestoredProject);
    }
    // A middle click on a tab closes it.
    if (watched == m_pages->tabBar() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
        const int index = m_pages->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A release outside any tab gives -1 and falls through. Only a release on a tab is
        // consumed after closing that tab.
        if (index >= 0) {
            m_editors->CloseTab(index);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vorn
