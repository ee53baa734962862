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

const QString kEditorCaption = QStringLiteral("Vorn Editor");

// A list to choose one row from, OK and Cancel; the chosen row or -1.
int chooseRow(QWidget *parent, const QString &title, const QString &objectName,
              const std::vector<std::pair<QIcon, QString>> &rows, int selected,
              const std::function<void(QDialog &)> &shown)
{
    QDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("List"));
    for (const auto &[icon, text] : rows)
        new QListWidgetItem(icon, text, list);
    list->setCurrentRow(selected);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(420, 320);
    if (shown)
        QMetaObject::invokeMethod(&dialog, [&] { shown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

} // namespace

void TDesktop::createMoreCommands()
{
    TActionRegistry &a = *m_actions;
    auto tab = [this] { return m_editors->GetTab(-1); };
    auto hasTab = [tab] { return tab() != nullptr; };
    auto hasCodeEditor = [tab] { return tab() && tab()->Editor() != nullptr; };
    auto hasProject = [this] { return m_projects.Current() != nullptr; };
    auto never = [] { return false; };

    // Commands this platform has no way to do yet stay out of the menus (never shown dead).
    a.Add(QStringLiteral("actFileNewForm"), tr("&Formulário"), QKeySequence(), [] {}, never)->setVisible(false);
    a.Add(QStringLiteral("actFileRename"), tr("Renomear arquivo..."), QKeySequence(), [this] { RenameFile(false); });
    a.Add(QStringLiteral("actFileRenameTab"), tr("Renomear Arquivo..."), QKeySequence(), [this] { RenameFile(true); },
          hasTab);

    a.Add(QStringLiteral("actProjectProperties"), tr("&Propriedades..."), QKeySequence(),
          [this] { ShowProjectOptions(0); }, [this] { return m_projects.Current() != nullptr && !isBuilding(); });
    a.Add(QStringLiteral("actProjectAddFile"), tr("&Adicionar arquivo..."), QKeySequence(),
          [this] { ShowProjectOptions(2); }, [this] { return m_projects.Current() != nullptr && !isBuilding(); });
    a.Action(QStringLiteral("actProjectAddFile"))->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // Imports of other tools' projects; LNK, HbMake and BrMake are listed but not read.
    struct Import
    {
        const char *name, *caption;
        ForeignFormat format;
    };
    for (const Import &i : {Import{"actFileImportMED", "Projeto do MED...", ForeignFormat::Med},
                            Import{"actFileImportMyMake", "Projeto do MyMake...", ForeignFormat::MyMake},
                            Import{"actFileImportxBuild", "Projeto do xBuild...", ForeignFormat::XBuild},
                            Import{"actFileImportXMate", "Projeto do xMate...", ForeignFormat::XMate}}) {
        const ForeignFormat format = i.format;
        a.Add(QString::fromLatin1(i.name), tr(i.caption), QKeySequence(), [this, format] { ImportForeign(format); },
              [this] { return m_projects.Current() != nullptr && !isBuilding(); });
    }
    // hbmk2 projects: without an open project one is made beside the file.
    a.Add(QStringLiteral("actFileImportHbmk2"), tr("Projeto do hbmk2..."), QKeySequence(),
          [this] { ImportForeign(ForeignFormat::Hbmk2); }, [this] { return !isBuilding(); });
    for (const auto &[name, caption] : {std::pair{"actFileImportLnk", "Arquivo LNK..."},
                                        std::pair{"actFileImportHbMake", "Projeto do HbMake..."},
                                        std::pair{"actFileImportBrMake", "Projeto do BrMake..."}})
        a.Add(QString::fromLatin1(name), tr(caption), QKeySequence(), [] {}, never)->setVisible(false);
    a.Add(QStringLiteral("actProjectRemoveFile"), tr("&Remover arquivo..."), QKeySequence(),
          [this] { RemoveFileFromProject(); }, hasProject);
    // View.
    a.Add(QStringLiteral("actProjectFileExplorer"), tr("&Explorar arquivos"), QKeySequence(Qt::SHIFT | Qt::Key_F8), // Ctrl+Alt+F8 switches consoles
          [this] {
              ShowLeftPage(0);
              m_explorer->Files()->setFocus();
          });
    a.Add(QStringLiteral("actViewPainelToogle"), tr("Exibir todos os Paineis"), QKeySequence(Qt::Key_F4),
          [this] { TogglePanels(3); });
    a.Add(QStringLiteral("actViewPainelToogleRight"), tr("A&lternar Painel da direita"),
          QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { TogglePanels(2); });
    a.Add(QStringLiteral("actViewShowRules"), tr("Exi&bir Régua"), QKeySequence(), [this] {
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
        if (file.isExecutable()) {
            if (!QProcess::startDetached(file.absoluteFilePath(), {}, m_explorer->Folder()))
                UserPrompt().ShowError(tr("Não foi possível executar: ") + file.absoluteFilePath());
        } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
            UserPrompt().ShowError(tr("Nenhum programa abre este arquivo: ") + file.absoluteFilePath());
        }
    });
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
    for (const auto &[n, picture] : pictures)
        if (QAction *action = a.Action(QString::fromLatin1(n)); action && action->icon().isNull())
            action->setIcon(style()->standardIcon(picture));
    QToolBar *projectTools = m_projectPage->ToolBar();
    projectTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_explorer->ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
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
        m_actions->Action(QString::fromLatin1(next))->trigger();
    });
    connect(m_projectPage, &TProjectPage::unitMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        const QStringList files = m_projectPage->SelectedFiles();
        QAction *name = menu.addAction(files.isEmpty() ? QString() : ExtractFileName(files.first()));
        name->setEnabled(false);
        name->setVisible(!files.isEmpty());
        menu.addSeparator();
        menu.addAction(tr("&Abrir"), this, &TDesktop::OpenProjectSelection);
        for (const char *n : {"actProjectSetAsMain", "actFileRename", "actProjectRemoveFile"})
            if (QAction *action = m_actions->Action(QString::fromLatin1(n)))
                menu.addAction(action);
        m_actions->UpdateActions();
        menu.exec(at);
    });

    // The tab strip: the pop-up menu, and a middle click closes.
    QTabBar *bar = m_pages->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &pos) {
        const int index = bar->tabAt(pos);
        if (index < 0)
            return;
        QMenu *menu = CreateTabMenu(index);
        menu->exec(bar->mapToGlobal(pos));
        menu->deleteLater();
    });
    bar->installEventFilter(this);
}

