// The main window's layout and session: the side and bottom panels and
// what opens from them, the session restored at start and written at the
// end, the tab strip's menu, the window list, and the panel commands.
#include "workspace/ui/mainwindow.h"
#include "workbench/commandids.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "project/projecttree.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/vorntabsheet.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include "core/preferences.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/symbolstool.h"
#include <Qsci/qsciscintilla.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include "project/unit.h"
#include "workspace/exporter.h"
#include "workspace/filerename.h"
#include "workspace/mailsend.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/printing.h"
#include "workspace/ui/recompiledialog.h"
#include "workspace/ui/compileroptionsdialog.h"
#include "builder/buildsetup.h"
#include "workspace/ui/projectoptionsdialog.h"
#include "textutils/projecttags.h"
#include "textutils/ui/masterkeywords.h"
#include "builder/compilerlist.h"
#include "builder/importsetup.h"
#include "core/messagesink.h"
#include "project/foreignimport.h"
#include "builder/projectbuild.h"
#include "workspace/ui/runparameters.h"
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QThread>
#include <QEventLoop>
#include <atomic>
#include <QVBoxLayout>

namespace vorn {

void TDesktop::createPanelConnections()
{
    // Open requests from both pages lead to opening files. A change in the project selection
    // re-evaluates which commands are enabled.
    connect(m_explorer, &TExplorerPage::openRequested, this, &TDesktop::OpenSelectedFiles);
    connect(m_projectPage, &TProjectPage::openRequested, this, &TDesktop::OpenProjectSelection);
    connect(m_projectPage, &TProjectPage::selectionChanged, this, [this] { m_actions->UpdateActions(); });
    setAcceptDrops(true);
    // The bottom panel: a click on a page opens it, "Close Tabs" leaves only the tab row.
    m_bottomPages->addTab(new QWidget(m_bottomPages), tr("Recolher"));
    // ShowBottomPanel and the click handler treat the last bottom tab as this hidden placeholder,
    // so it has to remain the last tab.
    m_bottomPages->setTabVisible(m_bottomPages->count() - 1, false);
    // A click on the placeholder collapses the panel; a click on any other tab opens it.
    connect(m_bottomPages, &QTabWidget::tabBarClicked, this,
            [this](int index) { ShowBottomPanel(index != m_bottomPages->count() - 1); });
}

void TDesktop::ShowLeftPage(int index)
{
    // The left dock is opened if it is hidden. An index out of range only opens the dock.
    if (m_leftDock->isHidden())
        TogglePanels(1);
    if (index >= 0 && index < m_leftPages->count()) {
        m_leftPages->setTabVisible(index, true);
        m_leftPages->setCurrentIndex(index);
    }
}

void TDesktop::ShowRightPage(int index)
{
    if (m_rightDock->isHidden())
        TogglePanels(2);
    if (index >= 0 && index < m_rightPages->count()) {
        m_rightPages->setTabVisible(index, true);
        m_rightPages->setCurrentIndex(index);
    }
}

void TDesktop::ShowProjectPage()
{
    // Takes the project page to be the left panel's second tab (index 1) and the explorer to be
    // the first (index 0).
    m_leftPages->setTabVisible(1, true);
    ShowLeftPage(1);
    // The focus goes to the quick search only when it is visible.
    if (m_projectPage->QuickSearch()->isVisible())
        m_projectPage->QuickSearch()->setFocus();
}

void TDesktop::HideProjectPage()
{
    // The explorer is made current before the project tab is hidden, so the hidden tab is never
    // the current one.
    ShowLeftPage(0);
    m_leftPages->setTabVisible(1, false);
}

void TDesktop::TogglePanels(int mode)
{
    const bool left = !m_leftDock->isHidden();
    const bool right = !m_rightDock->isHidden();
    // Mode 3 hides both docks when either one is shown, and shows both only when both are hidden.
    // For example, left shown and right hidden gives both hidden.
    switch (mode) {
    case 3:
        m_leftDock->setVisible(!left && !right);
        m_rightDock->setVisible(!left && !right);
        break;
    case 1: m_leftDock->setVisible(!left); break;
    case 2: m_rightDock->setVisible(!right); break;
    default: break;
    }
    // When nothing has the focus, for instance after the dock that held it was hidden, the active
    // tab takes the focus. Mode -1 only renews the caption, without saving or moving the focus.
    if (mode != -1 && !QApplication::focusWidget())
        if (TVornTabSheet *tab = m_editors->GetTab(-1))
            tab->setFocus();
    const bool any = !m_leftDock->isHidden() || !m_rightDock->isHidden();
    if (QAction *all = m_actions->Action(cmd::ViewPainelToogle))
        all->setText(any ? tr("Ocultar todos os Painéis") : tr("Exibir todos os Painéis"));
    if (mode != -1)
        ScheduleSessionSave();
}

void TDesktop::ShowBottomPanel(bool open)
{
    ScheduleSessionSave();
    // The tab widget's internal stack holds the pages. Hiding the stack leaves only the tab bar,
    // which is how the collapsed state looks.
    auto *stack = m_bottomPages->findChild<QStackedWidget *>();
    const int closeTab = m_bottomPages->count() - 1;
    if (open) {
        // Counts as closed when either the dock or the stack is hidden; only then is the
        // remembered height applied, so a height the user set while the panel was open is kept.
        const bool wasClosed = m_bottomDock->isHidden() || (stack && stack->isHidden());
        m_bottomDock->show();
        m_bottomDock->setMaximumHeight(QWIDGETSIZE_MAX);
        if (stack)
            stack->show();
        m_bottomPages->setTabVisible(closeTab, true);
        // If the placeholder was current, the first page takes its place.
        if (m_bottomPages->currentIndex() == closeTab)
            m_bottomPages->setCurrentIndex(0);
        if (wasClosed)
            resizeDocks({m_bottomDock}, {m_bottomHeight}, Qt::Vertical);
        if (QWidget *page = m_bottomPages->currentWidget(); page && isVisible())
            page->setFocus();
        return;
    }
    if (stack && !stack->isHidden()) {
        // The height is remembered only when the dock is taller than twice the tab bar. For
        // example, with a 24-pixel bar the dock has to exceed 48, so a collapsed height is never
        // stored.
        if (!m_bottomDock->isHidden() && m_bottomDock->height() > m_bottomPages->tabBar()->height() * 2)
            m_bottomHeight = m_bottomDock->height();
        stack->hide();
    }
    m_bottomDock->show();
    m_bottomPages->setTabVisible(closeTab, false);
    // Only the tab row stays: its height plus the dock's title.
    const int title = m_bottomDock->titleBarWidget() ? m_bottomDock->titleBarWidget()->sizeHint().height()
                                                     : m_bottomDock->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    m_bottomDock->setMaximumHeight(m_bottomPages->tabBar()->sizeHint().height() + title + 6);
}

bool TDesktop::confirmManyFiles(int count)
{
    // Nine or fewer files open without asking. At ten or more the user is asked, and No is the
    // default answer.
    if (count <= 9)
        return true;
    return m_bench->Prompt().Message(tr("Abrir muitos arquivos, pode consumir memória em excesso. Tem certeza que deseja abrir "
                                   "estes %1 arquivos ao mesmo tempo?")
                                    .arg(count),
                                tr("Abrir %1 arquivos").arg(count), PromptIcon::Question, PromptButtons::YesNo,
                                PromptResult::No) == PromptResult::Yes;
}

void TDesktop::OpenSelectedFiles()
{
    const QStringList files = m_explorer->SelectedFiles();
    if (files.isEmpty() || !confirmManyFiles(int(files.size())))
        return;
    // m_bulk is true only while the loop opens the files. A single structure refresh follows once
    // all of them are open.
    m_bulk = true;
    for (const QString &file : files)
        m_editors->OpenFile(file, QString(), true);
    m_explorer->ClearSelection();
    m_bulk = false;
    m_bench->RefreshStructure(true);
}

void TDesktop::OpenProjectSelection()
{
    const QStringList files = m_projectPage->SelectedFiles();
    if (files.isEmpty())
        return;
    // A single file is opened without asking.
    if (files.size() > 1 && !confirmManyFiles(int(files.size())))
        return;
    // Relative names are joined to the project root. For example, src/a.prg with root /p becomes
    // /p/src/a.prg. Names are left as they are when no project is open.
    const QString root = m_projects.Current() ? m_projects.Current()->Root() : QString();
    m_bulk = files.size() > 1;
    for (const QString &file : files)
        m_editors->OpenFile(root.isEmpty() || QFileInfo(file).isAbsolute() ? file : QDir(root).filePath(file), QString(),
                            true);
    if (files.size() > 1)
        m_projectPage->Tree()->clearSelection();
    // The refresh follows only when more than one file was opened.
    if (m_bulk) {
        m_bulk = false;
        m_bench->RefreshStructure(true);
    }
}

void TDesktop::OpenDroppedFiles(const QList<QUrl> &urls)
{
    // URLs that are not local files are skipped without any message.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            m_editors->OpenFile(url.toLocalFile(), QString(), true);
}

void TDesktop::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag that carries URLs is accepted; dropEvent and OpenDroppedFiles filter for local
    // files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDesktop::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    OpenDroppedFiles(event->mimeData()->urls());
}

} // namespace vorn

