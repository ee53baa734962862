/*
 * Registers the project commands in the workbench's action registry and carries them out against
 * the window bench: creating, opening, saving under a new name and closing projects, setting the
 * main unit, renaming and removing files, showing the project options dialog and importing other
 * tools' project files. Each command reads the current project from the bench when it runs, and
 * many are enabled only while no build is running. After a command changes a project it saves it
 * or follows its files, refreshes the project tree and, where presets may change, the build tool's
 * preset menu, then asks the bench to update action states. Errors come back as strings from the
 * project and builder calls and are shown through the bench's prompt.
 */
#include "workspace/ui/projecttool.h"
#include "workbench/commandids.h"

#include "builder/compilerlist.h"
#include "builder/importsetup.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "project/foreignimport.h"
#include "project/project.h"
#include "project/projecttree.h"
#include "project/unit.h"
#include "textutils/projecttags.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/filefilters.h"
#include "workspace/filerename.h"
#include "core/preferences.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/windowbench.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "workspace/ui/projectoptionsdialog.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>

namespace vorn {

namespace {

const QString kEditorCaption = QStringLiteral("Vorn Editor");

} // namespace

// Only a reference is kept, so the bench must outlive the tool.
TProjectTool::TProjectTool(IWindowBench &bench) : m_bench(bench) {}

void TProjectTool::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    // Each lambda looks the project or tab up when it is called, so an enabler reflects the state
    // at the moment it is checked.
    auto tab = [this] { return m_bench.Editors()->GetTab(-1); };
    auto hasTab = [tab] { return tab() != nullptr; };
    auto hasProject = [this] { return m_bench.Projects().Current() != nullptr; };
    auto idle = [this] { return !m_bench.Building(); };
    auto never = [] { return false; };
    a.Add(cmd::FileNewProject, tr("&Projeto"), QKeySequence(), [this] { newProject(); }, idle);
    // Project commands.
    a.Add(cmd::ProjectOpen, tr("Abrir Projeto..."), QKeySequence(), [this] {
        // Several files may be chosen; each is handed to OpenProjectFile in turn.
        const QStringList files = QFileDialog::getOpenFileNames(
            m_bench.Window(), tr("Abrir projeto..."), m_bench.WorkingFolder(),
            DialogPrompt::ToQtFilter(tr("Projetos do Vorn Studio (*.Vorn)|*.Vorn")));
        for (const QString &file : files)
            m_bench.OpenProjectFile(file);
    }, idle);
    a.Add(cmd::FileCloseProject, tr("&Fechar"), QKeySequence(), [this] { m_bench.CloseCurrentProject(); },
          [=] { return hasProject() && idle(); });
    a.Add(cmd::FileSaveProjectAs, tr("&Salvar como..."), QKeySequence(), [this] {
        TProject *project = m_bench.Projects().Current();
        if (!project)
            return;
        FileNameRequest request;
        request.save = true;
        request.filter = tr("Projetos do Vorn Studio (*.Vorn)|*.Vorn");
        request.defaultExt = QStringLiteral("Vorn");
        request.fileName = project->FileName();
        if (const auto name = m_bench.Prompt().AskFileName(request)) {
            QString error;
            // A failed SaveAs is reported, yet the tree is refreshed either way.
            if (!project->SaveAs(*name, &error))
                m_bench.Prompt().ShowError(error);
            m_bench.RefreshProjectTree();
        }
    }, [=] { return hasProject() && idle(); });
    a.Add(cmd::ProjectSetAsMain, tr("&Módulo Principal"), QKeySequence(), [this] {
        TProject *project = m_bench.Projects().Current();
        const QModelIndex current = m_bench.ProjectPage()->Tree()->currentIndex();
        // Works only when the tree's current node is a file node; a file the project does not know
        // gives index -1, which skips SetMainUnit without a message but still refreshes the tree.
        if (!project || current.data(TProjectTreeModel::NodeKindRole).toInt() != 1)
            return;
        const int index = project->IndexOfFile(current.data(TProjectTreeModel::FileNameRole).toString());
        QString error;
        if (index >= 0 && !project->SetMainUnit(*project->UnitAt(index), &error))
            m_bench.Prompt().ShowError(error);
        m_bench.RefreshProjectTree();
    }, [=] { return hasProject() && idle(); });
    a.Add(cmd::ProjectAlternateProjects, tr("A&lternar"),
          QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F8), [this] {
              // Only a visible, enabled second entry of the recent projects list is triggered;
              // otherwise an information message is shown.
              QAction *second = m_bench.RecentProjectAction(1);
              if (second && second->isVisible() && second->isEnabled())
                  second->trigger();
              else
                  m_bench.Prompt().ShowInfo(tr("Não há outro projeto recente para alternar!"));
          });
    a.Add(cmd::ProjectManager, tr("&Gerenciador de Projetos"), QKeySequence(Qt::CTRL | Qt::Key_F8),
          [this] { m_bench.ShowProjectPage(); }, hasProject);

    a.Add(cmd::FileRename, tr("Renomear arquivo..."), QKeySequence(), [this] { RenameFile(false); });
    a.Add(cmd::FileRenameTab, tr("Renomear Arquivo..."), QKeySequence(), [this] { RenameFile(true); },
          hasTab);

    a.Add(cmd::ProjectProperties, tr("&Propriedades..."), QKeySequence(),
          [this] { ShowProjectOptions(0); }, [this] { return m_bench.Projects().Current() != nullptr && !m_bench.Building(); });
    a.Add(cmd::ProjectAddFile, tr("&Adicionar arquivo..."), QKeySequence(),
          [this] { ShowProjectOptions(2); }, [this] { return m_bench.Projects().Current() != nullptr && !m_bench.Building(); });
    a.Action(cmd::ProjectAddFile)->setIcon(m_bench.Window()->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // Imports of other tools' projects; LNK, HbMake and BrMake are listed but not read.
    struct Import
    {
        QLatin1StringView name;
        const char *caption;
        ForeignFormat format;
    };
    // Captions are marked with QT_TR_NOOP and translated by tr when each action is made; the
    // format is copied into the handler because i refers to a temporary list entry.
    for (const Import &i : {Import{cmd::FileImportMED, QT_TR_NOOP("Projeto do MED..."), ForeignFormat::Med},
                            Import{cmd::FileImportMyMake, QT_TR_NOOP("Projeto do MyMake..."), ForeignFormat::MyMake},
                            Import{cmd::FileImportxBuild, QT_TR_NOOP("Projeto do xBuild..."), ForeignFormat::XBuild},
                            Import{cmd::FileImportXMate, QT_TR_NOOP("Projeto do xMate..."), ForeignFormat::XMate}}) {
        const ForeignFormat format = i.format;
        a.Add(QString(i.name), tr(i.caption), QKeySequence(), [this, format] { ImportForeign(format); },
              idle);
    }
    // Without an open project (or when the user asks for one) a project is
    // made beside the file.
    a.Add(cmd::FileImportHbmk2, tr("Projeto do hbmk2..."), QKeySequence(),
          [this] { ImportForeign(ForeignFormat::Hbmk2); }, [this] { return !m_bench.Building(); });
    // These names are registered with an empty handler, a never-true enabler and a hidden action.
    for (const auto &[name, caption] : {std::pair{cmd::FileImportLnk, QT_TR_NOOP("Arquivo LNK...")},
                                        std::pair{cmd::FileImportHbMake, QT_TR_NOOP("Projeto do HbMake...")},
                                        std::pair{cmd::FileImportBrMake, QT_TR_NOOP("Projeto do BrMake...")}})
        a.Add(QString(name), tr(caption), QKeySequence(), [] {}, never)->setVisible(false);
    a.Add(cmd::ProjectRemoveFile, tr("&Remover arquivo..."), QKeySequence(),
          [this] { RemoveFileFromProject(); }, hasProject);
}

