/*
 * Registers the window's Tools, File and Help commands with the workbench's action registry:
 * printing, HTML/RTF export, sending by mail, web searches, the terminal, programs of other
 * systems, the desktop's file manager, the update check and the about box. The commands read the
 * active tab through the bench when they are triggered, not when they are registered, so they
 * follow whichever tab is current. One printer is made on first use, and its set-up is saved to
 * the program's settings file after each accepted dialog. The update check fetches the version
 * file before showUpdateResult reads it. The external tools menu is rebuilt from the settings each
 * time it is configured.
 */
#include "workspace/ui/toolsmenu.h"
#include "workbench/commandids.h"

#include "textutils/ui/masterkeywords.h"

#include "workspace/ui/buildtool.h"
#include "workspace/ui/printing.h"
#include "workspace/exporter.h"
#include "workspace/mailsend.h"
#include <QAbstractPrintDialog>
#include <QCheckBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QFileDialog>
#include <QApplication>
#include <QDockWidget>
#include "workspace/ui/projectpage.h"

#include "core/paths.h"
#include "core/version.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "builder/compilerlist.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"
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
#include "workspace/ui/windowbench.h"
#include "process/messagelistmodel.h"
#include "project/projecttree.h"
#include "project/projectlist.h"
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

// Only keeps the bench; no action exists until Initialise registers them.
TToolsMenu::TToolsMenu(IWindowBench &bench) : m_bench(bench) {}

TToolsMenu::~TToolsMenu() = default;


namespace {

// The missing program's name fills the %1 of the translated message.
QString notFound(const QString &program)
{
    return QCoreApplication::translate("ToolsMenu", "Aplicativo \"%1\" não foi localizado!").arg(program);
}

// Shows `file` selected in the desktop's file manager; else opens its
// folder. False when nothing could show it (no file manager).
bool showInFileManager(const QString &file, const QString &folder)
{
    // An empty file skips the D-Bus request and goes straight to opening the folder.
    if (!file.isEmpty()) {
        // Asks the freedesktop FileManager1 service on the session bus, which can open a folder
        // with the item selected.
        QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"));
        // Without a service answering that name the interface is invalid, and the folder is opened
        // instead.
        if (manager.isValid()) {
            // ShowItems takes a list of file URLs and a startup id, left empty here; the call
            // waits for the reply.
            const QDBusMessage reply = manager.call(QStringLiteral("ShowItems"),
                                                    QStringList{QUrl::fromLocalFile(file).toString()}, QString());
            // Any reply that is not an error counts as shown.
            if (reply.type() != QDBusMessage::ErrorMessage)
                return true;
        }
    }
    // The desktop's URL handler opens the folder, and its success becomes the result, so the
    // caller can report that nothing could show it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString noFileManager(const QString &folder)
{
    return QCoreApplication::translate("ToolsMenu", "Nenhum gerenciador de arquivos pôde mostrar a pasta \"%1\".").arg(folder);
}

} // namespace

// An empty string when there is no tab; GetTab(-1) is used throughout as the active tab.
QString TToolsMenu::SelectedEditorText() const
{
    const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    return tab ? tab->SelectedText() : QString();
}

// An empty address is ignored. The openAddress hook, when set, takes every address; without it the
// address goes to the editors' OpenFile.
void TToolsMenu::OpenAddress(const QString &address)
{
    if (address.isEmpty())
        return;
    if (openAddress)
        openAddress(address);
    else
        m_bench.Editors()->OpenFile(address, QString(), true);
}

// The startTool hook, when set, replaces the detached start; either way the result says whether
// the program started.
bool TToolsMenu::StartTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    // The folder goes to the child as its working folder, never into a command line.
    if (startTool)
        return startTool(program, arguments, folder);
    return QProcess::startDetached(program, arguments, folder);
}