namespace vorn {

namespace {

int arrangementToStored(TreeArrangement a)
{
    // The stored numbers are 0 to 3. storedToArrangement maps them back, and any value outside 1
    // to 3 reads as ByFolder.
    switch (a) {
    case TreeArrangement::ByFolder: return 0;
    case TreeArrangement::ByKind: return 1;
    case TreeArrangement::ByGroup: return 2;
    case TreeArrangement::ByExtension: return 3;
    }
    return 0;
}

TreeArrangement storedToArrangement(int v)
{
    switch (v) {
    case 1: return TreeArrangement::ByKind;
    case 2: return TreeArrangement::ByGroup;
    case 3: return TreeArrangement::ByExtension;
    default: return TreeArrangement::ByFolder;
    }
}
} // namespace

void TDesktop::saveTabState(TVornTabSheet *tab)
{
    // Tabs without an editor, untitled tabs and names that IsStorableName rejects are not saved.
    if (!tab || !tab->Editor() || tab->FileName().isEmpty() || !IsStorableName(tab->FileName()))
        return;
    QsciScintilla *sci = tab->Editor()->Texto();
    TEditorViewState state;
    // The horizontal offset and the top line are stored 1-based, and restoreTabState subtracts 1
    // again.
    state.leftColumn = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETXOFFSET)) + 1;
    state.topLine = sci->firstVisibleLine() + 1;
    state.caretColumn = tab->Editor()->CaretColumn();
    state.caretLine = tab->Editor()->CaretLine();
    state.oem = tab->Editor()->OemMode();
    if (m_bench->Preferences().SaveBookmark)
        for (int n = 0; n < 10; ++n)
            if (const int line = tab->Editor()->BookmarkLine(n); line >= 0)
                state.bookmarks.push_back({n, tab->Editor()->BookmarkColumn(n) + 1, line + 1});
    // The entry is keyed by file name and written to the profile, which is saved at once, one tab
    // at a time.
    PrivateProfile profile(ProfileFileName(m_folders));
    profile.WriteString(ViewStatesSection(), tab->FileName(), state.ToText());
    profile.Save();
}

