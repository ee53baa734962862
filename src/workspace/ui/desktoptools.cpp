// The tools and help commands: web searches on the selected text, the
// terminal, the file manager, the database utility, the about box.
#include "core/paths.h"
#include "core/version.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "builder/compilerlist.h"
#include "workspace/desktopsettings.h"
#include "workspace/preferences.h"
#include "workspace/terminalrun.h"
#include "workspace/toolcommands.h"
#include "workspace/externaltools.h"
#include "workspace/ui/externaltoolsdialog.h"
#include "workspace/updatecheck.h"
#include "workspace/versionfetch.h"
#include "core/datafolders.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include <Qsci/qsciscintilla.h>
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/vorntabsheet.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QStyle>
#include <QToolBar>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

namespace vorn {

namespace {

// Error text naming the program that was not found, e.g. notFound("terminal") puts "terminal" in
// quotes.
QString notFound(const QString &program)
{
    return QStringLiteral("Aplicativo \"%1\" não foi localizado!").arg(program);
}

// Shows `file` selected in the desktop's file manager; else opens its
// folder. False when nothing could show it (no file manager).
bool showInFileManager(const QString &file, const QString &folder)
{
    // An empty file name skips D-Bus entirely and just opens the folder.
    if (!file.isEmpty()) {
        // Uses the freedesktop FileManager1 D-Bus service. When the service is absent or its call
        // returns an error, control falls through to opening the folder with the desktop's default
        // handler.
        QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"));
        if (manager.isValid()) {
            // ShowItems takes a list of file URLs and a startup id; an empty id is passed.
            const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"),
                                                    QStringList{QUrl::fromLocalFile(file).toString()}, QString());
            if (reply.type() != QDBusMessage::ErrorMessage)
                return true;
        }
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString noFileManager(const QString &folder)
{
    return QStringLiteral("Nenhum gerenciador de arquivos pôde mostrar a pasta \"%1\".").arg(folder);
}

} // namespace

// The active tab's selection, or an empty string when no tab is open.
QString TDesktop::SelectedEditorText() const
{
    const TVornTabSheet *tab = m_editors->GetTab(-1);
    return tab ? tab->SelectedText() : QString();
}

// With no project open, the explorer's folder is used even when another left page is showing.
QString TDesktop::ToolsWorkingFolder() const
{
    // The explorer's folder while it is the left panel's page, else the project's root.
    if (m_leftPages->currentWidget() == m_explorer || !m_projects.Current())
        return m_explorer->Folder();
    return m_projects.Current()->Root();
}

// Empty addresses do nothing. When the openAddress hook is set it receives every address;
// otherwise the address goes to the editors' OpenFile.
void TDesktop::OpenAddress(const QString &address)
{
    if (address.isEmpty())
        return;
    if (openAddress)
        openAddress(address);
    else
        m_editors->OpenFile(address, QString(), true);
}

// When set, the startTool hook replaces the detached start completely. QProcess::startDetached
// returns false when the program cannot be started.
bool TDesktop::StartTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    // The folder goes to the child as its working folder, never into a command line.
    if (startTool)
        return startTool(program, arguments, folder);
    return QProcess::startDetached(program, arguments, folder);
}

void TDesktop::createToolCommands()
{
    TActionRegistry &a = *m_actions;
    // Shared by the translate and help searches, each of which passes its service.
    auto search = [this](WebService service) {
        // Without a selection, the word at the caret; a translation wants a selection.
        QString text = SelectedEditorText();
        if (text.isEmpty() && service == WebService::Translate) {
            UserPrompt().ShowError(tr("Selecione no editor o texto a traduzir."));
            return;
        }
        if (text.isEmpty())
            if (TFormEditor *editor = activeCodeEditor())
                text = editor->WordAtCaret();
        // The profile is read again on every search, so the next search picks up a host changed in
        // the program settings.
        const PrivateProfile settings(ProgramSettingsFileName());
        OpenAddress(WebSearchAddress(service, WebServiceHost(service, settings), text));
    };
    a.Add(QStringLiteral("actToolsConfigureTools"), tr("C&onfigurar Ferramentas..."), QKeySequence(),
          [this] { ConfigureExternalTools(); });
    a.Add(QStringLiteral("actToolsTranslate"), tr("&Traduzir Texto"), QKeySequence(),
          [search] { search(WebService::Translate); });
    a.Action(QStringLiteral("actToolsTranslate"))->setToolTip(tr("Traduzir Texto selecionado"));
    a.Add(QStringLiteral("actToolsPrompt"), tr("&Prompt de comando"), QKeySequence(), [this] {
        // Combines the terminal command from preferences with the system environment; an empty
        // result means no terminal was found.
        const QString terminal = FindTerminal(Preferences().TerminalCommand, QProcessEnvironment::systemEnvironment());
        if (terminal.isEmpty()) {
            UserPrompt().ShowError(notFound(tr("terminal")));
            return;
        }
        // The terminal string may carry its own arguments. splitCommand honours quoting; the first
        // word is the program and the rest become its arguments.
        QStringList words = QProcess::splitCommand(terminal);
        const QString program = words.takeFirst();
        StartTool(program, words, ToolsWorkingFolder());
    });
    a.Action(QStringLiteral("actToolsPrompt"))->setToolTip(tr("Exibe o prompt de comando"));
    // Programs of other systems: shown only when their path is set ("Tools" section).
    struct Outside
    {
        // Latin-1 texts: the action name, the caption passed through tr, the key under "Tools",
        // and the name used in error messages.
        const char *action, *caption, *key, *name;
    };
    for (const Outside &o : {Outside{"actToolsPellesC", "P&elles C IDE", "PellesC", "Pelles C"},
                             Outside{"actToolsPrometheus", "P&rometheus 2000", "Prometheus", "Prometheus 2000"}}) {
        const QString key = QString::fromLatin1(o.key), name = QString::fromLatin1(o.name);
        // key and name are copied into QStrings, so the lambda does not refer to the loop's
        // temporary list after the loop ends.
        a.Add(QString::fromLatin1(o.action), tr(o.caption), QKeySequence(), [this, key, name] {
            // The path is read again on each trigger and must name an existing file; the program
            // starts in its own folder.
            const QString program =
                PrivateProfile(ProgramSettingsFileName()).ReadString(QStringLiteral("Tools"), key).trimmed();
            if (program.isEmpty() || !QFileInfo(program).isFile()) {
                UserPrompt().ShowError(notFound(name));
                return;
            }
            StartTool(program, {}, QFileInfo(program).absolutePath());
        });
        // Visibility is decided only here, when the commands are created, from whether the key has
        // a non-blank value.
        a.Action(QString::fromLatin1(o.action))
            ->setVisible(!PrivateProfile(ProgramSettingsFileName()).ReadString(QStringLiteral("Tools"), key).trimmed().isEmpty());
    }
    // selected.value(0) is empty when nothing is selected, so the file manager just opens the
    // folder.
    a.Add(QStringLiteral("actToolsExplorer"), tr("Explorar esta pasta..."), QKeySequence(), [this] {
        const QStringList selected = m_explorer->SelectedFiles();
        QString folder = m_explorer->Folder();
        // Picks the folder by the same rule as ToolsWorkingFolder, while the file to show still
        // comes from the explorer's selection.
        if (m_leftPages->currentWidget() != m_explorer && m_projects.Current())
            folder = m_projects.Current()->Root();
        if (!showInFileManager(selected.value(0), folder))
            UserPrompt().ShowError(noFileManager(folder));
    });
    // Shares its caption with actToolsExplorer but works on the active tab's file. A tab without a
    // file name does nothing.
    a.Add(QStringLiteral("actToolsExplorerHere"), tr("Explorar esta pasta..."), QKeySequence(), [this] {
        const TVornTabSheet *tab = m_editors->GetTab(-1);
        if (!tab || tab->FileName().isEmpty())
            return;
        const QString folder = QFileInfo(tab->FileName()).absolutePath();
        if (!showInFileManager(tab->FileName(), folder))
            UserPrompt().ShowError(noFileManager(folder));
    });

    m_explorer->ToolBar()->addAction(a.Action(QStringLiteral("actToolsExplorer")));
    a.Action(QStringLiteral("actToolsExplorer"))->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    // The three web searches sit on F1 with Ctrl, Alt and Shift.
    a.Add(QStringLiteral("actHelpGoogle"), tr("G&oogle Pesquisar..."), QKeySequence(Qt::CTRL | Qt::Key_F1),
          [search] { search(WebService::Google); });
    a.Action(QStringLiteral("actHelpGoogle"))->setToolTip(tr("Pesquisar no Google"));
    a.Add(QStringLiteral("actHelpMsdnSeek"), tr("&MSDN Pesquisar..."), QKeySequence(Qt::ALT | Qt::Key_F1),
          [search] { search(WebService::Msdn); });
    a.Action(QStringLiteral("actHelpMsdnSeek"))->setToolTip(tr("Procurar no MSDN o texto selecionado"));
    a.Add(QStringLiteral("actHelpxHDNdoc"), tr("&xHDN On-line"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
          [search] { search(WebService::XHarbourDocs); });
    a.Action(QStringLiteral("actHelpxHDNdoc"))->setToolTip(tr("Look at xHDN documentation"));
    a.Add(QStringLiteral("actHelpBorlandBCC"), tr("&BCC - Guia de Referência"), QKeySequence(),
          [] { UserPrompt().ShowInfo(QStringLiteral("Em desenvolvimento!")); });
    a.Add(QStringLiteral("actHelpCheckNewRelease"), tr("C&hecar novas atualizações..."), QKeySequence(),
          [this] { CheckForUpdates(); });
    a.Add(QStringLiteral("actHelpAbout"), tr("&Sobre a Vorn Studio..."), QKeySequence(), [this] {
        QMessageBox::about(this, tr("Sobre a Vorn Studio"),
                           tr("<b>%1</b><p>Ambiente de desenvolvimento para a família xBase: Harbour, xHarbour e "
                              "Clipper, com fontes em C.</p><p>Qt %2</p>")
                               .arg(ProgramTitle().toHtmlEscaped(), QString::fromLatin1(qVersion())));
    });
    a.Action(QStringLiteral("actHelpAbout"))->setToolTip(tr("Exibe informações sobre este aplicativo"));
}

// loadBackendByFeatures returns false when no backend offers reachability; then the check
// continues as if the network were up.
void TDesktop::CheckForUpdates()
{
    // The system says there is no network at all: nothing to ask. (No
    // backend, or an unknown state, is no reason to stop.)
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) &&
        QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected) {
        UserPrompt().ShowError(tr("Não há conexão com a internet disponível neste momento!") + u'\n' +
                               tr("Não é possível verificar se há atualizações disponíveis."));
        return;
    }
    const PrivateProfile settings(ProgramSettingsFileName());
    // The "Address" entry of the "Update" section; a blank value skips the fetch entirely.
    const QString address = settings.ReadString(QStringLiteral("Update"), QStringLiteral("Address")).trimmed();
    if (address.isEmpty()) {
        // Nowhere to ask: a version file already here is all there is.
        showUpdateResult();
        return;
    }
    // Created on first use, owned by the window, and reused by later checks.
    if (!network)
        network = new QNetworkAccessManager(this);
    auto *fetch = new TVersionFetch(network, QUrl(address), VersionFileName(), this);
    // Whatever the outcome, finished leads to showUpdateResult, which reads the version file. The
    // fetch object is deleted later, not inside its own signal.
    connect(fetch, &TVersionFetch::finished, this, [this, fetch](bool, const QString &) {
        fetch->deleteLater();
        showUpdateResult();
    });
    fetch->Start();
}