// Every lambda registered here captures this, so the menu must outlive the actions it adds to the
// registry.
void TToolsMenu::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    // Evaluated on each call, so an action acts on the tab that is active when it is triggered.
    auto tab = [this] { return m_bench.Editors()->GetTab(-1); };
    // Handed to the registry as the condition of the commands that need a code editor.
    auto hasCodeEditor = [tab] { return tab() && tab()->Editor() != nullptr; };
    // Printing: one printer for the program, its set-up kept between runs.
    auto printer = [this]() -> TVornPrinter & {
        // Made on first use and loaded from the settings file; later calls reuse it, so the set-up
        // chosen in one dialog carries over to the next print in the same run.
        if (!m_printer) {
            m_printer = std::make_unique<TVornPrinter>();
            m_printer->LoadSettings(ProgramSettingsFileName(m_bench.Folders()));
        }
        return *m_printer;
    };
    // An unsaved tab has an empty file name and shows its display name; otherwise only the file's
    // name, without its folder, is shown. It dereferences the tab without a check, so callers test
    // the tab first.
    auto editorTitle = [tab] {
        TVornTabSheet *t = tab();
        return t->FileName().isEmpty() ? t->DisplayName() : ExtractFileName(t->FileName());
    };
    a.Add(cmd::FilePrintSetup, tr("Configurar impressão..."), QKeySequence(), [this, printer] {
        QPrintDialog dialog(&printer(), m_bench.Window());
        dialog.setWindowTitle(tr("Configurar impressão"));
        // All options are cleared, so this dialog only chooses the printer and its set-up, without
        // a page range or copies.
        dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
        if (dialog.exec() == QDialog::Accepted)
            printer().SaveSettings(ProgramSettingsFileName(m_bench.Folders()));
    });
    a.Add(cmd::FileConfigurePage, tr("Configurar página..."), QKeySequence(), [this, printer] {
        QPageSetupDialog dialog(&printer(), m_bench.Window());
        if (dialog.exec() == QDialog::Accepted)
            printer().SaveSettings(ProgramSettingsFileName(m_bench.Folders()));
    });
    a.Add(cmd::FilePrintPreview, tr("Visualizar impressão..."), QKeySequence(),
          [this, printer, tab, editorTitle] {
              TVornTabSheet *t = tab();
              if (!t || !t->Editor())
                  return;
              // The preview renders through the same shared printer, with the tab's title as the
              // window title.
              QPrintPreviewDialog preview(&printer(), m_bench.Window());
              preview.setWindowTitle(editorTitle());
              QsciScintilla *sci = t->Editor()->Texto();
              // paintRequested can come more than once while the preview is open; the lambda
              // captures locals by reference, which stay valid because it runs only inside exec.
              connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                      [&](QPrinter *) { printer().PrintEditor(sci, editorTitle()); });
              preview.exec();
          }, hasCodeEditor);
    a.Add(cmd::FilePrint, tr("Imprimir..."), QKeySequence(), [this, printer, tab, editorTitle] {
        TVornTabSheet *t = tab();
        if (!t || !t->Editor())
            return;
        QsciScintilla *sci = t->Editor()->Texto();
        TVornPrinter &p = printer();
        QPrintDialog dialog(&p, m_bench.Window());
        // The selection choice is offered only when the editor has selected text.
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintCollateCopies |
                          (sci->hasSelectedText() ? QAbstractPrintDialog::PrintSelection
                                                   : QAbstractPrintDialog::PrintDialogOptions()));
        // A widget with the line-number choice, shown as an extra tab of the print dialog.
        auto *extras = new QWidget;
        extras->setWindowTitle(tr("Vorn Studio"));
        auto *extrasLayout = new QVBoxLayout(extras);
        auto *numbers = new QCheckBox(tr("Imprimir os números de &linha"), extras);
        numbers->setChecked(p.PrintLineNumbers);
        extrasLayout->addWidget(numbers);
        extrasLayout->addStretch(1);
        dialog.setOptionTabs({extras});
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The line-number choice is kept and saved only after the dialog is accepted.
        p.PrintLineNumbers = numbers->isChecked();
        p.SaveSettings(ProgramSettingsFileName(m_bench.Folders()));
        int from = -1, to = -1;
        // The range is read from the QPrinter base, where the print dialog set it.
        if (p.QPrinter::printRange() == QPrinter::Selection) {
            int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
            sci->getSelection(&l1, &i1, &l2, &i2);
            from = l1;
            to = l2;
        }
        if (!p.PrintEditor(sci, editorTitle(), from, to))
            m_bench.Prompt().ShowError(tr("Não foi possível imprimir o documento."));
    }, hasCodeEditor);

    // Export and mail.
    struct Export { QLatin1StringView name; const char *caption; TExportFormat format; };
    // Each entry pairs a command id with a caption marked by QT_TR_NOOP, translated by tr at
    // registration, and a format.
    for (const Export &e : {Export{cmd::ExportAsHTML, QT_TR_NOOP("Como HTML..."), TExportFormat::Html},
                            Export{cmd::ExportAsRTF, QT_TR_NOOP("Como RTF..."), TExportFormat::Rtf}}) {
        // The format is copied into the lambda because the lambda outlives the loop.
        const TExportFormat format = e.format;
        a.Add(QString(e.name), tr(e.caption), QKeySequence(), [this, format] { ExportActiveDocument(format); },
              hasCodeEditor);
    }
    // The same pattern for the four mail forms.
    struct Mail { QLatin1StringView name; const char *caption; MailForm form; };
    for (const Mail &m : {Mail{cmd::FileSendByMail, QT_TR_NOOP("E-mail como anexo..."), MailForm::Attachment},
                          Mail{cmd::FileSendByMailAsHtmlBody, QT_TR_NOOP("E-mail como HTML..."), MailForm::Html},
                          Mail{cmd::FileSendByMailAsBody, QT_TR_NOOP("E-mail como texto..."), MailForm::Text},
                          Mail{cmd::FileSendByMailTab, QT_TR_NOOP("Enviar como anexo..."), MailForm::TabAttachment}}) {
        const MailForm form = m.form;
        // Attachment gets no condition, because it can send a file selected in the explorer or
        // project page with no editor open; the other three need a code editor.
        a.Add(QString(m.name), tr(m.caption), QKeySequence(), [this, form] { SendByMail(form); },
              form == MailForm::Attachment ? std::function<bool()>() : std::function<bool()>(hasCodeEditor));
    }

    // A translation needs a selection and stops with an error without one. The other services fall
    // back to the word at the active editor's caret, which stays empty when there is no editor.
    // Each service's host is read from the settings on every search.
    auto search = [this](WebService service) {
        // Without a selection, the word at the caret; a translation wants a selection.
        QString text = SelectedEditorText();
        if (text.isEmpty() && service == WebService::Translate) {
            m_bench.Prompt().ShowError(tr("Selecione no editor o texto a traduzir."));
            return;
        }
        if (text.isEmpty())
            if (TFormEditor *editor = m_bench.ActiveEditor())
                text = editor->WordAtCaret();
        const PrivateProfile settings(ProgramSettingsFileName(m_bench.Folders()));
        OpenAddress(WebSearchAddress(service, WebServiceHost(service, settings), text));
    };
    a.Add(cmd::ToolsConfigureTools, tr("C&onfigurar Ferramentas..."), QKeySequence(),
          [this] { ConfigureExternalTools(); });
    a.Add(cmd::ToolsTranslate, tr("&Traduzir Texto"), QKeySequence(),
          [search] { search(WebService::Translate); });
    a.Action(cmd::ToolsTranslate)->setToolTip(tr("Traduzir Texto selecionado"));
    a.Add(cmd::ToolsPrompt, tr("&Prompt de comando"), QKeySequence(), [this] {
        // The terminal is looked up on each use from the preferences and the environment; when
        // none is found an error is shown.
        const QString terminal = FindTerminal(m_bench.Preferences().TerminalCommand, QProcessEnvironment::systemEnvironment());
        if (terminal.isEmpty()) {
            m_bench.Prompt().ShowError(notFound(tr("terminal")));
            return;
        }
        // Split with shell-like quoting: a terminal "xterm -fa Mono" starts xterm with the
        // arguments -fa and Mono, in the tools folder.
        QStringList words = QProcess::splitCommand(terminal);
        const QString program = words.takeFirst();
        StartTool(program, words, m_bench.ToolsFolder());
    });
    a.Action(cmd::ToolsPrompt)->setToolTip(tr("Exibe o prompt de comando"));
    // Programs of other systems: shown only when their path is set ("Tools" section).
    struct Outside
    {
        // The command id of the entry.
        QLatin1StringView action;
        // Its caption (the text tr translates), its key in the "Tools" section of the settings,
        // and the name used in the error message.
        const char *caption, *key, *name;
    };
    for (const Outside &o : {Outside{cmd::ToolsPellesC, "P&elles C IDE", "PellesC", "Pelles C"},
                             Outside{cmd::ToolsPrometheus, "P&rometheus 2000", "Prometheus", "Prometheus 2000"}}) {
        // Copied into QStrings because the lambdas below outlive the loop.
        const QString key = QString::fromLatin1(o.key), name = QString::fromLatin1(o.name);
        // Read from the settings file on each call, so a path changed in the file is used at the
        // next trigger.
        auto path = [this, key] {
            return PrivateProfile(ProgramSettingsFileName(m_bench.Folders())).ReadString(QStringLiteral("Tools"), key).trimmed();
        };
        a.Add(QString::fromLatin1(o.action), tr(o.caption), QKeySequence(), [this, path, name] {
            const QString program = path();
            // The path must name an existing file; otherwise the error names the program.
            if (program.isEmpty() || !QFileInfo(program).isFile()) {
                m_bench.Prompt().ShowError(notFound(name));
                return;
            }
            // Started without arguments, in the program's own folder.
            StartTool(program, {}, QFileInfo(program).absolutePath());
        });
        // Visibility is set once here, from the path the settings hold during Initialise.
        a.Action(QString::fromLatin1(o.action))->setVisible(!path().isEmpty());
    }
    // The explorer's first selected file is shown when there is one. The folder is the explorer's,
    // unless the left pages show another page and a project is open, in which case it is the
    // project's root.
    a.Add(cmd::ToolsExplorer, tr("Explorar esta pasta..."), QKeySequence(), [this] {
        const QStringList selected = m_bench.Explorer()->SelectedFiles();
        QString folder = m_bench.Explorer()->Folder();
        if (m_bench.LeftPages()->currentWidget() != m_bench.Explorer() && m_bench.Projects().Current())
            folder = m_bench.Projects().Current()->Root();
        if (!showInFileManager(selected.value(0), folder))
            m_bench.Prompt().ShowError(noFileManager(folder));
    });
    // Shows the active tab's file in its folder; an unsaved tab, or no tab, does nothing.
    a.Add(cmd::ToolsExplorerHere, tr("Explorar esta pasta..."), QKeySequence(), [this] {
        const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
        if (!tab || tab->FileName().isEmpty())
            return;
        const QString folder = QFileInfo(tab->FileName()).absolutePath();
        if (!showInFileManager(tab->FileName(), folder))
            m_bench.Prompt().ShowError(noFileManager(folder));
    });

    // The same action object goes onto the explorer page's toolbar, so its enabled and visible
    // state are shared with the menu entry.
    m_bench.Explorer()->ToolBar()->addAction(a.Action(cmd::ToolsExplorer));
    a.Action(cmd::ToolsExplorer)->setIcon(m_bench.Window()->style()->standardIcon(QStyle::SP_DirOpenIcon));

    // The web searches take Ctrl+F1, Alt+F1 and Shift+F1.
    a.Add(cmd::HelpGoogle, tr("G&oogle Pesquisar..."), QKeySequence(Qt::CTRL | Qt::Key_F1),
          [search] { search(WebService::Google); });
    a.Action(cmd::HelpGoogle)->setToolTip(tr("Pesquisar no Google"));
    a.Add(cmd::HelpMsdnSeek, tr("&MSDN Pesquisar..."), QKeySequence(Qt::ALT | Qt::Key_F1),
          [search] { search(WebService::Msdn); });
    a.Action(cmd::HelpMsdnSeek)->setToolTip(tr("Procurar no MSDN o texto selecionado"));
    a.Add(cmd::HelpxHDNdoc, tr("&xHDN On-line"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
          [search] { search(WebService::XHarbourDocs); });
    a.Action(cmd::HelpxHDNdoc)->setToolTip(tr("Look at xHDN documentation"));
    // No reference of BCC ships: the entry stays out of the menu.
    a.Add(cmd::HelpBorlandBCC, tr("&BCC - Guia de Referência"), QKeySequence(),
          [this] { m_bench.Prompt().ShowInfo(tr("Em desenvolvimento!")); })
        ->setVisible(false);
    a.Add(cmd::HelpCheckNewRelease, tr("C&hecar novas atualizações..."), QKeySequence(),
          [this] { CheckForUpdates(); });
    // The program title is HTML-escaped because the text is rich text; the Qt version is the one
    // the program runs with.
    a.Add(cmd::HelpAbout, tr("&Sobre a Vorn Studio..."), QKeySequence(), [this] {
        QMessageBox::about(m_bench.Window(), tr("Sobre a Vorn Studio"),
                           tr("<b>%1</b><p>Ambiente de desenvolvimento para a família xBase: Harbour, xHarbour e "
                              "Clipper, com fontes em C.</p><p>Qt %2</p>")
                               .arg(ProgramTitleText().toHtmlEscaped(), QString::fromLatin1(qVersion())));
    });
    a.Action(cmd::HelpAbout)->setToolTip(tr("Exibe informações sobre este aplicativo"));
}