void TDesktop::restoreTabState(TVornTabSheet *tab, bool atPlace)
{
    // A tab opened with atPlace keeps the position it was opened with, and nothing is read.
    if (atPlace || !tab || !tab->Editor() || tab->FileName().isEmpty())
        return;
    const PrivateProfile profile(ProfileFileName(m_folders));
    const QString text = profile.ReadString(ViewStatesSection(), tab->FileName());
    if (text.isEmpty())
        return;
    const TEditorViewState state = TEditorViewState::FromText(text);
    TFormEditor *editor = tab->Editor();
    editor->SetOemMode(state.oem);
    if (m_bench->Preferences().SaveBookmark)
        for (const TEditorViewState::Bookmark &b : state.bookmarks)
            editor->SetBookmark(b.number, b.line - 1, std::max(0, b.column - 1));
    // The caret and scroll position are applied only when the saved caret line is below the file's
    // current line count. For example, a saved line of 120 in a file that is now 100 lines is
    // skipped, while the OEM mode and the bookmarks still apply.
    if (state.caretLine < editor->Texto()->lines()) {
        editor->GotoPosition(state.caretColumn, state.caretLine);
        editor->Texto()->setFirstVisibleLine(std::max(0, state.topLine - 1));
        editor->Texto()->SendScintilla(QsciScintilla::SCI_SETXOFFSET, std::max(0, state.leftColumn - 1));
    }
}

