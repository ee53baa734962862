// The window's side of the workbench door.

#include "workspace/ui/mainwindow.h"

#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "textutils/apilists.h"
#include "textutils/ui/masterkeywords.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"
#include "workspace/updatecheck.h"
#include "help/startpage.h"

#include <QEvent>
#include <algorithm>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

namespace vorn {

// The host holds only a reference to the window, so it must not outlive the TDesktop it was made
// with: every forwarding method below reaches through m_window.
TWorkbenchHost::TWorkbenchHost(TDesktop &window) : m_window(window) {}

// Destroying the host destroys every tool held in m_tools.
TWorkbenchHost::~TWorkbenchHost() = default;

QWidget *TWorkbenchHost::Window() { return &m_window; }

TActionRegistry &TWorkbenchHost::Actions() { return m_window.Actions(); }

// Reads the window's private recent list directly, which the friend declaration in TDesktop
// allows.
QStringList TWorkbenchHost::RecentProjects() const { return m_window.m_recentProjects.Items(); }

// The prompt, the preferences and the compiler list are the program-wide instances that these free
// functions return, not members of the window.
IUserPrompt &TWorkbenchHost::Prompt() { return UserPrompt(); }

TVornPreferences &TWorkbenchHost::Preferences() { return vorn::Preferences(); }

TCompilerList &TWorkbenchHost::Compilers() { return CompilerList(); }

// Both lists are program-wide: the API entries are filed under the name prg.txt, and the function
// names go to the reference list.
void TWorkbenchHost::PublishReference(const std::vector<TTagItem> &apiEntries, const QStringList &functionNames)
{
    AddToApiLists(QStringLiteral("prg.txt"), apiEntries);
    SetReferenceFunctions(functionNames);
}

std::pair<QString, QString> TWorkbenchHost::NewerVersion() const
{
    // Reuses what the start page computes, passing an empty string and an empty list for the other
    // inputs, and keeps only the version and release fields.
    const TStartPageInputs inputs = StartPageInputs(Folders(), QString(), {});
    return {inputs.newVersion, inputs.newRelease};
}

// Dereferences the panel without a check, so no tool may call this before the window has made its
// panels.
TStructurePanel &TWorkbenchHost::Structure() { return *m_window.m_structure; }

void TWorkbenchHost::UpdateActions() { m_window.UpdateActions(); }

// Tools are initialised in the order they were added. A tool can already find later tools through
// findTool during its own Initialise, but those tools have not been initialised yet.
void TWorkbenchHost::InitialiseTools()
{
    for (const auto &tool : m_tools)
        tool->Initialise(*this);
}


const TProgramFolders &TWorkbenchHost::Folders() const { return m_window.Folders(); }

QString TWorkbenchHost::ToolsFolder() const
{
    // The explorer's folder while it is the left panel's page, else the project's root.
    if (m_window.m_leftPages->currentWidget() == m_window.m_explorer || !m_window.m_projects.Current())
        return m_window.m_explorer->Folder();
    // Reached only when a project is open and the left panel shows a page other than the explorer.
    return m_window.m_projects.Current()->Root();
}

QString TWorkbenchHost::CurrentProjectFile() const
{
    const TProject *project = m_window.m_projects.Current();
    // Empty when no project is open.
    return project ? project->FileName() : QString();
}

// Searches all of the window's descendants by object name. A name that no menu carries gives null,
// and the first match wins if two menus share a name.
QMenu *TWorkbenchHost::Menu(const QString &name) { return m_window.findChild<QMenu *>(name); }

void TWorkbenchHost::AddTabFactory(std::unique_ptr<ITabFactory> factory) { m_window.m_editors->AddTabFactory(std::move(factory)); }

void TWorkbenchHost::AddSidePage(TSide side, QWidget *page, const QString &caption, bool shown)
{
    // Any side other than Left or Right goes to the bottom pages.
    QTabWidget *pages = side == TSide::Left ? m_window.m_leftPages : side == TSide::Right ? m_window.m_rightPages : m_window.m_bottomPages;
    const int index = pages->addTab(page, caption);
    // The tab is always added, even when it is not to be shown; it is only hidden, so ShowSidePage
    // can bring it back later.
    pages->setTabVisible(index, shown);
}

namespace {

// Keeps the status bar shown while one of its widgets is.
class TStatusBarFollower : public QObject
{
public:
    // The object name is how AddStatusWidget finds the bar's single follower again, because the
    // class has no meta-object of its own for qobject_cast.
    explicit TStatusBarFollower(QStatusBar *bar) : QObject(bar), m_bar(bar) { setObjectName(QStringLiteral("StatusBarFollower")); }
    // The bar stays visible while at least one tagged widget counts as shown. For example, a
    // widget that holds two hidden labels counts as hidden, even though the widget itself is not
    // hidden.
    void Follow()
    {
        // A widget that holds others shows when one of them does.
        const auto shown = [](QWidget *w) {
            if (w->isHidden())
                return false;
            const QList<QWidget *> inner = w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            return inner.isEmpty() || std::any_of(inner.begin(), inner.end(), [](QWidget *c) { return !c->isHidden(); });
        };
        bool any = false;
        // findChildren searches recursively, so only the widgets that AddStatusWidget tagged are
        // counted, however deep they sit.
        for (QWidget *w : m_bar->findChildren<QWidget *>())
            if (w->property("vornStatusWidget").toBool() && shown(w))
                any = true;
        m_bar->setVisible(any);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // These events come when a watched widget is explicitly shown or hidden, so the bar is
        // recounted each time. The event itself is passed on unchanged.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            Follow();
        return QObject::eventFilter(watched, event);
    }

private:
    QStatusBar *m_bar;
};

} // namespace

void TWorkbenchHost::AddStatusWidget(QWidget *widget)
{
    // QMainWindow::statusBar creates the bar on its first call.
    QStatusBar *bar = m_window.statusBar();
    // No meta-object of its own: found by its name.
    auto *follower = dynamic_cast<TStatusBarFollower *>(bar->findChild<QObject *>(QStringLiteral("StatusBarFollower"), Qt::FindDirectChildrenOnly));
    // One follower is made per bar and is parented to it, so it lives as long as the bar does.
    if (!follower)
        follower = new TStatusBarFollower(bar);
    widget->setProperty("vornStatusWidget", true);
    bar->addPermanentWidget(widget);
    // The widget's own children show and hide what it holds.
    widget->installEventFilter(follower);
    // Only children that exist at this moment are watched; children added later do not notify the
    // follower.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(follower);
    follower->Follow();
}

namespace {

// The side panel holding `page`, and the page's index there.
std::pair<QTabWidget *, int> sidePageOf(QWidget *page, std::initializer_list<QTabWidget *> panels)
{
    // The panels are searched in the order given, and the first one holding the page wins.
    for (QTabWidget *pages : panels)
        if (const int index = pages->indexOf(page); index >= 0)
            return {pages, index};
    return {nullptr, -1};
}

} // namespace

void TWorkbenchHost::ShowSidePage(QWidget *page, bool activate)
{
    const auto [pages, index] = sidePageOf(page, {m_window.m_leftPages, m_window.m_rightPages, m_window.m_bottomPages});
    // A page that no panel holds is ignored.
    if (!pages)
        return;
    if (!pages->isTabVisible(index)) {
        pages->setTabVisible(index, true);
        // The bar's scroll buttons do not hear of a tab shown again: a
        // narrow panel could not scroll to it.
        pages->setUsesScrollButtons(false);
        pages->setUsesScrollButtons(true);
    }
    if (!activate)
        return;
    // The left and right pages go through ShowLeftPage or ShowRightPage, which also open their
    // dock if it is hidden.
    if (pages == m_window.m_leftPages)
        m_window.ShowLeftPage(index);
    else if (pages == m_window.m_rightPages)
        m_window.ShowRightPage(index);
    else {
        // The page is made current before the panel opens, so ShowBottomPanel gives the focus to
        // this page.
        pages->setCurrentIndex(index);
        m_window.ShowBottomPanel(true);
    }
}

void TWorkbenchHost::HideSidePage(QWidget *page)
{
    const auto [pages, index] = sidePageOf(page, {m_window.m_leftPages, m_window.m_rightPages, m_window.m_bottomPages});
    // A page that is in no panel, or that is already hidden, is left alone.
    if (!pages || !pages->isTabVisible(index))
        return;
    // The page in front goes: the nearest one before it that is shown takes its place.
    if (pages->currentIndex() == index)
        for (int before = index - 1; before >= 0; --before)
            if (pages->isTabVisible(before)) {
                pages->setCurrentIndex(before);
                break;
            }
    pages->setTabVisible(index, false);
}

void TWorkbenchHost::RefreshStructure(bool changed)
{
    // Does nothing when no symbols tool was added.
    if (TSymbolsTool *symbols = Tool<TSymbolsTool>())
        symbols->RefreshStructure(changed);
}

ITabContent *TWorkbenchHost::ActiveContent() const
{
    // GetTab(-1) gives the active tab, or null when there is none.
    const TVornTabSheet *tab = m_window.m_editors->GetTab(-1);
    return tab ? tab->Content() : nullptr;
}

QString TWorkbenchHost::ActiveFileName() const
{
    const TVornTabSheet *tab = m_window.m_editors->GetTab(-1);
    return tab ? tab->FileName() : QString();
}

QsciScintilla *TWorkbenchHost::ActiveCodeEditor() const
{
    const TFormEditor *editor = m_window.ActiveEditor();
    return editor ? editor->Texto() : nullptr;
}

std::pair<QWidget *, QsciScintilla *> TWorkbenchHost::MakeCodeEditor(QWidget *parent)
{
    // The editor is parented to `parent`. The caller gets both the editor widget and its text
    // control.
    auto *editor = new TFormEditor(parent);
    editor->ApplyPreferences(Preferences());
    return {editor, editor->Texto()};
}

QString TWorkbenchHost::ActiveTabName() const
{
    const TVornTabSheet *tab = m_window.m_editors->GetTab(-1);
    return tab ? tab->DisplayName() : QString();
}

bool TWorkbenchHost::OpenFile(const QString &fileName, const QString &kind)
{
    // True only when a tab resulted from the call; the file is opened with the third argument set
    // to true.
    return m_window.m_editors->OpenFile(fileName, kind, true) != nullptr;
}

namespace {

// The tab that shows a document (none: not open in a tab).
TVornTabSheet *tabOf(const TEditorPages &pages, const IDocument &document)
{
    // A linear search that matches tabs by document pointer.
    for (int i = 0; i < pages.Count(); ++i)
        if (TVornTabSheet *tab = pages.GetTab(i); tab && tab->Document() == &document)
            return tab;
    return nullptr;
}

} // namespace

std::vector<IDocument *> TWorkbenchHost::Documents() const
{
    std::vector<IDocument *> documents;
    const TEditorPages &pages = *m_window.Editors();
    // Documents come in tab order, and tabs without a document are skipped.
    for (int i = 0; i < pages.Count(); ++i)
        if (TVornTabSheet *tab = pages.GetTab(i); tab && tab->Document())
            documents.push_back(tab->Document());
    return documents;
}

IDocument *TWorkbenchHost::FindDocument(const QString &fileName) const
{
    // A negative index means the file is not open in any tab.
    const int index = m_window.Editors()->FindTabByFileName(fileName);
    TVornTabSheet *tab = index >= 0 ? m_window.Editors()->GetTab(index) : nullptr;
    return tab ? tab->Document() : nullptr;
}

std::vector<QsciScintilla *> TWorkbenchHost::Views(const IDocument &document) const
{
    std::vector<QsciScintilla *> views;
    if (const TVornTabSheet *tab = tabOf(*m_window.Editors(), document))
        for (TFormEditor *view : tab->Views())
            views.push_back(view->Texto());
    return views;
}

QsciScintilla *TWorkbenchHost::SplitView(IDocument &document, bool on)
{
    TVornTabSheet *tab = tabOf(*m_window.Editors(), document);
    // Returns a view only when the split was turned on and SetSplit succeeded. Turning the split
    // off always returns null, even when it worked.
    if (!tab || !tab->SetSplit(on) || !on)
        return nullptr;
    const std::vector<TFormEditor *> views = tab->Views();
    // The last view is taken to be the split-off one, and it needs at least two views to exist.
    return views.size() > 1 ? views.back()->Texto() : nullptr;
}

TEditorPages *TWorkbenchHost::Editors() const { return m_window.Editors(); }
TFormEditor *TWorkbenchHost::ActiveEditor() const { return m_window.ActiveEditor(); }
QTabWidget *TWorkbenchHost::Pages() const { return m_window.Pages(); }
TProjectList &TWorkbenchHost::Projects() { return m_window.Projects(); }
TMessageListModel *TWorkbenchHost::Messages() const { return m_window.Messages(); }
bool TWorkbenchHost::OpenProjectFile(const QString &fileName) { return m_window.OpenProjectFile(fileName); }
void TWorkbenchHost::CloseCurrentProject() { m_window.CloseCurrentProject(); }
void TWorkbenchHost::RefreshProjectTree() { m_window.RefreshProjectTree(); }
QAction *TWorkbenchHost::RecentProjectAction(int index) const { return m_window.RecentProjectAction(index); }
void TWorkbenchHost::ApplyKeyScheme() { m_window.ApplyKeyScheme(); }
QString TWorkbenchHost::WorkingFolder() const { return m_window.WorkingFolder(); }
bool TWorkbenchHost::Building() const { return m_window.isBuilding(); }
bool TWorkbenchHost::Restoring() const { return m_window.Restoring(); }
TExplorerPage *TWorkbenchHost::Explorer() const { return m_window.Explorer(); }
TProjectPage *TWorkbenchHost::ProjectPage() const { return m_window.ProjectPage(); }
QTabWidget *TWorkbenchHost::LeftPages() const { return m_window.LeftPages(); }
QTabWidget *TWorkbenchHost::BottomPages() const { return m_window.BottomPages(); }
QDockWidget *TWorkbenchHost::LeftPanel() const { return m_window.LeftPanel(); }
void TWorkbenchHost::ShowProjectPage() { m_window.ShowProjectPage(); }
void TWorkbenchHost::ShowBottomPanel(bool open) { m_window.ShowBottomPanel(open); }
// A copy of the test hook, which is empty when none is set.
std::function<void(QDialog &)> TWorkbenchHost::DialogHook() const { return m_window.onListShown; }

IWorkbenchTool *TWorkbenchHost::findTool(const std::function<bool(IWorkbenchTool *)> &match) const
{
    // Returns the first tool that matches, in the order the tools were added.
    for (const auto &tool : m_tools)
        if (match(tool.get()))
            return tool.get();
    return nullptr;
}

} // namespace vorn