// The check stops only when a reachability backend loads and reports Disconnected. No backend, or
// an unknown state, goes on to the fetch.
void TToolsMenu::CheckForUpdates()
{
    // The system says there is no network at all: nothing to ask. (No
    // backend, or an unknown state, is no reason to stop.)
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) &&
        QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected) {
        m_bench.Prompt().ShowError(tr("Não há conexão com a internet disponível neste momento!") + u'\n' +
                               tr("Não é possível verificar se há atualizações disponíveis."));
        return;
    }
    // The "Address" key of the "Update" section; when it is empty, showUpdateResult judges
    // whatever version file is already there.
    const PrivateProfile settings(ProgramSettingsFileName(m_bench.Folders()));
    const QString address = settings.ReadString(QStringLiteral("Update"), QStringLiteral("Address")).trimmed();
    if (address.isEmpty()) {
        // Nowhere to ask: a version file already here is all there is.
        showUpdateResult();
        return;
    }
    // Made once, owned by this menu, and reused by later checks.
    if (!network)
        network = new QNetworkAccessManager(this);
    // Given the version file's name; showUpdateResult then reads that same file.
    auto *fetch = new TVersionFetch(network, QUrl(address), VersionFileName(m_bench.Folders()), this);
    // Both arguments are ignored, because the verdict comes only from reading the version file.
    connect(fetch, &TVersionFetch::finished, this, [this, fetch](bool, const QString &) {
        // deleteLater, not delete, because the fetch is still emitting the signal that runs this
        // handler.
        fetch->deleteLater();
        showUpdateResult();
    });
    fetch->Start();
}