void TDesktop::RestoreDesktop(const QStringList &parameters)
{
    // m_restoring stays true for the whole restore, so Restoring() tells the tools that tabs are
    // still opening.
    m_restoring = true;
    const PrivateProfile settings(ProgramSettingsFileName(m_folders));
    const TWindowBounds bounds = ReadWindowBounds(settings, QStringLiteral("Desktop"));
    // A null rectangle leaves the default geometry. Otherwise the rectangle is clamped to the
    // available area of the current screens.
    if (!bounds.rect.isNull()) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        setGeometry(ClampToScreens(bounds.rect, screens));
    }
    if (bounds.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Preferences are loaded before they are applied to the editors and before the key scheme. The
    // editing and symbols tools must already exist, since they are dereferenced without a check.
    LoadPreferences(settings, m_bench->Preferences());
    Tool<TEditingTool>()->ApplyPreferencesToEditors();
    ApplyKeyScheme();
    // A stored 1, or a missing value (default 1), gives sort 1; any other value gives 0.
    Tool<TSymbolsTool>()->SetProjectTreeSort(settings.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("ProjectTreeSort"), 1) == 1 ? 1 : 0);

    const PrivateProfile profile(ProfileFileName(m_folders));
    const TSessionState session = ReadSession(profile);
    m_recentFiles.SetItems(session.recentFiles);
    m_recentProjects.SetItems(session.recentProjects);
    m_arrangement = storedToArrangement(session.projectArrange);
    if (session.filter >= 0)
        m_explorer->SetFilterIndex(session.filter);
    // The project opens only when the stored name is not blank and the file exists.
    if (!session.project.trimmed().isEmpty() && QFileInfo::exists(session.project))
        OpenProjectFile(session.project);
    for (const QString &file : session.openFiles)
        m_editors->OpenFile(file, QString(), false);
    bool openedParameter = false;
    for (const QString &p : parameters) {
        // Switches were taken off before; every Linux path starts with "/",
        // so a parameter is always a name here (a missing one is reported).
        if (p.trimmed().isEmpty())
            continue;
        // A .vorn extension, in any case, opens the parameter as a project; any other parameter
        // opens as a file.
        if (ExtractFileExt(p).compare(QLatin1String(".vorn"), Qt::CaseInsensitive) == 0) {
            OpenProjectFile(p);
            continue;
        }
        openedParameter = m_editors->OpenFile(p, QString(), false) != nullptr || openedParameter;
    }
    // The session's active tab is restored only when no parameter file opened. Its index is the
    // position in the saved file list, checked against the current tab count.
    if (!openedParameter && session.activeIndex >= 0 && session.activeIndex < m_editors->Count())
        m_pages->setCurrentIndex(session.activeIndex);
    // Side panels as they were; the explorer where it was.
    if (session.panelsVisible & 1)
        TogglePanels(1);
    if (session.panelsVisible & 2)
        TogglePanels(2);
    // Mode -1 only renews the panel command's caption.
    TogglePanels(-1);
    if (!session.workDir.trimmed().isEmpty())
        m_explorer->SetFolder(session.workDir);
    // The messages panel as the user left it, at the height the user gave it.
    m_bottomHeight = session.messagesHeight;
    ShowBottomPanel(session.messagesOpen);
    if (session.messagesOpen)
        QTimer::singleShot(0, this, [this] { resizeDocks({m_bottomDock}, {m_bottomHeight}, Qt::Vertical); });
    // The flag is cleared before the refresh and the action update, so both see a normal state.
    m_restoring = false;
    m_bench->RefreshStructure(true);
    UpdateActions();
    // Either the first paint, seen through the window's own event filter, or the
    // kRestoredFillLatestMs timer leads to fillRestoredProject, whichever comes first.
    if (m_projectFillPending || m_symbolsPending) {
        // Filled after the window's first paint; a window never shown (or a
        // display that is slow to show it) gets it a moment later all the same.
        installEventFilter(this);
        QTimer::singleShot(kRestoredFillLatestMs, this, &TDesktop::fillRestoredProject);
    }
}

