/*
 * Builds the browser tab around an IWebView: navigation buttons, an address box, the view, a find
 * bar and a status label. Navigate sorts an address into the start page, a blank page, HTML text,
 * or a file or URL. The view's callbacks keep the buttons, the address text and the caption in
 * step with loading. "vorn:" addresses never load. followAddress turns a click on one into a
 * command, but only on the generated start page; the command either regenerates that page or runs
 * a main-window action through runAction. m_htmlText marks a page made from text given to the tab.
 */
#include "help/ui/webclient.h"
#include "workbench/commandids.h"

#include "core/datafolders.h"
#include "core/text.h"
#include "help/ui/browsertools.h"
#include "help/ui/webview.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Whether the view follows `url`: every address but "vorn:" ones, which count
// only as a click on a link of the start page itself (`startPageFile`, where
// the page shown is `shown`); then `command` runs the address's command.
bool followAddress(const QUrl &url, TNavigation how, const QUrl &shown, const QString &startPageFile,
                   const std::function<void(const QString &command)> &command)
{
    if (url.scheme() != QLatin1String("vorn"))
        return true;
    // Commands come only from a click on the start page we generated.
    const bool onStartPage = shown.isLocalFile() && !startPageFile.isEmpty() &&
                             QFileInfo(shown.toLocalFile()).absoluteFilePath() == QFileInfo(startPageFile).absoluteFilePath();
    if (how == TNavigation::LinkClicked && onStartPage && command)
        command(VornAddressCommand(url.toString()));
    // Returning false keeps every "vorn:" address from loading, whether a command ran or not. A
    // typed "vorn:home", for example, loads nothing here.
    return false;
}

} // namespace

TFormWebClient::TFormWebClient(const QString &startPageFile, QWidget *parent)
    : QWidget(parent), m_startPageFile(startPageFile)
{
    // When the web module cannot load, this is a notice whose commands do nothing, so the rest of
    // the constructor works unchanged.
    m_view = CreateWebViewOrNotice(this);
    // The shown URL is read at each request, so the check sees the page the link was clicked on.
    m_view->acceptNavigation = [this](const QUrl &url, TNavigation how, bool) {
        return followAddress(url, how, m_view->Url(), m_startPageFile, [this](const QString &name) { command(name); });
    };

    auto tool = [this](QStyle::StandardPixmap picture, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setIcon(style()->standardIcon(picture));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        return button;
    };
    QToolButton *back = tool(QStyle::SP_ArrowBack, tr("Voltar"));
    QToolButton *forward = tool(QStyle::SP_ArrowForward, tr("Avançar"));
    m_stop = tool(QStyle::SP_BrowserStop, tr("Parar"));
    m_reload = tool(QStyle::SP_BrowserReload, tr("Recarregar"));
    QToolButton *home = tool(QStyle::SP_DirHomeIcon, tr("Página inicial"));
    QToolButton *print = tool(QStyle::SP_FileIcon, tr("Imprimir"));
    connect(print, &QToolButton::clicked, this, [this] { PrintBrowserPage(m_view, this); });
    m_address = new QLineEdit(this);
    auto *go = new QPushButton(tr("Ir"), this);
    connect(back, &QToolButton::clicked, this, [this] {
        m_view->Stop();
        m_view->Back();
    });
    connect(forward, &QToolButton::clicked, this, [this] {
        m_view->Stop();
        m_view->Forward();
    });
    // The browser's keys for back and forward, while it has the focus.
    for (const auto &[button, keys] : {std::pair{back, Qt::ALT | Qt::Key_Left}, std::pair{forward, Qt::ALT | Qt::Key_Right}}) {
        auto *action = new QAction(button->toolTip(), this);
        action->setShortcut(QKeySequence(keys));
        // The shortcuts fire only while focus is inside this tab. They click the toolbar button,
        // so the same stop-then-move code runs.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, button, &QToolButton::click);
        addAction(action);
    }
    connect(m_stop, &QToolButton::clicked, this, [this] { m_view->Stop(); });
    connect(m_reload, &QToolButton::clicked, this, [this] {
        m_view->Stop();
        m_view->Reload();
    });
    connect(home, &QToolButton::clicked, this, &TFormWebClient::Home);
    // Enter and the Go button both navigate to the trimmed text.
    connect(m_address, &QLineEdit::returnPressed, this, [this] { Navigate(m_address->text().trimmed()); });
    connect(go, &QPushButton::clicked, this, [this] { Navigate(m_address->text().trimmed()); });
    m_view->onLoadStarted = [this] {
        m_stop->setEnabled(true);
        m_reload->setEnabled(false);
    };
    m_view->onLoadFinished = [this, back, forward](bool ok) {
        m_stop->setEnabled(false);
        m_reload->setEnabled(true);
        back->setEnabled(m_view->CanGoBack());
        forward->setEnabled(m_view->CanGoForward());
        // An empty URL, or data: from HTML text given to the tab, leaves the address box as it
        // was.
        if (!m_view->Url().isEmpty() && m_view->Url().scheme() != QLatin1String("data"))
            m_address->setText(m_view->Url().toString());
        Q_EMIT pageLoaded(ok);
    };
    m_view->onUrlChanged = [this](const QUrl &url) {
        // HTML text shows as data: or about:blank. Any other URL means a link led away, so
        // captions return to WebCaption.
        if (url.scheme() != QLatin1String("data") && url.toString() != QLatin1String("about:blank"))
            m_htmlText = false; // a link led away from the HTML text
    };
    m_view->onTitleChanged = [this](const QString &title) {
        // HTML text given to the tab is a "Página Web" unless it has a title of its own.
        if (m_htmlText) {
            // A title that is blank, starts with "data:" or equals "about:blank" counts as none.
            const bool untitled = title.trimmed().isEmpty() || title.startsWith(QLatin1String("data:")) ||
                                  title == QLatin1String("about:blank");
            setCaption(untitled ? tr("Página Web") : title);
            return;
        }
        setCaption(WebCaption(title, m_view->Url().toString()));
    };
    m_view->onLinkHovered = [this](const QString &link) { m_status->setText(link); };

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{back, forward, m_stop, m_reload, home, print})
        bar->addWidget(w);
    bar->addWidget(m_address, 1);
    bar->addWidget(go);
    m_status = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_view->Widget(), 1);
    m_findBar = new TBrowserFindBar(m_view, this);
    layout->addWidget(m_findBar);
    layout->addWidget(m_status);
    AskBeforeDownloads(m_view);
    // Stop stays disabled until onLoadStarted enables it.
    m_stop->setEnabled(false);
}