// Reads the version file, and UpdateVerdict decides from it and the read flag: Failed shows an
// error, Current shows an info message, and Newer goes on to the dialog.
void TToolsMenu::showUpdateResult()
{
    bool ok = false;
    const TVersionInfo info = ReadVersionFile(VersionFileName(m_bench.Folders()), &ok);
    switch (UpdateVerdict(info, ok)) {
    case TUpdateVerdict::Failed:
        m_bench.Prompt().ShowError(tr("Ocorreu um erro durante o processo e infelizmente não foi possível verificar se há "
                                  "atualizações disponíveis para o seu produto. Por favor, tente mais tarde executar "
                                  "novamente este procedimento e desde já pedimos desculpas pelo transtorno."));
        return;
    case TUpdateVerdict::Current:
        m_bench.Prompt().ShowInfo(tr("Parabéns! Você já está utilizando a versão mais recente da Vorn Studio e portanto não "
                                 "há atualizações disponíveis."),
                              tr("Vorn Studio v%1 Release %2").arg(info.version, info.release));
        return;
    case TUpdateVerdict::Newer:
        break;
    }
    // The "DownloadPage" key of the "Update" section backs the visit button and stands in for a
    // link that is not https.
    const PrivateProfile settings(ProgramSettingsFileName(m_bench.Folders()));
    const QString productPage = settings.ReadString(QStringLiteral("Update"), QStringLiteral("DownloadPage")).trimmed();
    // Only an https link is followed; it opens in the browser, nothing is downloaded here.
    const QString link = QUrl(info.link).scheme() == QLatin1String("https") ? info.link : productPage;
    QDialog dialog(m_bench.Window());
    dialog.setObjectName(QStringLiteral("UpdateDialog"));
    dialog.setWindowTitle(tr("Informações sobre a Vorn Studio"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *heading = new QLabel(tr("Vorn Studio versão %1 Release %2").arg(info.version, info.release), &dialog);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    heading->setFont(big);
    // Plain text, so version strings from the file are never shown as markup.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(tr("Uma nova versão da Vorn Studio foi encotrada!"), &dialog));
    // The installed version is the one built into the program, kProgramVersion.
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
    // Each literal "#10" in the notes becomes a line break.
    text.replace(QStringLiteral("#10"), QStringLiteral("\n"));
    notes->setPlainText(text.isEmpty() ? tr("Não há nenhuma nota ou informação adicional disponível.") : text);
    layout->addWidget(notes, 1);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *visit = buttons->addButton(tr("&Visitar site do produto"), QDialogButtonBox::ActionRole);
    QPushButton *download = buttons->addButton(tr("Clique aqui para fazer o download da última versão!"),
                                               QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Fechar"), QDialogButtonBox::RejectRole);
    // Each button is disabled when its address is empty.
    visit->setEnabled(!productPage.isEmpty());
    download->setEnabled(!link.isEmpty());
    // The handlers capture by reference locals that live until exec returns; each opens its
    // address and then closes the dialog.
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
    // Queued, so the hook runs once exec's event loop is running with the dialog shown.
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(&dialog, [&] { m_bench.DialogHook()(dialog); }, Qt::QueuedConnection);
    dialog.exec();
}


// The dialog starts from the tools in the settings file. Only on accept are they written and
// saved, and the menu is rebuilt even when saving failed.
void TToolsMenu::ConfigureExternalTools()
{
    const QString settingsFile = ProgramSettingsFileName(m_bench.Folders());
    TExternalToolsDialog dialog(ReadExternalTools(PrivateProfile(settingsFile)), m_bench.Window());
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(&dialog, [&] { m_bench.DialogHook()(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrivateProfile settings(settingsFile);
    WriteExternalTools(settings, dialog.Tools());
    QString error;
    if (!settings.Save(&error))
        m_bench.Prompt().ShowError(tr("Não foi possível gravar as ferramentas: %1").arg(error));
    RefreshExternalToolsMenu();
}

// Without a "tools" menu nothing is touched. Otherwise the actions added last time, separator
// included, are removed and deleted later. Then a separator and one action per tool are added in
// the order the settings hold, or nothing at all when there are no tools.
void TToolsMenu::RefreshExternalToolsMenu()
{
    QMenu *toolsMenu = m_bench.Menu(QStringLiteral("tools"));
    if (!toolsMenu)
        return;
    for (QAction *action : m_externalToolActions) {
        toolsMenu->removeAction(action);
        action->deleteLater();
    }
    m_externalToolActions.clear();
    const std::vector<TExternalTool> tools =
        ReadExternalTools(PrivateProfile(ProgramSettingsFileName(m_bench.Folders())));
    if (tools.empty())
        return;
    m_externalToolActions << toolsMenu->addSeparator();
    for (const TExternalTool &tool : tools) {
        QAction *action = toolsMenu->addAction(tool.name);
        action->setObjectName(QStringLiteral("externalTool"));
        action->setToolTip(tool.program);
        // The tool is captured by value, so edits in the settings take effect only at the next
        // rebuild.
        connect(action, &QAction::triggered, this, [this, tool] { RunExternalTool(tool); });
        m_externalToolActions << action;
    }
}

// The context takes the active tab's absolute file path, the active editor's caret line, column,
// word and selection, and the current project's file, root and output program. Fields stay at
// their defaults when there is no tab, editor or project.
bool TToolsMenu::RunExternalTool(const TExternalTool &tool)
{
    TToolContext context;
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    if (tab && !tab->FileName().isEmpty())
        context.file = QFileInfo(tab->FileName()).absoluteFilePath();
    if (TFormEditor *editor = m_bench.ActiveEditor()) {
        context.line = editor->CaretLine();
        context.column = editor->CaretColumn();
        context.word = editor->WordAtCaret();
        context.selection = editor->Texto()->selectedText();
    }
    if (const TProject *project = m_bench.Projects().Current()) {
        context.projectFile = project->FileName();
        context.projectRoot = ExcludeTrailingSeparator(project->Root());
        context.program = project->OutputFolder() + project->OutputFileName();
    }
    // With saveFirst, a failed SaveAll stops the tool before it starts.
    if (tool.saveFirst && !m_bench.Editors()->SaveAll())
        return false;
    QString program = ExpandToolText(tool.program.trimmed(), context);
    // A program without a slash is searched on PATH; for example "make" might resolve to
    // "/usr/bin/make". A path with a slash is used as it stands.
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            m_bench.Prompt().ShowError(tr("Programa da ferramenta \"%1\" não encontrado.").arg(program));
            return false;
        }
        program = found;
    }
    const QStringList arguments = ToolArguments(tool.arguments, context, program);
    QString folder = ExpandToolText(tool.folder.trimmed(), context);
    // An empty folder falls back to the file's folder, then to the project root, then to the
    // working folder.
    if (folder.isEmpty())
        folder = !context.file.isEmpty() ? QFileInfo(context.file).absolutePath()
                 : !context.projectRoot.isEmpty() ? context.projectRoot
                                                  : m_bench.WorkingFolder();
    // The folder must exist before anything is started.
    if (!QFileInfo(folder).isDir()) {
        m_bench.Prompt().ShowError(tr("Pasta de trabalho da ferramenta não encontrada: %1").arg(folder));
        return false;
    }
    switch (tool.output) {
    case TToolOutput::Terminal: {
        const QString terminal = FindTerminal(m_bench.Preferences().TerminalCommand, QProcessEnvironment::systemEnvironment());
        if (terminal.isEmpty()) {
            m_bench.Prompt().ShowError(tr("Nenhum terminal encontrado para a ferramenta \"%1\".").arg(tool.name));
            return false;
        }
        // The program is wrapped in a launch of the terminal and runs in the same folder.
        const TerminalLaunch launch = TerminalLaunchFor(terminal, program, arguments, folder);
        if (StartTool(launch.program, launch.arguments, folder))
            return true;
        break;
    }
    case TToolOutput::Detached:
        if (StartTool(program, arguments, folder))
            return true;
        break;
    case TToolOutput::Page:
        // The output page's result is returned as it is, without the generic error below.
        return m_bench.Tool<TBuildTool>()->StartOnOutputPage(program, arguments, folder);
    }
    // Reached only when a terminal or detached start failed.
    m_bench.Prompt().ShowError(tr("Não foi possível iniciar: %1").arg(program));
    return false;
}

// Fails with a message when there is no tab, when the tab has no code editor, or when it has
// neither a file name nor a display name. A saved tab gives its full path. The text is the
// selection only when selectionOnly is set and something is selected; otherwise it is the whole
// text.
bool TToolsMenu::activeDocumentForSending(QString &name, QString &text, bool selectionOnly)
{
    TVornTabSheet *t = m_bench.Editors()->GetTab(-1);
    if (!t) {
        m_bench.Prompt().ShowError(tr("Não há documento aberto para ser enviado!"));
        return false;
    }
    if (!t->Editor()) {
        m_bench.Prompt().ShowError(tr("O arquivo atualmente aberto não suporta esta operação."));
        return false;
    }
    name = t->FileName().isEmpty() ? t->DisplayName() : t->FileName();
    if (name.isEmpty()) {
        m_bench.Prompt().ShowError(tr("Não foi possível determinar o arquivo original para enviar."));
        return false;
    }
    QsciScintilla *sci = t->Editor()->Texto();
    text = selectionOnly && sci->hasSelectedText() ? sci->selectedText() : t->Editor()->Text();
    return true;
}

void TToolsMenu::ExportActiveDocument(TExportFormat format)
{
    QString name, text;
    // An export always takes the whole text, never the selection.
    if (!activeDocumentForSending(name, text, false))
        return;
    const bool html = format == TExportFormat::Html;
    FileNameRequest request;
    request.save = true;
    request.title = tr("Exportar para...");
    request.folder = m_bench.WorkingFolder();
    // The suggested name keeps the document's name with the extension changed: "main.prg" becomes
    // "main.html".
    request.fileName = ChangeFileExt(ExtractFileName(name), html ? QStringLiteral(".html") : QStringLiteral(".rtf"));
    request.filter = html ? tr("Documento HTML (*.htm,*.html)|*.htm;*.html")
                          : tr("Documento RTF (*.rtf)|*.rtf");
    request.defaultExt = html ? QStringLiteral("html") : QStringLiteral("rtf");
    const auto target = m_bench.Prompt().AskFileName(request);
    // An empty answer means the user cancelled.
    if (!target)
        return;
    // The returned text is empty on success and is otherwise shown as the error.
    const QString error = ExportToFile(format, *target, text, ExtractFileName(name), m_bench.Preferences(), name, MasterKeywords());
    if (!error.isEmpty()) {
        m_bench.Prompt().ShowError(error);
        return;
    }
    // Asks whether to open the export, with No as the default; when no program opens the file, an
    // error names it.
    if (m_bench.Prompt().Message(tr("Arquivo exportado com sucesso! Deseja abri-lo no seu editor padrão para visualizar os "
                                "resultados?"),
                             tr("Exportação concluída!"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) == PromptResult::Yes &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(*target)))
        m_bench.Prompt().ShowError(tr("Nenhum programa abre este arquivo: ") + *target);
}

void TToolsMenu::SendByMail(MailForm form)
{
    QString error;
    // The attachment forms send a file; the other two forms send the text, or the selection, in
    // the mail's body.
    if (form == MailForm::Attachment || form == MailForm::TabAttachment) {
        // The explorer's or the project's selected file, else the active tab's.
        QString file;
        // Only the plain Attachment form, with the left panel visible, takes the first selected
        // file of page 0 (the explorer) or page 1 (the project page).
        if (form == MailForm::Attachment && !m_bench.LeftPanel()->isHidden()) {
            if (m_bench.LeftPages()->currentIndex() == 0)
                file = m_bench.Explorer()->SelectedFiles().value(0);
            else if (m_bench.LeftPages()->currentIndex() == 1)
                file = m_bench.ProjectPage()->SelectedFiles().value(0);
        }
        if (file.isEmpty()) {
            TVornTabSheet *t = m_bench.Editors()->GetTab(-1);
            if (!t) {
                m_bench.Prompt().ShowError(tr("Não há documento aberto para ser enviado!"));
                return;
            }
            // An unsaved tab has no file to attach and is refused.
            if (t->FileName().isEmpty()) {
                m_bench.Prompt().ShowError(tr("Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo."));
                return;
            }
            file = t->FileName();
        }
        // The wait cursor covers the mail call and is restored right after it, whatever the
        // result.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        error = MailFileAsAttachment(file);
        QApplication::restoreOverrideCursor();
    } else {
        QString name, text;
        if (!activeDocumentForSending(name, text, true))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        error = form == MailForm::Text ? MailFileAsText(name, text) : MailFileAsHtml(name, text, m_bench.Preferences(), MasterKeywords());
        QApplication::restoreOverrideCursor();
    }
    if (!error.isEmpty())
        m_bench.Prompt().ShowError(error);
}

} // namespace vorn