void TDesktop::SaveDesktop()
{
    // Two files are written: the program settings (bounds, preferences, tree sort) and the profile
    // (the session).
    PrivateProfile settings(ProgramSettingsFileName(m_folders));
    // normalGeometry stores the unmaximized rectangle even while the window is maximized, with the
    // maximized flag kept beside it.
    WriteWindowBounds(settings, QStringLiteral("Desktop"), {normalGeometry(), isMaximized()});
    SavePreferences(settings, m_bench->Preferences());
    settings.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("ProjectTreeSort"), Tool<TSymbolsTool>()->ProjectTreeSort());
    settings.Save();

    PrivateProfile profile(ProfileFileName(m_folders));
    TSessionState session;
    int active = -1;
    // Tabs that show no file are skipped, so the active index is a position among the stored
    // files. For example, tabs [untitled, a, b] with the third current give openFiles [a, b] and
    // an active index of 1.
    for (int i = 0; i < m_editors->Count(); ++i) {
        const TVornTabSheet *tab = m_editors->GetTab(i);
        if (tab->ShowsNoFile())
            continue;
        if (i == m_pages->currentIndex())
            active = static_cast<int>(session.openFiles.size());
        session.openFiles << tab->FileName();
    }
    session.activeIndex = active;
    session.recentFiles = m_recentFiles.Items();
    session.recentProjects = m_recentProjects.Items();
    session.project = m_projects.Current() ? m_projects.Current()->FileName() : QString();
    session.projectArrange = arrangementToStored(m_arrangement);
    // A bit is set for each hidden dock (1 left, 2 right); this matches how RestoreDesktop toggles
    // the docks.
    session.panelsVisible = (m_leftDock->isHidden() ? 1 : 0) + (m_rightDock->isHidden() ? 2 : 0);
    const auto *stack = m_bottomPages->findChild<QStackedWidget *>();
    session.messagesOpen = !m_bottomDock->isHidden() && stack && !stack->isHidden();
    // When the panel is collapsed, the remembered height is stored instead of the collapsed dock's
    // height.
    session.messagesHeight = session.messagesOpen ? m_bottomDock->height() : m_bottomHeight;
    session.workDir = m_explorer->Folder();
    session.filter = m_explorer->FilterIndex();
    WriteSession(profile, session);
    profile.Save();
}

} // namespace vorn