void TFormWebClient::setCaption(const QString &caption)
{
    // Repeated equal titles emit captionChanged only once.
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

void TFormWebClient::Home()
{
    // Navigate decides from the address's command whether the start page is shown; any other
    // "vorn:" address loads nothing.
    Navigate(QStringLiteral("vorn://default.htm"));
}

void TFormWebClient::Navigate(const QString &address)
{
    if (address.trimmed().isEmpty())
        return;
    // This comes before the general "vorn:" refusal below, which would otherwise drop it.
    if (VornAddressCommand(address) == QLatin1String("home")) {
        showStartPage();
        return;
    }
    // The address becomes a real about:blank, which onUrlChanged ignores.
    if (address.startsWith(QLatin1String("vorn://about:blank"))) {
        m_htmlText = false;
        m_view->SetUrl(QUrl(QStringLiteral("about:blank")));
        setCaption(tr("Página em branco"));
        return;
    }
    // Lowercasing catches "VORN:" as well. Typed commands stop here; only start-page clicks run
    // them, through followAddress.
    if (address.trimmed().toLower().startsWith(QLatin1String("vorn:")))
        return; // commands run only from a click on the start page
    // JavaScript comes back on for every other page, because showStartPage turns it off.
    m_view->SetJavaScriptEnabled(true);
    m_htmlText = address.startsWith(u'<') || address.startsWith(u'>');
    if (m_htmlText) {
        m_view->SetHtml(address);
        setCaption(tr("Página Web"));
        return;
    }
    m_view->Stop();
    // An existing path becomes a file URL with its absolute path. Anything else goes through
    // QUrl::fromUserInput, which gives a bare host name an http scheme.
    const QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath())
                                                : QUrl::fromUserInput(address);
    // A caption from the URL alone stands until the page's title arrives.
    setCaption(WebCaption(QString(), url.toString()));
    m_address->setText(url.toString());
    m_view->SetUrl(url);
}

void TFormWebClient::showStartPage()
{
    m_htmlText = false;
    QString error;
    // The page is rewritten each time, so it shows the current inputs. On failure, showError is
    // told and the file left by the last success is loaded anyway.
    if (!WriteStartPage(startPageInputs ? startPageInputs() : TStartPageInputs{}, m_startPageFile, &error) && showError)
        showError(error);
    // Scripts stay off on the start page.
    m_view->SetJavaScriptEnabled(false);
    m_view->SetUrl(QUrl::fromLocalFile(m_startPageFile));
}

void TFormWebClient::command(const QString &name)
{
    // The page stays where it was: no loading to stop.
    m_stop->setEnabled(false);
    m_reload->setEnabled(true);
    if (name.isEmpty())
        return;
    if (name == QLatin1String("home")) {
        showStartPage();
        return;
    }
    if (runAction)
        runAction(name);
    // After a recent-project action the start page is shown again, rebuilt from the inputs as they
    // stand after the action ran.
    if (name.startsWith(cmd::RecentProject))
        showStartPage();
}

} // namespace vorn