void TProjectTool::newProject()
{
    FileNameRequest request;
    request.save = true;
    request.title = tr("Salvar novo projeto...");
    request.filter = tr("Projetos do Vorn Studio (*.Vorn)| *.Vorn");
    request.defaultExt = QStringLiteral(".Vorn");
    request.folder = m_bench.Preferences().ProjectPath;
    const auto name = m_bench.Prompt().AskFileName(request);
    // A cancelled dialog or an empty name stops before any file is written.
    if (!name || name->isEmpty())
        return;
    // A name already loaded is refused before CreateProjectFile runs.
    if (m_bench.Projects().IndexOfProjectFile(*name) >= 0) {
        m_bench.Prompt().ShowError(tr("Já existe um projeto carregado atualmente na memória com este mesmo nome de "
                                  "arquivo! Salve seu novo projeto com outro nome ou feche o projeto aberto para poder "
                                  "utilizar este nome."));
        return;
    }
    // The toolchain it builds with: the installed ones first.
    const std::vector<ToolchainChoice> toolchains = NewProjectToolchains(m_bench.Compilers());
    QString presetId, definitionFile;
    // With no toolchains listed, presetId and definitionFile stay empty and are passed on that
    // way.
    if (!toolchains.empty()) {
        std::vector<std::pair<QIcon, QString>> rows;
        for (const ToolchainChoice &t : toolchains)
            rows.emplace_back(m_bench.Window()->style()->standardIcon(t.installed ? QStyle::SP_DialogApplyButton
                                                                           : QStyle::SP_MessageBoxWarning),
                              t.installed ? tr("%1 — %2").arg(t.definitionName, t.presetName)
                                          : tr("%1 — %2 (não instalado)").arg(t.definitionName, t.presetName));
        // Harbour's when it is installed: what most projects here build with.
        int preferred = 0;
        // The preselected row is the first installed Harbour GCC entry; for rows [A installed,
        // Harbour GCC installed, B] it is 1, and if the Harbour entry is not installed row 0 stays
        // preselected.
        for (size_t i = 0; i < toolchains.size(); ++i)
            if (toolchains[i].installed && toolchains[i].definitionFile == HarbourGccDefinitionFile()) {
                preferred = int(i);
                break;
            }
        const int row = ChooseRow(m_bench.Window(), tr("Compilador do novo projeto"), QStringLiteral("NewProjectToolchain"),
                                  rows, preferred, m_bench.DialogHook());
        if (row < 0)
            return;
        // Rows were built in toolchain order, so the chosen row indexes toolchains directly; a
        // negative row means the chooser was cancelled.
        presetId = toolchains.at(size_t(row)).presetId;
        definitionFile = toolchains.at(size_t(row)).definitionFile;
    }
    QString error;
    if (!CreateProjectFile(*name, &error, presetId, definitionFile)) {
        m_bench.Prompt().ShowError(error);
        return;
    }
    // The options open in mode 1, asking for files first, only when the new file opened.
    if (m_bench.OpenProjectFile(*name))
        ShowProjectOptions(1);
}