namespace vorn {

namespace {

const QString kEditorCaption = QStringLiteral("Vorn Editor");

} // namespace

void TDesktop::createMoreCommands()
{
    TActionRegistry &a = *m_actions;
    // The lambda looks up the active tab each time it is called, not once when the commands are
    // made.
    auto tab = [this] { return m_editors->GetTab(-1); };
    auto hasTab = [tab] { return tab() != nullptr; };
    auto never = [] { return false; };

    // Commands this platform has no way to do yet stay out of the menus (never shown dead).
    a.Add(cmd::FileNewForm, tr("&Formulário"), QKeySequence(), [] {}, never)->setVisible(false);
    // View.
    a.Add(cmd::ProjectFileExplorer, tr("&Explorar arquivos"), QKeySequence(Qt::SHIFT | Qt::Key_F8), // Ctrl+Alt+F8 switches consoles
          [this] {
              ShowLeftPage(0);
              m_explorer->Files()->setFocus();
          });
    a.Add(cmd::ViewPainelToogle, tr("Exibir todos os Paineis"), QKeySequence(Qt::Key_F4),
          [this] { TogglePanels(3); });
    a.Add(cmd::ViewPainelToogleRight, tr("A&lternar Painel da direita"),
          QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { TogglePanels(2); });
    a.Add(cmd::ViewShowRules, tr("Exi&bir Régua"), QKeySequence(), [this] {
        // The toggle writes the settings file at once, reapplies the preferences to all editors,
        // and updates the actions so the check mark follows.
        m_bench->Preferences().ShowRuler = !m_bench->Preferences().ShowRuler;
        PrivateProfile settings(ProgramSettingsFileName(m_folders));
        SavePreferences(settings, m_bench->Preferences());
        settings.Save();
        Tool<TEditingTool>()->ApplyPreferencesToEditors();
        m_actions->UpdateActions();
    });
    a.SetChecked(cmd::ViewShowRules, [this] { return m_bench->Preferences().ShowRuler; });
    a.Add(cmd::ExecuteSelectedFile, tr("E&xecutar arquivo selecionado..."), QKeySequence(), [this] {
        const QStringList files = m_explorer->SelectedFiles();
        if (files.isEmpty()) {
            m_bench->Prompt().ShowError(tr("Selecione um arquivo primeiramente para poder executá-lo!"));
            return;
        }
        // A program starts in the explorer's folder; other files open with their program.
        const QFileInfo file(files.first());
        if (file.isExecutable()) {
            if (!QProcess::startDetached(file.absoluteFilePath(), {}, m_explorer->Folder()))
                m_bench->Prompt().ShowError(tr("Não foi possível executar: ") + file.absoluteFilePath());
        } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
            m_bench->Prompt().ShowError(tr("Nenhum programa abre este arquivo: ") + file.absoluteFilePath());
        }
    });
    m_explorer->ToolBar()->addAction(a.Action(cmd::ExecuteSelectedFile));
    a.Add(cmd::WindowList, tr("&Listar todas..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
          [this] { ShowWindowList(); }, hasTab);

    // The project page's tool bar and the unit pop-up menu.
    const std::pair<QLatin1StringView, QStyle::StandardPixmap> pictures[] = {
        {cmd::ProjectRemoveFile, QStyle::SP_TrashIcon},
        {cmd::ProjectRebuildTagFile, QStyle::SP_BrowserReload},
        {cmd::ProjectSetAsMain, QStyle::SP_MediaPlay},
        {cmd::ExecuteSelectedFile, QStyle::SP_MediaSeekForward},
        {cmd::WindowList, QStyle::SP_FileDialogDetailedView},
        {cmd::ProjectParameters, QStyle::SP_FileDialogContentsView},
    };
    // An icon is set only where the action has none yet. Names that have no action are skipped.
    for (const auto &[n, picture] : pictures)
        if (QAction *action = a.Action(QString(n)); action && action->icon().isNull())
            action->setIcon(style()->standardIcon(picture));
    QToolBar *projectTools = m_projectPage->ToolBar();
    projectTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_explorer->ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QLatin1StringView name : {cmd::FileNewSource, cmd::ProjectAddFile, cmd::ProjectRemoveFile, cmd::ProjectRebuildTagFile,
                             cmd::ProjectSetAsMain})
        if (QAction *action = a.Action(QString(name)))
            projectTools->addAction(action);
    auto *orderButton = projectTools->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), tr("Ordem"));
    orderButton->setToolTip(tr("Ordenar por Pastas, por Grupos ou por Tipos"));
    connect(orderButton, &QAction::triggered, this, [this] {
        // Folders, then groups, then types, then folders again.
        const QLatin1StringView next = m_arrangement == TreeArrangement::ByFolder  ? cmd::ViewProjectTreeByGroups
                           : m_arrangement == TreeArrangement::ByGroup ? cmd::ViewProjectTreeByType
                                                                       : cmd::ViewProjectTreeByPath;
        // Triggering the view command is what changes the arrangement. The action is dereferenced
        // without a check, so all three commands must be registered.
        m_actions->Action(QString(next))->trigger();
    });
    connect(m_projectPage, &TProjectPage::unitMenuRequested, this, [this](const QPoint &at) {
        // The menu is built anew for each request and blocks in exec. Its title entry is disabled,
        // and it is hidden when nothing is selected.
        QMenu menu(this);
        const QStringList files = m_projectPage->SelectedFiles();
        QAction *name = menu.addAction(files.isEmpty() ? QString() : ExtractFileName(files.first()));
        name->setEnabled(false);
        name->setVisible(!files.isEmpty());
        menu.addSeparator();
        menu.addAction(tr("&Abrir"), this, &TDesktop::OpenProjectSelection);
        for (const QLatin1StringView n : {cmd::ProjectSetAsMain, cmd::FileRename, cmd::ProjectRemoveFile})
            if (QAction *action = m_actions->Action(QString(n)))
                menu.addAction(action);
        // Actions are updated before the menu shows, so their enabled states match the current
        // selection.
        m_actions->UpdateActions();
        menu.exec(at);
    });

    // The tab strip: the pop-up menu, and a middle click closes.
    QTabBar *bar = m_pages->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &pos) {
        const int index = bar->tabAt(pos);
        // A right click on an empty part of the strip shows no menu. A menu that was shown is
        // deleted later, once exec has returned.
        if (index < 0)
            return;
        QMenu *menu = CreateTabMenu(index);
        menu->exec(bar->mapToGlobal(pos));
        menu->deleteLater();
    });
    // The window's eventFilter receives the tab bar's events from now on.
    bar->installEventFilter(this);
}

