// The side and bottom panels of the main window: which pages show when,
// hiding and showing the panels, and opening files from the explorer and
// from the project tree.
#include "core/paths.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "project/projecttree.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/mainwindow.h"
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

namespace vorn {

// Controls the main window's left, right and bottom docks and opens files chosen in the explorer
// or the project tree, or dropped on the window. The bottom tab widget carries an extra last tab
// that acts as a collapse button. ShowBottomPanel(false) hides the page stack and caps the dock at
// the tab row's height, remembering the open height in m_bottomHeight, and ShowBottomPanel(true)
// restores it. TogglePanels flips docks by mode and keeps the show-all caption in step. Opening
// many files asks first, sets m_bulk during the loop and refreshes the structure once after it.
void TDesktop::createPanelConnections()
{
    connect(m_explorer, &TExplorerPage::openRequested, this, &TDesktop::OpenSelectedFiles);
    connect(m_projectPage, &TProjectPage::openRequested, this, &TDesktop::OpenProjectSelection);
    connect(m_projectPage, &TProjectPage::selectionChanged, this, [this] { m_actions->UpdateActions(); });
    setAcceptDrops(true);
    // The bottom panel: a click on a page opens it, "Close Tabs" leaves only the tab row.
    m_bottomPages->addTab(new QWidget(m_bottomPages), tr("Recolher"));
    // The collapse tab stays hidden while the panel is collapsed; ShowBottomPanel(true) shows it
    // again.
    m_bottomPages->setTabVisible(m_bottomPages->count() - 1, false);
    connect(m_bottomPages, &QTabWidget::tabBarClicked, this,
            [this](int index) { ShowBottomPanel(index != m_bottomPages->count() - 1); });
}

void TDesktop::ShowLeftPage(int index)
{
    if (m_leftDock->isHidden())
        TogglePanels(1);
    // An out-of-range index still opens the dock but changes no page; a hidden tab is made visible
    // before it is selected.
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
    m_leftPages->setTabVisible(1, true);
    ShowLeftPage(1);
    // Focus goes to the quick search only when it is visible.
    if (m_projectPage->QuickSearch()->isVisible())
        m_projectPage->QuickSearch()->setFocus();
}

void TDesktop::HideProjectPage()
{
    ShowLeftPage(0);
    // Switching to page 0 first means the tab being hidden is not the current one.
    m_leftPages->setTabVisible(1, false);
}

void TDesktop::TogglePanels(int mode)
{
    const bool left = !m_leftDock->isHidden();
    const bool right = !m_rightDock->isHidden();
    switch (mode) {
    case 3:
        // Mode 3: if both docks were hidden both show, otherwise both hide. Mode 1 flips the left
        // dock and 2 the right; -1 changes nothing and only refreshes the caption below.
        m_leftDock->setVisible(!left && !right);
        m_rightDock->setVisible(!left && !right);
        break;
    case 1: m_leftDock->setVisible(!left); break;
    case 2: m_rightDock->setVisible(!right); break;
    default: break;
    }
    // When no widget has focus after a change, the active tab takes it; mode -1 skips this step.
    if (mode != -1 && !QApplication::focusWidget())
        if (TVornTabSheet *tab = m_editors->GetTab(-1))
            tab->setFocus();
    const bool any = !m_leftDock->isHidden() || !m_rightDock->isHidden();
    if (QAction *all = m_actions->Action(QStringLiteral("actViewPainelToogle")))
        all->setText(any ? tr("Ocultar todos os Painéis") : tr("Exibir todos os Painéis"));
}

void TDesktop::ShowBottomPanel(bool open)
{
    auto *stack = m_bottomPages->findChild<QStackedWidget *>();
    const int closeTab = m_bottomPages->count() - 1;
    if (open) {
        // The panel counts as closed when the dock is hidden or its page stack is.
        const bool wasClosed = m_bottomDock->isHidden() || (stack && stack->isHidden());
        m_bottomDock->show();
        m_bottomDock->setMaximumHeight(QWIDGETSIZE_MAX);
        if (stack)
            stack->show();
        m_bottomPages->setTabVisible(closeTab, true);
        // Opening never leaves the collapse tab current; page 0 is chosen instead.
        if (m_bottomPages->currentIndex() == closeTab)
            m_bottomPages->setCurrentIndex(0);
        // The remembered height is applied only when reopening, so an open panel keeps any height
        // the user gives it.
        if (wasClosed)
            resizeDocks({m_bottomDock}, {m_bottomHeight}, Qt::Vertical);
        if (QWidget *page = m_bottomPages->currentWidget(); page && isVisible())
            page->setFocus();
        return;
    }
    if (stack && !stack->isHidden()) {
        // The height is remembered only when the dock is taller than two tab rows, so an already
        // collapsed dock does not overwrite it.
        if (!m_bottomDock->isHidden() && m_bottomDock->height() > m_bottomPages->tabBar()->height() * 2)
            m_bottomHeight = m_bottomDock->height();
        stack->hide();
    }
    m_bottomDock->show();
    m_bottomPages->setTabVisible(closeTab, false);
    // Only the tab row stays: its height plus the dock's title.
    const int title = m_bottomDock->titleBarWidget() ? m_bottomDock->titleBarWidget()->sizeHint().height()
                                                     : m_bottomDock->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The cap is the tab row's height plus the title's and 6 pixels; opening lifts it back to
    // QWIDGETSIZE_MAX.
    m_bottomDock->setMaximumHeight(m_bottomPages->tabBar()->sizeHint().height() + title + 6);
}

bool TDesktop::confirmManyFiles(int count)
{
    // Up to 9 files open without asking; from 10 on the user must answer Yes, and No is the
    // default.
    if (count <= 9)
        return true;
    return UserPrompt().Message(tr("Abrir muitos arquivos, pode consumir memória em excesso. Tem certeza que deseja abrir "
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
    // m_bulk is true only while the files open, and the structure is refreshed once afterwards.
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
    // A single file opens without asking and keeps the tree's selection.
    if (files.size() > 1 && !confirmManyFiles(int(files.size())))
        return;
    const QString root = m_projects.Current() ? m_projects.Current()->Root() : QString();
    m_bulk = files.size() > 1;
    for (const QString &file : files)
        m_editors->OpenFile(root.isEmpty() || QFileInfo(file).isAbsolute() ? file : QDir(root).filePath(file), QString(),
                            true);
    if (files.size() > 1)
        m_projectView->clearSelection();
    if (m_bulk) {
        m_bulk = false;
        m_bench->RefreshStructure(true);
    }
}

void TDesktop::OpenDroppedFiles(const QList<QUrl> &urls)
{
    // Only local files are opened; other URLs are ignored.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            m_editors->OpenFile(url.toLocalFile(), QString(), true);
}

void TDesktop::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted.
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