// Reads the version file and lets UpdateVerdict decide from its contents and the ok flag. Failed
// shows an error and Current shows an info box; only Newer goes on to the dialog.
void TDesktop::showUpdateResult()
{
    bool ok = false;
    const TVersionInfo info = ReadVersionFile(VersionFileName(), &ok);
    switch (UpdateVerdict(info, ok)) {
    case TUpdateVerdict::Failed:
        UserPrompt().ShowError(tr("Ocorreu um erro durante o processo e infelizmente não foi possível verificar se há "
                                  "atualizações disponíveis para o seu produto. Por favor, tente mais tarde executar "
                                  "novamente este procedimento e desde já pedimos desculpas pelo transtorno."));
        return;
    case TUpdateVerdict::Current:
        UserPrompt().ShowInfo(tr("Parabéns! Você já está utilizando a versão mais recente da Vorn Studio e portanto não "
                                 "há atualizações disponíveis."),
                              tr("Vorn Studio v%1 Release %2").arg(info.version, info.release));
        return;
    case TUpdateVerdict::Newer:
        break;
    }
    const PrivateProfile settings(ProgramSettingsFileName());
    // DownloadPage is the fallback link. An info link with any scheme other than https, e.g. http,
    // is replaced by this page.
    const QString productPage = settings.ReadString(QStringLiteral("Update"), QStringLiteral("DownloadPage")).trimmed();
    // Only an https link is followed; it opens in the browser, nothing is downloaded here.
    const QString link = QUrl(info.link).scheme() == QLatin1String("https") ? info.link : productPage;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("UpdateDialog"));
    dialog.setWindowTitle(tr("Informações sobre a Vorn Studio"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *heading = new QLabel(tr("Vorn Studio versão %1 Release %2").arg(info.version, info.release), &dialog);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    heading->setFont(big);
    // Plain text, so version strings from the file are shown literally and never interpreted as
    // rich text.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(tr("Uma nova versão da Vorn Studio foi encotrada!"), &dialog));
    layout->addWidget(new QLabel(tr("Versão atualmente instalada: %1").arg(QLatin1String(kProgramVersion)), &dialog));
    auto *found = new QLabel(tr("Versão encontrada no site: %1 Release %2").arg(info.version, info.release), &dialog);
    found->setTextFormat(Qt::PlainText);
    found->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(found);
    // The notes as plain text: never markup from outside.
    auto *notes = new QPlainTextEdit(&dialog);
    notes->setReadOnly(true);
    notes->setObjectName(QStringLiteral("ReleaseNotes"));
    QString text = info.notes;
    // The literal "#10" marks line breaks in the notes, e.g. "A#10B" shows as two lines.
    text.replace(QStringLiteral("#10"), QStringLiteral("\n"));
    notes->setPlainText(text.isEmpty() ? tr("Não há nenhuma nota ou informação adicional disponível.") : text);
    layout->addWidget(notes, 1);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *visit = buttons->addButton(tr("&Visitar site do produto"), QDialogButtonBox::ActionRole);
    QPushButton *download = buttons->addButton(tr("Clique aqui para fazer o download da última versão!"),
                                               QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Fechar"), QDialogButtonBox::RejectRole);
    // A button whose address is empty is disabled, since OpenAddress ignores empty addresses.
    visit->setEnabled(!productPage.isEmpty());
    download->setEnabled(!link.isEmpty());
    // Both lambdas capture by reference. They run only inside exec(), while dialog, productPage
    // and link still exist.
    connect(visit, &QPushButton::clicked, &dialog, [&] {
        OpenAddress(productPage);
        dialog.accept();
    });
    connect(download, &QPushButton::clicked, &dialog, [&] {
        OpenAddress(link);
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Queued so the hook sees the dialog after exec() has begun.
    if (onListShown)
        QMetaObject::invokeMethod(&dialog, [&] { onListShown(dialog); }, Qt::QueuedConnection);
    dialog.exec();
}

} // namespace vorn

namespace vorn {

// The dialog starts from the tools stored in settings. Only on accept are they written back and
// saved, with any save error reported. The menu is then rebuilt from the file, so after a failed
// save it shows what the file still holds.
void TDesktop::ConfigureExternalTools()
{
    TExternalToolsDialog dialog(ReadExternalTools(PrivateProfile(ProgramSettingsFileName())), this);
    if (onListShown)
        QMetaObject::invokeMethod(&dialog, [&] { onListShown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrivateProfile settings(ProgramSettingsFileName());
    WriteExternalTools(settings, dialog.Tools());
    QString error;
    if (!settings.Save(&error))
        UserPrompt().ShowError(tr("Não foi possível gravar as ferramentas: %1").arg(error));
    RefreshExternalToolsMenu();
}

void TDesktop::RefreshExternalToolsMenu()
{
    // Each previous entry, the separator included, is taken out of the menu and deleted once
    // control returns to the event loop.
    for (QAction *action : m_externalToolActions) {
        m_toolsMenu->removeAction(action);
        action->deleteLater();
    }
    m_externalToolActions.clear();
    const std::vector<TExternalTool> tools = ReadExternalTools(PrivateProfile(ProgramSettingsFileName()));
    // With no tools, neither a separator nor any entries are added.
    if (tools.empty())
        return;
    m_externalToolActions << m_toolsMenu->addSeparator();
    for (const TExternalTool &tool : tools) {
        QAction *action = m_toolsMenu->addAction(tool.name);
        action->setObjectName(QStringLiteral("externalTool"));
        action->setToolTip(tool.program);
        // The tool is captured by copy, so each entry runs the definition read at this refresh.
        connect(action, &QAction::triggered, this, [this, tool] { RunExternalTool(tool); });
        m_externalToolActions << action;
    }
}

// Gathers context from the active tab, editor and project, saves all files when asked, and expands
// the program and folder. It then starts the tool in the mode it chooses. Returns true only when
// the start succeeded.
bool TDesktop::RunExternalTool(const TExternalTool &tool)
{
    TToolContext context;
    TVornTabSheet *tab = m_editors->GetTab(-1);
    if (tab && !tab->FileName().isEmpty())
        context.file = QFileInfo(tab->FileName()).absoluteFilePath();
    if (TFormEditor *editor = activeCodeEditor()) {
        context.line = editor->CaretLine();
        context.column = editor->CaretColumn();
        context.word = editor->WordAtCaret();
        context.selection = editor->Texto()->selectedText();
    }
    if (const TProject *project = m_projects.Current()) {
        context.projectFile = project->FileName();
        context.projectRoot = ExcludeTrailingSeparator(project->Root());
        context.program = project->OutputFolder() + project->OutputFileName();
    }
    // Saving comes after the context is gathered and before anything starts. If the save fails,
    // the tool does not run.
    if (tool.saveFirst && !m_editors->SaveAll())
        return false;
    QString program = ExpandToolText(tool.program.trimmed(), context);
    // A name without a slash is looked up on PATH, e.g. "make" becomes its full path; a name
    // containing a slash is used as given.
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            UserPrompt().ShowError(tr("Programa da ferramenta \"%1\" não encontrado.").arg(program));
            return false;
        }
        program = found;
    }
    const QStringList arguments = ToolArguments(tool.arguments, context);
    QString folder = ExpandToolText(tool.folder.trimmed(), context);
    // Fallback order: the file's folder, then the project root, then currentWorkingFolder().
    if (folder.isEmpty())
        folder = !context.file.isEmpty() ? QFileInfo(context.file).absolutePath()
                 : !context.projectRoot.isEmpty() ? context.projectRoot
                                                  : currentWorkingFolder();
    if (!QFileInfo(folder).isDir()) {
        UserPrompt().ShowError(tr("Pasta de trabalho da ferramenta não encontrada: %1").arg(folder));
        return false;
    }
    switch (tool.output) {
    case TToolOutput::Terminal: {
        const QString terminal = FindTerminal(Preferences().TerminalCommand, QProcessEnvironment::systemEnvironment());
        if (terminal.isEmpty()) {
            UserPrompt().ShowError(tr("Nenhum terminal encontrado para a ferramenta \"%1\".").arg(tool.name));
            return false;
        }
        // TerminalLaunchFor builds the terminal program and arguments that will run the tool
        // inside it.
        const TerminalLaunch launch = TerminalLaunchFor(terminal, program, arguments, folder);
        if (StartTool(launch.program, launch.arguments, folder))
            return true;
        // A failed start falls through to the shared error message below.
        break;
    }
    case TToolOutput::Detached:
        if (StartTool(program, arguments, folder))
            return true;
        break;
    case TToolOutput::Page:
        // Runs on the build tool's output page; its result is returned as is, without the error
        // message below.
        return Tool<TBuildTool>()->StartOnOutputPage(program, arguments, folder);
    }
    UserPrompt().ShowError(tr("Não foi possível iniciar: %1").arg(program));
    return false;
}

} // namespace vorn