QMenu *TDesktop::CreateTabMenu(int index)
{
    // The tab is activated first, so the shared commands in the menu act on it, and UpdateActions
    // reflects that tab.
    m_pages->setCurrentIndex(index);
    UpdateActions();
    TVornTabSheet *t = m_editors->GetTab(index);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TabMenu"));
    // The title is the full path, or the display name for an untitled tab.
    QAction *name = menu->addAction(t ? (t->FileName().isEmpty() ? t->DisplayName() : t->FileName()) : QString());
    name->setEnabled(false);
    menu->addSeparator();
    const QString file = t ? t->FileName() : QString();
    // The file shown in the desktop's file manager.
    if (QAction *explore = m_actions->Action(cmd::ToolsExplorerHere)) {
        menu->addAction(explore);
        // The action is shared with the menus, so this enabled state holds everywhere until the
        // next update.
        explore->setEnabled(!file.isEmpty());
    }
    // The path is captured by value, so the action still copies the right path if the tab changes
    // later.
    QAction *copyPath = menu->addAction(tr("Copiar caminho"), this, [file] { QApplication::clipboard()->setText(file); });
    copyPath->setEnabled(!file.isEmpty());
    menu->addSeparator();
    // An empty name in the list becomes a separator, and names that have no action are skipped.
    for (const QLatin1StringView n : {cmd::FileClose, cmd::FileCloseAll, cmd::FileCloseAllOtherFiles, QLatin1StringView(), cmd::FileSave, cmd::FileSaveAll, cmd::FileSaveAs, cmd::FileRenameTab, QLatin1StringView(), cmd::FileSendByMailTab, cmd::FileSendByMailAsBody, cmd::FileSendByMailAsHtmlBody, QLatin1StringView(), cmd::EditReadOnly}) {
        if (n.isEmpty())
            menu->addSeparator();
        else if (QAction *action = m_actions->Action(QString(n)))
            menu->addAction(action);
    }
    // The menu is parented to the window, and the caller decides when to delete it.
    return menu;
}

void TDesktop::ShowWindowList()
{
    if (m_editors->Count() == 0)
        return;
    std::vector<std::pair<QIcon, QString>> rows;
    for (int i = 0; i < m_editors->Count(); ++i) {
        const TVornTabSheet *t = m_editors->GetTab(i);
        // Untitled tabs show their number; named tabs show only the file name, followed by a
        // trailing space.
        const QString text = t->FileName().isEmpty() ? tr("(Sem título %1)").arg(t->Untitled())
                                                     : ExtractFileName(t->FileName()) + u' ';
        rows.emplace_back(m_pages->tabIcon(i), text);
    }
    // Rows are indexed like the tabs, with the current tab preselected. A negative row leaves the
    // tabs as they are. onListShown is passed on so tests can reach the dialog.
    const int row = ChooseRow(this, tr("Janelas"), QStringLiteral("WindowList"), rows, m_pages->currentIndex(),
                              onListShown);
    if (row >= 0)
        m_pages->setCurrentIndex(row);
}

// The active code editor's file name (its caption when untitled) and text,
// or nothing after saying why.
} // namespace vorn
