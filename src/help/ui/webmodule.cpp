// The web module: the only code of the program that links Qt WebEngine,
// loaded by CreateWebView when the first page is to be shown. It links Qt
// alone, none of the program's libraries (they would bring a second copy of
// their globals): what it needs of the program comes through IWebView.
#include "help/ui/webview.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorn {

namespace {

class TWebEngineView;

// The views alive, oldest first: the pages of our scheme are asked of them.
std::vector<TWebEngineView *> &liveViews()
{
    static std::vector<TWebEngineView *> views;
    return views;
}

TNavigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return TNavigation::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return TNavigation::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return TNavigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return TNavigation::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return TNavigation::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return TNavigation::Redirect;
    default:
        return TNavigation::Other;
    }
}

// Asks the view's owner before following an address.
class TPage : public QWebEnginePage
{
public:
    TPage(IWebView *view, QObject *parent) : QWebEnginePage(parent), m_view(view) {}
    void Forget() { m_view = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (m_view && m_view->acceptNavigation && !m_view->acceptNavigation(url, navigationOf(type), isMainFrame))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    IWebView *m_view;
};

class TWebEngineView : public QWebEngineView, public IWebView
{
public:
    explicit TWebEngineView(QWidget *parent) : QWebEngineView(parent)
    {
        m_page = new TPage(this, this);
        setPage(m_page);
        // A page opened from disk is the user's file, not the program's: its
        // scripts may not read other local files (an XMLHttpRequest to
        // file:///etc/...). The program's own pages come through its scheme.
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            if (onLoadStarted)
                onLoadStarted();
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (onLoadFinished)
                onLoadFinished(ok);
        });
        connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
            if (onUrlChanged)
                onUrlChanged(url);
        });
        connect(this, &QWebEngineView::titleChanged, this, [this](const QString &title) {
            if (onTitleChanged)
                onTitleChanged(title);
        });
        connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &link) {
            if (onLinkHovered)
                onLinkHovered(link);
        });
        connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
            if (auto done = std::exchange(m_printDone, nullptr))
                done(ok);
        });
        // The profile is shared: only this page's downloads are this view's.
        connect(m_page->profile(), &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest *download) {
                    if (download->page() != m_page || download->state() != QWebEngineDownloadRequest::DownloadRequested)
                        return;
                    const QString chosen =
                        chooseDownloadFile ? chooseDownloadFile(download->suggestedFileName()) : QString();
                    if (chosen.isEmpty()) {
                        download->cancel();
                        return;
                    }
                    const QFileInfo target(chosen);
                    download->setDownloadDirectory(target.absolutePath());
                    download->setDownloadFileName(target.fileName());
                    download->accept();
                });
        liveViews().push_back(this);
    }

    ~TWebEngineView() override
    {
        std::erase(liveViews(), this);
        // Nothing reaches the owner's callbacks while the view goes.
        m_page->Forget();
        blockSignals(true);
        QObject::disconnect(m_page, nullptr, this, nullptr);
        QObject::disconnect(m_page->profile(), nullptr, this, nullptr);
    }

    QWidget *Widget() override { return this; }
    void SetUrl(const QUrl &url) override { setUrl(url); }
    void SetHtml(const QString &html) override { setHtml(html); }
    QUrl Url() const override { return url(); }
    QString Title() const override { return title(); }
    void Stop() override { stop(); }
    void Back() override { back(); }
    void Forward() override { forward(); }
    void Reload() override { reload(); }
    bool CanGoBack() const override { return history()->canGoBack(); }
    bool CanGoForward() const override { return history()->canGoForward(); }
    void SetJavaScriptEnabled(bool on) override { settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on); }

    void FindText(const QString &text, bool backward, std::function<void(int, int)> done) override
    {
        findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                 [done](const QWebEngineFindTextResult &found) {
                     if (done)
                         done(found.activeMatch(), found.numberOfMatches());
                 });
    }

    qreal ZoomFactor() const override { return zoomFactor(); }
    void SetZoomFactor(qreal factor) override { setZoomFactor(factor); }

    void Print(QPrinter *printer, std::function<void(bool)> done) override
    {
        if (m_printDone) { // one print at a time
            if (done)
                done(false);
            return;
        }
        m_printDone = std::move(done);
        print(printer);
    }

    void RunJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done](const QVariant &value) {
            if (done)
                done(value);
        });
    }

private:
    TPage *m_page;
    std::function<void(bool)> m_printDone;
};

// The pages of our scheme, from the first view that has the page.
class TPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        for (TWebEngineView *view : liveViews()) {
            if (!view->pageProvider)
                continue;
            if (std::optional<TWebResource> page = view->pageProvider(url)) {
                auto *buffer = new QBuffer(job);
                buffer->setData(page->data);
                buffer->open(QIODevice::ReadOnly);
                job->reply(page->mimeType, buffer);
                return;
            }
        }
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
};

// What Qt WebEngine needs before its first object.
void prepareWebEngine()
{
    // Chromium's sandbox cannot run as root: then it is turned off, and said so.
    if (::geteuid() == 0) {
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
            std::fprintf(stderr, "vornstudio: %s\n",
                         qPrintable(QCoreApplication::translate(
                             "WebModule", "executando como root: o navegador embutido roda sem sandbox.")));
        }
    }
    // Catalog pages: links, pictures and style sheets inside a catalog
    // resolve against it; nothing is written to disk.
    QWebEngineUrlScheme scheme(kHelpScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

} // namespace vorn

extern "C" Q_DECL_EXPORT vorn::IWebView *vornCreateWebView(QWidget *parent)
{
    static const bool prepared = [] {
        vorn::prepareWebEngine();
        return true;
    }();
    Q_UNUSED(prepared);
    auto *view = new vorn::TWebEngineView(parent);
    static const bool served = [] {
        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        profile->installUrlSchemeHandler(vorn::kHelpScheme, new vorn::TPageSchemeHandler(profile));
        return true;
    }();
    Q_UNUSED(served);
    return view;
}

// The program's own type, checked against what the loader casts to.
static_assert(std::is_same_v<decltype(&vornCreateWebView), vorn::CreateWebViewFunction>);