void TProjectTool::RenameFile(bool fromTab)
{
    QString file;
    TVornTabSheet *t = m_bench.Editors()->GetTab(-1);
    // From a tab, the file must have been saved at least once; otherwise the project tree's first
    // selected file counts only while that page is on screen, with the explorer's first selection
    // as fallback, and value(0) gives an empty name when nothing is selected.
    if (fromTab) {
        if (!t)
            return;
        if (t->FileName().isEmpty()) {
            m_bench.Prompt().ShowError(tr("Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo."));
            return;
        }
        file = t->FileName();
    } else {
        if (m_bench.LeftPages()->currentIndex() == 1 && !m_bench.LeftPanel()->isHidden())
            file = m_bench.ProjectPage()->SelectedFiles().value(0);
        if (file.isEmpty())
            file = m_bench.Explorer()->SelectedFiles().value(0);
    }
    if (file.isEmpty()) {
        m_bench.Prompt().ShowError(tr("Não foi possível determinar o arquivo original para renomear."));
        return;
    }
    const auto typed = m_bench.Prompt().InputText(tr("Renomear arquivo"), tr("Informe o novo nome para o arquivo:"),
                                              ExtractFileName(file));
    if (!typed)
        return;
    TProject *project = m_bench.Projects().Current();
    QString projectError;
    // The file and the project are renamed together; projectError holds a project-side error that
    // does not stop the rest of this method.
    const RenameOutcome outcome = RenameFileOfProject(file, *typed, project, &projectError);
    // SameName returns silently, Refused and Failed show the outcome's message, and only Renamed
    // goes on.
    switch (outcome.result) {
    case RenameResult::SameName: return;
    case RenameResult::Refused:
    case RenameResult::Failed: m_bench.Prompt().ShowError(outcome.error, kEditorCaption); return;
    case RenameResult::Renamed: break;
    }
    // Open editor tabs on the old path are told the new one.
    m_bench.Editors()->FileRenamed(file, outcome.newPath);
    // The unit is looked up by its new path; with no project, or a file outside it, the tree is
    // left as it is.
    if (const int unit = project ? project->IndexOfFile(outcome.newPath) : -1; unit >= 0) {
        // One node changes its name; the tree is filled again only when the
        // file moves to another group.
        if (m_bench.ProjectPage()->Model()->RenameFileNode(file, *project->UnitAt(unit))) {
            m_bench.ShowProjectPage();
            m_bench.UpdateActions();
        } else {
            m_bench.RefreshProjectTree();
        }
    }
    // A project error is still shown after a successful rename, followed by the success message.
    if (!projectError.isEmpty())
        m_bench.Prompt().ShowError(projectError);
    m_bench.Prompt().ShowInfo(tr("Efetuado!"), kEditorCaption);
}

