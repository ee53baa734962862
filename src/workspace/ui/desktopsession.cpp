// The session of the main window: restored at start, written back at close.
#include "core/paths.h"
#include "workspace/preferences.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace vorn {

namespace {

// Saves and restores the main window's session through two profiles. The program settings file
// holds window bounds, preferences and the symbols tool's sort. The profile file holds open files,
// recent lists, the project, panel states, the explorer folder and filter, and each file's view
// state. RestoreDesktop opens the project, the saved files and then the command-line names, sets
// the panels and the bottom panel, and only after clearing m_restoring refreshes structure and
// actions. SaveDesktop writes the same fields back, and the two helpers map the tree arrangement
// to and from its stored number.
int arrangementToStored(TreeArrangement a)
{
    switch (a) {
    case TreeArrangement::ByFolder: return 0;
    case TreeArrangement::ByKind: return 1;
    case TreeArrangement::ByGroup: return 2;
    case TreeArrangement::ByExtension: return 3;
    }
    return 0;
}

// This is the inverse of arrangementToStored; any number other than 1, 2 or 3 gives ByFolder.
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
    // Untitled tabs, tabs without a code editor and names rejected by IsStorableName keep no view
    // state.
    if (!tab || !tab->Editor() || tab->FileName().isEmpty() || !IsStorableName(tab->FileName()))
        return;
    QsciScintilla *sci = tab->Editor()->Texto();
    TEditorViewState state;
    // Scroll offset, top line and bookmark positions are stored one-based; restoreTabState
    // subtracts one and clamps at 0.
    state.leftColumn = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETXOFFSET)) + 1;
    state.topLine = sci->firstVisibleLine() + 1;
    state.caretColumn = tab->Editor()->CaretColumn();
    state.caretLine = tab->Editor()->CaretLine();
    state.oem = tab->Editor()->OemMode();
    if (Preferences().SaveBookmark)
        for (int n = 0; n < 10; ++n)
            if (const int line = tab->Editor()->BookmarkLine(n); line >= 0)
                state.bookmarks.push_back({n, tab->Editor()->BookmarkColumn(n) + 1, line + 1});
    PrivateProfile profile(ProfileFileName());
    // The entry is keyed by the file's full name in the view-states section, so a later save of
    // the same file replaces it.
    profile.WriteString(ViewStatesSection(), tab->FileName(), state.ToText());
    profile.Save();
}

void TDesktop::restoreTabState(TVornTabSheet *tab)
{
    if (!tab || !tab->Editor() || tab->FileName().isEmpty())
        return;
    const PrivateProfile profile(ProfileFileName());
    const QString text = profile.ReadString(ViewStatesSection(), tab->FileName());
    // A file with no stored entry keeps its editor as it opened.
    if (text.isEmpty())
        return;
    const TEditorViewState state = TEditorViewState::FromText(text);
    TFormEditor *editor = tab->Editor();
    editor->SetOemMode(state.oem);
    if (Preferences().SaveBookmark)
        for (const TEditorViewState::Bookmark &b : state.bookmarks)
            editor->SetBookmark(b.number, b.line - 1, std::max(0, b.column - 1));
    // Caret and scroll are restored only if the saved caret line still exists in the text; the
    // character mode and bookmarks are applied either way.
    if (state.caretLine < editor->Texto()->lines()) {
        editor->GotoPosition(state.caretColumn, state.caretLine);
        editor->Texto()->setFirstVisibleLine(std::max(0, state.topLine - 1));
        editor->Texto()->SendScintilla(QsciScintilla::SCI_SETXOFFSET, std::max(0, state.leftColumn - 1));
    }
}

