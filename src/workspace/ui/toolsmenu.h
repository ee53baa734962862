#pragma once
// The Ferramentas menu and its neighbours: the user's own tools, the
// terminal, the file manager, web searches on the selected text, the update
// check, the about box, and the active document printed, exported or sent
// by mail.

#include "workspace/ui/windowbench.h"
#include "workspace/exporter.h"

#include <QObject>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QAction;

namespace vorn {

class TVornPrinter;
struct TExternalTool;

class TToolsMenu : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TToolsMenu(IWindowBench &bench);
    ~TToolsMenu() override;
    void Initialise(IWorkbench &bench) override;

    // The user's tools: "Configurar Ferramentas...", their entries in the
    // Ferramentas menu, and one run (false, with a message, when it cannot start).
    void ConfigureExternalTools();
    void RefreshExternalToolsMenu();
    bool RunExternalTool(const TExternalTool &tool);
    // An address in the browser (the system's until the browser tab exists).
    void OpenAddress(const QString &address);
    bool StartTool(const QString &program, const QStringList &arguments, const QString &folder);
    // "Checar novas atualizações...": the version page fetched in the
    // background (the "Update" section's Address), then the verdict.
    void CheckForUpdates();
    // "Como HTML..." / "Como RTF...": the active code editor's text, coloured, to a file.
    void ExportActiveDocument(TExportFormat format);
    // The mail commands: the file attached (the selected one, or the tab's),
    // the editor's text (its selection) as the message, or as HTML attached.
    enum class MailForm { Attachment, TabAttachment, Text, Html };
    void SendByMail(MailForm form);

    QNetworkAccessManager *network = nullptr;
    // Tests see what would be opened or started through these.
    std::function<void(const QString &)> openAddress;
    std::function<bool(const QString &, const QStringList &, const QString &)> startTool;

private:
    QString SelectedEditorText() const;
    void showUpdateResult();
    bool activeDocumentForSending(QString &name, QString &text, bool selectionOnly);

    IWindowBench &m_bench;
    std::unique_ptr<TVornPrinter> m_printer;
    QList<QAction *> m_externalToolActions;
};

} // namespace vorn
