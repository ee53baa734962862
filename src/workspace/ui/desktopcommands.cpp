// The main window's file, project, view and window commands beyond the
// core ones: renaming, removing a file from the project, the window list,
// the tab menu, run parameters, printing and the panel commands.
#include "core/paths.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "project/projecttree.h"
#include "project/unit.h"
#include "workspace/desktopsettings.h"
#include "workspace/exporter.h"
#include "workspace/filerename.h"
#include "workspace/mailsend.h"
#include "workspace/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/editingtool.h"

#include "workspace/ui/printing.h"
#include "workspace/ui/projectpage.h"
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
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QThread>
#include <QEventLoop>
#include <atomic>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Adds the main window's further commands to the action registry and lays out the project page and
// explorer tool bars, the project unit pop-up menu and the tab strip's pop-up menu. Each command
// is a name, caption, shortcut, handler and optional enable predicate. Menus and tool bars later
// pick registered actions up by name and skip names that are not registered. The tab menu makes
// the clicked tab current and refreshes action states before it lists the shared file actions, so
// those act on that tab. The window list lets the user jump to any open tab by choosing a row.
const QString kEditorCaption = QStringLiteral("Vorn Editor");

} // namespace

void TDesktop::createMoreCommands()
{
    TActionRegistry &a = *m_actions;
    // Each predicate calls GetTab(-1) again whenever it runs, so it follows whichever tab is
    // active at that moment rather than one captured here.
    auto tab = [this] { return m_editors->GetTab(-1); };
    auto hasTab = [tab] { return tab() != nullptr; };
    auto hasCodeEditor = [tab] { return tab() && tab()->Editor() != nullptr; };
    auto hasProject = [this] { return m_projects.Current() != nullptr; };
    // Enable predicate that always answers no, used for the hidden new-form command.
    auto never = [] { return false; };

    // Commands this platform has no way to do yet stay out of the menus (never shown dead).
    a.Add(QStringLiteral("actFileNewForm"), tr("&Formulário"), QKeySequence(), [] {}, never)->setVisible(false);
    // View.
    a.Add(QStringLiteral("actProjectFileExplorer"), tr("&Explorar arquivos"), QKeySequence(Qt::SHIFT | Qt::Key_F8), // Ctrl+Alt+F8 switches consoles
          [this] {
              // ShowLeftPage opens the left dock first if it is hidden; then the explorer's file
              // list takes the keyboard focus.
              ShowLeftPage(0);
              m_explorer->Files()->setFocus();
          });
    // In mode 3 of TogglePanels, both docks show only when both were hidden; if either was
    // showing, both hide.
    a.Add(QStringLiteral("actViewPainelToogle"), tr("Exibir todos os Paineis"), QKeySequence(Qt::Key_F4),
          [this] { TogglePanels(3); });
    a.Add(QStringLiteral("actViewPainelToogleRight"), tr("A&lternar Painel da direita"),
          QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { TogglePanels(2); });
    a.Add(QStringLiteral("actViewShowRules"), tr("Exi&bir Régua"), QKeySequence(), [this] {
        // The flag is flipped, written to the program settings file at once and pushed to every
        // open editor. UpdateActions then refreshes the menu's check mark, which reads the same
        // preference.
        Preferences().ShowRuler = !Preferences().ShowRuler;
        PrivateProfile settings(ProgramSettingsFileName());
        SavePreferences(settings, Preferences());
        settings.Save();
        Tool<TEditingTool>()->ApplyPreferencesToEditors();
        m_actions->UpdateActions();
    });
    a.SetChecked(QStringLiteral("actViewShowRules"), [] { return Preferences().ShowRuler; });
    a.Add(QStringLiteral("actExecuteSelectedFile"), tr("E&xecutar arquivo selecionado..."), QKeySequence(), [this] {
        const QStringList files = m_explorer->SelectedFiles();
        if (files.isEmpty()) {
            UserPrompt().ShowError(tr("Selecione um arquivo primeiramente para poder executá-lo!"));
            return;
        }
        // A program starts in the explorer's folder; other files open with their program.
        const QFileInfo file(files.first());
        // Only the first selected file is used. An executable runs detached with the explorer's
        // folder as its working directory; anything else goes to the desktop's default handler,
        // and either failure is reported with the full path.
        if (file.isExecutable()) {
            if (!QProcess::startDetached(file.absoluteFilePath(), {}, m_explorer->Folder()))
                UserPrompt().ShowError(tr("Não foi possível executar: ") + file.absoluteFilePath());
        } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
            UserPrompt().ShowError(tr("Nenhum programa abre este arquivo: ") + file.absoluteFilePath());
        }
    });
    // The same registered action also sits on the explorer's tool bar, sharing its enabled state
    // and icon.
    m_explorer->ToolBar()->addAction(a.Action(QStringLiteral("actExecuteSelectedFile")));
    a.Add(QStringLiteral("actWindowList"), tr("&Listar todas..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
          [this] { ShowWindowList(); }, hasTab);

    // The project page's tool bar and the unit pop-up menu.
    const std::pair<const char *, QStyle::StandardPixmap> pictures[] = {
        {"actProjectRemoveFile", QStyle::SP_TrashIcon},
        {"actProjectRebuildTagFile", QStyle::SP_BrowserReload},
        {"actProjectSetAsMain", QStyle::SP_MediaPlay},
        {"actExecuteSelectedFile", QStyle::SP_MediaSeekForward},
        {"actWindowList", QStyle::SP_FileDialogDetailedView},
        {"actProjectParameters", QStyle::SP_FileDialogContentsView},
    };
    // An icon is set only on a registered action that has none yet, so an icon given elsewhere is
    // kept.
    for (const auto &[n, picture] : pictures)
        if (QAction *action = a.Action(QString::fromLatin1(n)); action && action->icon().isNull())
            action->setIcon(style()->standardIcon(picture));
    QToolBar *projectTools = m_projectPage->ToolBar();
    projectTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_explorer->ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Names not in the registry are skipped, so the tool bar holds only commands that exist.
    for (const char *name : {"actFileNewSource", "actProjectAddFile", "actProjectRemoveFile", "actProjectRebuildTagFile",
                             "actProjectSetAsMain"})
        if (QAction *action = a.Action(QString::fromLatin1(name)))
            projectTools->addAction(action);
    auto *orderButton = projectTools->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), tr("Ordem"));
    orderButton->setToolTip(tr("Ordenar por Pastas, por Grupos ou por Tipos"));
    connect(orderButton, &QAction::triggered, this, [this] {
        // Folders, then groups, then types, then folders again.
        const char *next = m_arrangement == TreeArrangement::ByFolder  ? "actViewProjectTreeByGroups"
                           : m_arrangement == TreeArrangement::ByGroup ? "actViewProjectTreeByType"
                                                                       : "actViewProjectTreeByPath";
        // For example, from ByGroup the type arrangement is triggered; any arrangement other than
        // ByFolder or ByGroup goes back to the path one.
        m_actions->Action(QString::fromLatin1(next))->trigger();
    });
    connect(m_projectPage, &TProjectPage::unitMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        const QStringList files = m_projectPage->SelectedFiles();
        // The first entry is a disabled title with the first selected file's name, hidden when
        // nothing is selected.
        QAction *name = menu.addAction(files.isEmpty() ? QString() : ExtractFileName(files.first()));
        name->setEnabled(false);
        name->setVisible(!files.isEmpty());
        menu.addSeparator();
        menu.addAction(tr("&Abrir"), this, &TDesktop::OpenProjectSelection);
        for (const char *n : {"actProjectSetAsMain", "actFileRename", "actProjectRemoveFile"})
            if (QAction *action = m_actions->Action(QString::fromLatin1(n)))
                menu.addAction(action);
        // States are refreshed before the menu opens so the shared actions match the current
        // selection.
        m_actions->UpdateActions();
        menu.exec(at);
    });

    // The tab strip: the pop-up menu, and a middle click closes.
    QTabBar *bar = m_pages->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &pos) {
        const int index = bar->tabAt(pos);
        // A right click past the last tab gives no menu.
        if (index < 0)
            return;
        QMenu *menu = CreateTabMenu(index);
        menu->exec(bar->mapToGlobal(pos));
        // CreateTabMenu allocates the menu on the heap; exec blocks until it closes, and
        // deleteLater frees it afterwards.
        menu->deleteLater();
    });
    // Lets eventFilter see the tab bar's mouse releases, where a middle click closes a tab.
    bar->installEventFilter(this);
}