QMenu *TDesktop::CreateTabMenu(int index)
{
    m_pages->setCurrentIndex(index);
    UpdateActions();
    TVornTabSheet *t = m_editors->GetTab(index);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TabMenu"));
    QAction *name = menu->addAction(t ? (t->FileName().isEmpty() ? t->DisplayName() : t->FileName()) : QString());
    name->setEnabled(false);
    menu->addSeparator();
    const QString file = t ? t->FileName() : QString();
    // The file shown in the desktop's file manager.
    if (QAction *explore = m_actions->Action(QStringLiteral("actToolsExplorerHere"))) {
        menu->addAction(explore);
        explore->setEnabled(!file.isEmpty());
    }
    QAction *copyPath = menu->addAction(tr("Copiar caminho"), this, [file] { QApplication::clipboard()->setText(file); });
    copyPath->setEnabled(!file.isEmpty());
    menu->addSeparator();
    for (const char *n : {"actFileClose", "actFileCloseAll", "actFileCloseAllOtherFiles", "", "actFileSave",
                          "actFileSaveAll", "actFileSaveAs", "actFileRenameTab", "", "actFileSendByMailTab",
                          "actFileSendByMailAsBody", "actFileSendByMailAsHtmlBody", "", "actEditReadOnly"}) {
        if (!*n)
            menu->addSeparator();
        else if (QAction *action = m_actions->Action(QString::fromLatin1(n)))
            menu->addAction(action);
    }
    return menu;
}