void TProjectTool::RemoveFileFromProject()
{
    TProject *project = m_bench.Projects().Current();
    if (!project || project->UnitCount() == 0)
        return;
    // The unit selected in the focused tree, else the active tab's, else the first.
    int selected = 0;
    QString preset;
    // The tree's selection counts only while the tree has focus.
    if (m_bench.ProjectPage()->Tree()->hasFocus())
        preset = m_bench.ProjectPage()->SelectedFiles().value(0);
    if (preset.isEmpty())
        if (TVornTabSheet *t = m_bench.Editors()->GetTab(-1))
            preset = t->FileName();
    std::vector<std::pair<QIcon, QString>> rows;
    for (int i = 0; i < project->UnitCount(); ++i) {
        const TUnit *unit = project->UnitAt(i);
        // The matching unit's row is preselected; with no match row 0 stays.
        if (!preset.isEmpty() && SamePath(unit->Filename(), preset))
            selected = i;
        // Units with a non-empty Main get the play icon.
        const bool main = !unit->Main().isEmpty();
        rows.emplace_back(m_bench.Window()->style()->standardIcon(main ? QStyle::SP_MediaPlay : QStyle::SP_FileIcon),
                          ExtractFileName(unit->Filename()) + QStringLiteral("  —  ") + unit->Filename());
    }
    const int row = ChooseRow(m_bench.Window(), tr("Remover arquivo do projeto"), QStringLiteral("RemoveFileDialog"), rows, selected,
                              m_bench.DialogHook());
    if (row < 0)
        return;
    // Rows follow unit order, so the row is the unit's index.
    const QString file = project->UnitAt(row)->Filename();
    // No is the default, and any answer but Yes cancels.
    if (m_bench.Prompt().Message(tr("Deseja realmente remover o arquivo %1 do projeto?").arg(file), tr("Confirmar Remoção"),
                             PromptIcon::Question, PromptButtons::YesNo, PromptResult::No) != PromptResult::Yes)
        return;
    const int index = project->IndexOfFile(file);
    if (index < 0) {
        m_bench.Prompt().ShowError(tr("Arquivo não encontrado!"));
        return;
    }
    // The unit is removed and the project saved at once; a save error is shown, and the tree and
    // actions are refreshed either way.
    project->DeleteUnit(index);
    QString error;
    if (!project->Save(&error))
        m_bench.Prompt().ShowError(error);
    m_bench.RefreshProjectTree();
    m_bench.UpdateActions();
}

bool TProjectTool::ShowProjectOptions(int mode)
{
    TProject *project = m_bench.Projects().Current();
    if (!project || m_bench.Building())
        return false;
    // mode 2: the files page, asking for files first (the "add file" command).
    TProjectOptionsDialog dialog(*project, m_bench.Compilers(), mode == 2 ? 1 : mode, m_bench.Prompt(), m_bench.Window());
    if (mode == 2)
        dialog.Pages()->setCurrentIndex(2);
    // The dialog keeps its own file picker unless a replacement is set here.
    if (askFiles)
        dialog.askFiles = askFiles;
    if (onProjectOptionsShown)
        QMetaObject::invokeMethod(&dialog, [&] { onProjectOptionsShown(dialog); }, Qt::QueuedConnection);
    // Any result but Accepted leaves the project, tree and menus untouched.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    // After Save in the dialog the project's files are followed and the tree, preset menu and
    // actions refreshed, since the presets may have changed.
    FollowProjectFiles(*project);
    m_bench.RefreshProjectTree();
    m_bench.Tool<TBuildTool>()->RefreshPresetMenu();
    m_bench.UpdateActions();
    return true;
}