void TDesktop::RestoreDesktop(const QStringList &parameters)
{
    // m_restoring stays true until every file and panel is back in place.
    m_restoring = true;
    const PrivateProfile settings(ProgramSettingsFileName());
    const TWindowBounds bounds = ReadWindowBounds(settings, QStringLiteral("Desktop"));
    // A saved rectangle is clamped to the screens' available areas; a null one leaves the window's
    // geometry alone.
    if (!bounds.rect.isNull()) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        setGeometry(ClampToScreens(bounds.rect, screens));
    }
    if (bounds.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    LoadPreferences(settings, Preferences());
    Tool<TEditingTool>()->ApplyPreferencesToEditors();
    // A stored sort of 1, or no entry, gives 1; every other value gives 0.
    Tool<TSymbolsTool>()->SetProjectTreeSort(settings.ReadInteger(QStringLiteral("Desktop"), QStringLiteral("ProjectTreeSort"), 1) == 1 ? 1 : 0);

    const PrivateProfile profile(ProfileFileName());
    const TSessionState session = ReadSession(profile);
    m_recentFiles.SetItems(session.recentFiles);
    m_recentProjects.SetItems(session.recentProjects);
    m_arrangement = storedToArrangement(session.projectArrange);
    if (session.filter >= 0)
        m_explorer->SetFilterIndex(session.filter);
    // The saved project is reopened only if its file still exists.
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
        if (ExtractFileExt(p).compare(QLatin1String(".vorn"), Qt::CaseInsensitive) == 0) {
            OpenProjectFile(p);
            continue;
        }
        // Records whether any parameter opened a file; if one did, it wins over the saved active
        // tab.
        openedParameter = m_editors->OpenFile(p, QString(), false) != nullptr || openedParameter;
    }
    if (!openedParameter && session.activeIndex >= 0 && session.activeIndex < m_editors->Count())
        m_pages->setCurrentIndex(session.activeIndex);
    // Side panels as they were; the explorer where it was.
    if (session.panelsVisible & 1)
        TogglePanels(1);
    // SaveDesktop sets bit 1 when the left dock was hidden and bit 2 for the right one; each set
    // bit toggles that dock once here.
    if (session.panelsVisible & 2)
        TogglePanels(2);
    // Mode -1 moves no dock and only brings the show-all caption in line with the docks.
    TogglePanels(-1);
    if (!session.workDir.trimmed().isEmpty())
        m_explorer->SetFolder(session.workDir);
    // The messages panel as the user left it, at the height the user gave it.
    m_bottomHeight = session.messagesHeight;
    // The saved height goes into m_bottomHeight before the panel is opened or collapsed.
    ShowBottomPanel(session.messagesOpen);
    if (session.messagesOpen)
        QTimer::singleShot(0, this, [this] { resizeDocks({m_bottomDock}, {m_bottomHeight}, Qt::Vertical); });
    m_restoring = false;
    m_bench->RefreshStructure(true);
    UpdateActions();
}

void TDesktop::SaveDesktop()
{
    PrivateProfile settings(ProgramSettingsFileName());
    // normalGeometry is the unmaximized rectangle, stored together with the maximized flag.
    WriteWindowBounds(settings, QStringLiteral("Desktop"), {normalGeometry(), isMaximized()});
    SavePreferences(settings, Preferences());
    settings.WriteInteger(QStringLiteral("Desktop"), QStringLiteral("ProjectTreeSort"), Tool<TSymbolsTool>()->ProjectTreeSort());
    settings.Save();

    PrivateProfile profile(ProfileFileName());
    TSessionState session;
    int active = -1;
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
    // Bits are set for hidden docks: 1 for the left, 2 for the right.
    session.panelsVisible = (m_leftDock->isHidden() ? 1 : 0) + (m_rightDock->isHidden() ? 2 : 0);
    const auto *stack = m_bottomPages->findChild<QStackedWidget *>();
    session.messagesOpen = !m_bottomDock->isHidden() && stack && !stack->isHidden();
    // While the panel is open its live height is stored; while collapsed, the remembered one.
    session.messagesHeight = session.messagesOpen ? m_bottomDock->height() : m_bottomHeight;
    session.workDir = m_explorer->Folder();
    session.filter = m_explorer->FilterIndex();
    WriteSession(profile, session);
    profile.Save();
}

} // namespace vorn