void TDesktop::RenameFile(bool fromTab)
{
    QString file;
    TVornTabSheet *t = m_editors->GetTab(-1);
    if (fromTab) {
        if (!t)
            return;
        if (t->FileName().isEmpty()) {
            UserPrompt().ShowError(tr("Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo."));
            return;
        }
        file = t->FileName();
    } else {
        if (m_leftPages->currentIndex() == 1 && !m_leftDock->isHidden())
            file = m_projectPage->SelectedFiles().value(0);
        if (file.isEmpty())
            file = m_explorer->SelectedFiles().value(0);
    }
    if (file.isEmpty()) {
        UserPrompt().ShowError(tr("Não foi possível determinar o arquivo original para renomear."));
        return;
    }
    const auto typed = UserPrompt().InputText(tr("Renomear arquivo"), tr("Informe o novo nome para o arquivo:"),
                                              ExtractFileName(file));
    if (!typed)
        return;
    TProject *project = m_projects.Current();
    QString projectError;
    const RenameOutcome outcome = RenameFileOfProject(file, *typed, project, &projectError);
    switch (outcome.result) {
    case RenameResult::SameName: return;
    case RenameResult::Refused:
    case RenameResult::Failed: UserPrompt().ShowError(outcome.error, kEditorCaption); return;
    case RenameResult::Renamed: break;
    }
    m_editors->FileRenamed(file, outcome.newPath);
    if (project && project->IndexOfFile(outcome.newPath) >= 0)
        RefreshProjectTree();
    if (!projectError.isEmpty())
        UserPrompt().ShowError(projectError);
    UserPrompt().ShowInfo(tr("Efetuado!"), kEditorCaption);
}

void TDesktop::RemoveFileFromProject()
{
    TProject *project = m_projects.Current();
    if (!project || project->UnitCount() == 0)
        return;
    // The unit selected in the focused tree, else the active tab's, else the first.
    int selected = 0;
    QString preset;
    if (m_projectView->hasFocus())
        preset = m_projectPage->SelectedFiles().value(0);
    if (preset.isEmpty())
        if (TVornTabSheet *t = m_editors->GetTab(-1))
            preset = t->FileName();
    std::vector<std::pair<QIcon, QString>> rows;
    for (int i = 0; i < project->UnitCount(); ++i) {
        const TUnit *unit = project->UnitAt(i);
        if (!preset.isEmpty() && SamePath(unit->Filename(), preset))
            selected = i;
        const bool main = !unit->Main().isEmpty();
        rows.emplace_back(style()->standardIcon(main ? QStyle::SP_MediaPlay : QStyle::SP_FileIcon),
                          ExtractFileName(unit->Filename()) + QStringLiteral("  —  ") + unit->Filename());
    }
    const int row = chooseRow(this, tr("Remover arquivo do projeto"), QStringLiteral("RemoveFileDialog"), rows, selected,
                              onListShown);
    if (row < 0)
        return;
    const QString file = project->UnitAt(row)->Filename();
    if (UserPrompt().Message(tr("Deseja realmente remover o arquivo %1 do projeto?").arg(file), tr("Confirmar Remoção"),
                             PromptIcon::Question, PromptButtons::YesNo, PromptResult::No) != PromptResult::Yes)
        return;
    const int index = project->IndexOfFile(file);
    if (index < 0) {
        UserPrompt().ShowError(tr("Arquivo não encontrado!"));
        return;
    }
    project->DeleteUnit(index);
    QString error;
    if (!project->Save(&error))
        UserPrompt().ShowError(error);
    RefreshProjectTree();
    UpdateActions();
}

void TDesktop::ShowWindowList()
{
    if (m_editors->Count() == 0)
        return;
    std::vector<std::pair<QIcon, QString>> rows;
    for (int i = 0; i < m_editors->Count(); ++i) {
        const TVornTabSheet *t = m_editors->GetTab(i);
        const QString text = t->FileName().isEmpty() ? tr("(Sem título %1)").arg(t->Untitled())
                                                     : ExtractFileName(t->FileName()) + u' ';
        rows.emplace_back(m_pages->tabIcon(i), text);
    }
    const int row = chooseRow(this, tr("Janelas"), QStringLiteral("WindowList"), rows, m_pages->currentIndex(),
                              onListShown);
    if (row >= 0)
        m_pages->setCurrentIndex(row);
}

