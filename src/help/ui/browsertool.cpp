/*
 * Registers the browser as a workbench tool: a tab factory whose tabs wrap a web client hooked to
 * the workbench for running actions, showing errors and filling the start page, plus a command
 * that opens the start page.
 */
#include "help/ui/browsertool.h"
#include "workbench/commandids.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "help/ui/webclient.h"
#include "workbench/ui/actionregistry.h"

#include <QAction>
#include <QCoreApplication>

namespace vorn {

namespace {

class TBrowserContent : public ITabContent
{
public:
    explicit TBrowserContent(TFormWebClient *web) : m_web(web)
    {
        // Caption changes are forwarded to the tab's changed callback when one is set, so the tab
        // title follows the page.
        m_watch = QObject::connect(web, &TFormWebClient::captionChanged, web, [this] {
            if (changed)
                changed();
        });
    }
    // The connection's lambda captures this, so it is cut before the content goes away.
    ~TBrowserContent() override { QObject::disconnect(m_watch); }
    QWidget *Widget() const override { return m_web; }
    QString DisplayName() const override
    {
        return m_web->Caption().isEmpty() ? QCoreApplication::translate("TBrowserTool", "Página Web") : m_web->Caption();
    }
    int StatePicture() const override { return 2; }
    QWidget *KeyContext() const override { return m_web; }

private:
    TFormWebClient *m_web;
    QMetaObject::Connection m_watch;
};

class TBrowserTabs : public ITabFactory
{
public:
    explicit TBrowserTabs(IWorkbench *bench) : m_bench(bench) {}
    QString Kind() const override { return kBrowserTabKind; }
    // Pages, HTML files and the start page.
    bool Opens(const QString &fileName) const override
    {
        const QString ext = ExtractFileExt(fileName).toLower();
        // Extensions compare lower-cased; any text containing "://" counts as an address.
        return ext == QLatin1String(".html") || ext == QLatin1String(".htm") || fileName.contains(QStringLiteral("://"));
    }
    bool NeedsNoFile() const override { return true; }
    std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *) override
    {
        auto *web = new TFormWebClient(m_bench ? StartPageFileName(m_bench->Folders()) : QString(), request.parent);
        if (IWorkbench *bench = m_bench) {
            // The start page's links run the window's commands and show its projects.
            web->runAction = [bench](const QString &name) {
                bench->UpdateActions();
                if (QAction *action = bench->Actions().Action(name); action && action->isEnabled())
                    action->trigger();
            };
            web->showError = [bench](const QString &why) { bench->Prompt().ShowError(why); };
            web->startPageInputs = [bench] {
                TStartPageInputs inputs;
                inputs.project = bench->CurrentProjectFile();
                // At most nine recent projects, matching the single-digit slots the template
                // markers and recent-project addresses use.
                inputs.recent = bench->RecentProjects().mid(0, 9);
                std::tie(inputs.newVersion, inputs.newRelease) = bench->NewerVersion();
                return inputs;
            };
        }
        auto content = std::make_unique<TBrowserContent>(web);
        web->Navigate(request.fileName);
        return content;
    }

private:
    IWorkbench *m_bench;
};

} // namespace

std::unique_ptr<ITabFactory> MakeBrowserTabs(IWorkbench *bench) { return std::make_unique<TBrowserTabs>(bench); }

void TBrowserTool::Initialise(IWorkbench &bench)
{
    bench.AddTabFactory(MakeBrowserTabs(&bench));
    // The lambda keeps a reference to the workbench, which must outlive the action; the address
    // maps to "home" in VornAddressCommand.
    bench.Actions().Add(cmd::HelpShowHomePage,
                        QCoreApplication::translate("TBrowserTool", "&Exibir página inicial"), QKeySequence(),
                        [&bench] { bench.OpenFile(QStringLiteral("vorn://default.htm"), kBrowserTabKind); });
}

} // namespace vorn