QMenu *TDesktop::CreateTabMenu(int index)
{
    // The clicked tab becomes current and actions are refreshed first, because the listed close,
    // save, mail and read-only actions work on the current tab.
    m_pages->setCurrentIndex(index);
    UpdateActions();
    TVornTabSheet *t = m_editors->GetTab(index);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TabMenu"));
    // The title is the file's path, or the tab's display name when it has no file.
    QAction *name = menu->addAction(t ? (t->FileName().isEmpty() ? t->DisplayName() : t->FileName()) : QString());
    name->setEnabled(false);
    menu->addSeparator();
    const QString file = t ? t->FileName() : QString();
    // The file shown in the desktop's file manager.
    if (QAction *explore = m_actions->Action(QStringLiteral("actToolsExplorerHere"))) {
        menu->addAction(explore);
        explore->setEnabled(!file.isEmpty());
    }
    // The path is captured by value when the menu is built; both this entry and the explorer entry
    // are disabled for an untitled tab.
    QAction *copyPath = menu->addAction(tr("Copiar caminho"), this, [file] { QApplication::clipboard()->setText(file); });
    copyPath->setEnabled(!file.isEmpty());
    menu->addSeparator();
    for (const char *n : {"actFileClose", "actFileCloseAll", "actFileCloseAllOtherFiles", "", "actFileSave",
                          "actFileSaveAll", "actFileSaveAs", "actFileRenameTab", "", "actFileSendByMailTab",
                          "actFileSendByMailAsBody", "actFileSendByMailAsHtmlBody", "", "actEditReadOnly"}) {
        // An empty name stands for a separator; unregistered names are skipped.
        if (!*n)
            menu->addSeparator();
        else if (QAction *action = m_actions->Action(QString::fromLatin1(n)))
            menu->addAction(action);
    }
    // The menu is parented to the window, but the caller is expected to delete it after use.
    return menu;
}

void TDesktop::ShowWindowList()
{
    if (m_editors->Count() == 0)
        return;
    // There is one row per tab in tab order, so a chosen row number is also a tab index.
    std::vector<std::pair<QIcon, QString>> rows;
    for (int i = 0; i < m_editors->Count(); ++i) {
        const TVornTabSheet *t = m_editors->GetTab(i);
        // Untitled tabs show their Untitled() number, so 2 gives "(Sem título 2)"; named ones show
        // only the file name.
        const QString text = t->FileName().isEmpty() ? tr("(Sem título %1)").arg(t->Untitled())
                                                     : ExtractFileName(t->FileName()) + u' ';
        rows.emplace_back(m_pages->tabIcon(i), text);
    }
    // The current tab's row is preselected; a negative result leaves the current tab as it is.
    const int row = ChooseRow(this, tr("Janelas"), QStringLiteral("WindowList"), rows, m_pages->currentIndex(),
                              onListShown);
    if (row >= 0)
        m_pages->setCurrentIndex(row);
}

// The active code editor's file name (its caption when untitled) and text,
// or nothing after saying why.
} // namespace vorn