// The active code editor's file name (its caption when untitled) and text,
// or nothing after saying why.
bool TDesktop::ShowProjectOptions(int mode)
{
    TProject *project = m_projects.Current();
    if (!project || isBuilding())
        return false;
    // mode 2: the files page, asking for files first (the "add file" command).
    TProjectOptionsDialog dialog(*project, CompilerList(), mode == 2 ? 1 : mode, this);
    if (mode == 2)
        dialog.Pages()->setCurrentIndex(2);
    if (onProjectOptionsShown)
        QMetaObject::invokeMethod(&dialog, [&] { onProjectOptionsShown(dialog); }, Qt::QueuedConnection);
    if (dialog.Run() != QDialog::Accepted)
        return false;
    FollowProjectFiles(*project);
    RefreshProjectTree();
    Tool<TBuildTool>()->RefreshPresetMenu();
    UpdateActions();
    return true;
}

bool TDesktop::ImportForeign(ForeignFormat format)
{
    struct Form
    {
        const char *title, *filter, *ext, *caption;
    };
    static const Form forms[] = {
        {"Importar projeto do MED...", "Projetos do MED (*.mpj)| *.mpj", ".mpj", "Importar projeto do MED"},
        {"Importar projeto do MyMake...", "Arquivos do MyMake (*.mmk)| *.mmk", ".mmk", "Importar projeto do MyMake"},
        {"Importar projeto do xBuild...", "Projetos do xBuild (*.xbp)| *.xbp", ".xbp", "Importar projeto do xBuild"},
        {"Importar projeto do xMate...", "Projetos do xMate (*.xhp)| *.xhp", ".xhp", "Importar projeto do xMate"},
        {"Importar projeto do hbmk2...", "Projetos do hbmk2 (*.hbp;*.hbm;*.hbc)| *.hbp;*.hbm;*.hbc", ".hbp",
         "Importar projeto do hbmk2"},
    };
    const Form &form = forms[static_cast<int>(format)];
    if (isBuilding() || (format != ForeignFormat::Hbmk2 && !m_projects.Current()))
        return false;
    FileNameRequest request;
    request.title = tr(form.title);
    request.filter = QString::fromLatin1(form.filter);
    request.defaultExt = QString::fromLatin1(form.ext);
    const std::optional<QString> chosen = UserPrompt().AskFileName(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString foreign = QFileInfo(*chosen).absoluteFilePath();
    const QString question = m_projects.Current()
                                 ? tr("Deseja importar os arquivos listados no projeto\r\n%1\r\ne incluí-los no seu "
                                      "projeto atual?")
                                       .arg(foreign)
                                 : tr("Deseja criar o projeto\r\n%1\r\ncom os arquivos listados em\r\n%2?")
                                       .arg(ChangeFileExt(foreign, QStringLiteral(".Vorn")), foreign);
    if (UserPrompt().Message(question, tr(form.caption), PromptIcon::Information, PromptButtons::YesNo,
                             PromptResult::Yes) != PromptResult::Yes)
        return false;
    if (!m_projects.Current()) {
        const QString projectFile = ChangeFileExt(foreign, QStringLiteral(".Vorn"));
        QString error;
        if (!CreateImportProjectFile(projectFile, HarbourImportPreset(CompilerList()), &error)) {
            UserPrompt().ShowError(error);
            return false;
        }
        if (!OpenProjectFile(projectFile))
            return false;
    }
    m_messages->ClearMessages();
    TProject &project = *m_projects.Current();
    const ForeignImportResult result =
        ImportForeignProject(project, format, foreign, HarbourImportDefinition(CompilerList(), project));
    for (const QString &name : result.skipped)
        m_messages->AddWarningText(tr("Já está no projeto: %1").arg(name));
    for (const QString &option : result.ignored)
        m_messages->AddWarningText(tr("Ignorado: %1").arg(option));
    if (!result.Succeeded())
        UserPrompt().ShowError(result.error);
    FollowProjectFiles(project);
    RefreshProjectTree();
    Tool<TBuildTool>()->RefreshPresetMenu();
    UpdateActions();
    return result.Succeeded();
}

} // namespace vorn