bool TProjectTool::ImportForeign(ForeignFormat format)
{
    struct Form
    {
        const char *title, *filter, *ext, *caption;
    };
    static const Form forms[] = {
        {QT_TR_NOOP("Importar projeto do MED..."), QT_TR_NOOP("Projetos do MED (*.mpj)| *.mpj"), ".mpj", QT_TR_NOOP("Importar projeto do MED")},
        {QT_TR_NOOP("Importar projeto do MyMake..."), QT_TR_NOOP("Arquivos do MyMake (*.mmk)| *.mmk"), ".mmk", QT_TR_NOOP("Importar projeto do MyMake")},
        {QT_TR_NOOP("Importar projeto do xBuild..."), QT_TR_NOOP("Projetos do xBuild (*.xbp)| *.xbp"), ".xbp", QT_TR_NOOP("Importar projeto do xBuild")},
        {QT_TR_NOOP("Importar projeto do xMate..."), QT_TR_NOOP("Projetos do xMate (*.xhp)| *.xhp"), ".xhp", QT_TR_NOOP("Importar projeto do xMate")},
        {QT_TR_NOOP("Importar projeto do hbmk2..."), QT_TR_NOOP("Projetos do hbmk2 (*.hbp;*.hbm;*.hbc)| *.hbp;*.hbm;*.hbc"), ".hbp",
         QT_TR_NOOP("Importar projeto do hbmk2")},
    };
    // The table is indexed by the format's value, so row i serves the format whose value is i; the
    // building check comes after the lookup.
    const Form &form = forms[static_cast<int>(format)];
    if (m_bench.Building())
        return false;
    FileNameRequest request;
    request.title = tr(form.title);
    request.filter = tr(form.filter);
    request.defaultExt = QString::fromLatin1(form.ext);
    const std::optional<QString> chosen = m_bench.Prompt().AskFileName(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString foreign = QFileInfo(*chosen).absoluteFilePath();
    // The new project sits beside the foreign file with the .Vorn extension, so C:/old/app.xbp
    // gives C:/old/app.Vorn.
    const QString newProject = ChangeFileExt(foreign, QStringLiteral(".Vorn"));
    bool intoCurrent = false;
    if (m_bench.Projects().Current()) {
        // Into the open project, or into a new one beside the file.
        const PromptResult answer = m_bench.Prompt().Message(
            tr("Deseja incluir os arquivos listados em\r\n%1\r\nno projeto atual?\r\n\r\n"
               "Sim: incluí-los no projeto atual.\r\nNão: criar o projeto novo\r\n%2")
                .arg(foreign, newProject),
            tr(form.caption), PromptIcon::Question, PromptButtons::YesNoCancel, PromptResult::Yes);
        // Closing the prompt without an answer counts as Cancel.
        if (answer == PromptResult::Cancel || answer == PromptResult::None)
            return false;
        intoCurrent = answer == PromptResult::Yes;
    } else if (m_bench.Prompt().Message(tr("Deseja criar o projeto\r\n%1\r\ncom os arquivos listados em\r\n%2?")
                                        .arg(newProject, foreign),
                                    tr(form.caption), PromptIcon::Information, PromptButtons::YesNo,
                                    PromptResult::Yes) != PromptResult::Yes) {
        return false;
    }
    if (!intoCurrent) {
        // A new project is created with the Harbour import preset and then opened; the lines below
        // read it back as the current project.
        QString error;
        if (!CreateImportProjectFile(newProject, HarbourImportPreset(m_bench.Compilers()), &error)) {
            m_bench.Prompt().ShowError(error);
            return false;
        }
        if (!m_bench.OpenProjectFile(newProject))
            return false;
    }
    // Cleared first, so the message list shows only this import's warnings.
    m_bench.Messages()->ClearMessages();
    TProject &project = *m_bench.Projects().Current();
    const ForeignImportResult result =
        ImportForeignProject(project, format, foreign, HarbourImportDefinition(m_bench.Compilers(), project));
    // Files already in the project and options the import did not take become warnings rather than
    // errors.
    for (const QString &name : result.skipped)
        m_bench.Messages()->AddWarningText(tr("Já está no projeto: %1").arg(name));
    for (const QString &option : result.ignored)
        m_bench.Messages()->AddWarningText(tr("Ignorado: %1").arg(option));
    if (!result.Succeeded())
        m_bench.Prompt().ShowError(result.error);
    // Files are followed and the tree, presets and actions refreshed even when the import reported
    // an error.
    FollowProjectFiles(project);
    m_bench.RefreshProjectTree();
    m_bench.Tool<TBuildTool>()->RefreshPresetMenu();
    m_bench.UpdateActions();
    return result.Succeeded();
}

} // namespace vorn
