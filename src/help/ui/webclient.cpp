#include "help/ui/webclient.h"

#include "core/datafolders.h"
#include "core/text.h"
#include "core/userprompt.h"
#include "help/ui/browsertools.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace vorn {

bool TVornWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (url.scheme() != QLatin1String("vorn"))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Commands come only from a click on the start page we generated.
    const bool onStartPage = this->url().isLocalFile() && !startPageFile.isEmpty() &&
                             QFileInfo(this->url().toLocalFile()).absoluteFilePath() ==
                                 QFileInfo(startPageFile).absoluteFilePath();
    if (type == NavigationTypeLinkClicked && onStartPage && onCommand)
        onCommand(VornAddressCommand(url.toString()));
    return false;
}

TFormWebClient::TFormWebClient(const QString &startPageFile, QWidget *parent) : QWidget(parent)
{
    m_view = new QWebEngineView(this);
    m_page = new TVornWebPage(m_view);
    m_view->setPage(m_page);
    m_page->onCommand = [this](const QString &name) { command(name); };
    m_page->startPageFile = startPageFile;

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
        m_view->stop();
        m_view->back();
    });
    connect(forward, &QToolButton::clicked, this, [this] {
        m_view->stop();
        m_view->forward();
    });
    // The browser's keys for back and forward, while it has the focus.
    for (const auto &[button, keys] : {std::pair{back, Qt::ALT | Qt::Key_Left}, std::pair{forward, Qt::ALT | Qt::Key_Right}}) {
        auto *action = new QAction(button->toolTip(), this);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, button, &QToolButton::click);
        addAction(action);
    }
    connect(m_stop, &QToolButton::clicked, m_view, &QWebEngineView::stop);
    connect(m_reload, &QToolButton::clicked, this, [this] {
        m_view->stop();
        m_view->reload();
    });
    connect(home, &QToolButton::clicked, this, &TFormWebClient::Home);
    connect(m_address, &QLineEdit::returnPressed, this, [this] { Navigate(m_address->text().trimmed()); });
    connect(go, &QPushButton::clicked, this, [this] { Navigate(m_address->text().trimmed()); });
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_stop->setEnabled(true);
        m_reload->setEnabled(false);
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this, back, forward] {
        m_stop->setEnabled(false);
        m_reload->setEnabled(true);
        back->setEnabled(m_view->history()->canGoBack());
        forward->setEnabled(m_view->history()->canGoForward());
        if (!m_view->url().isEmpty() && m_view->url().scheme() != QLatin1String("data"))
            m_address->setText(m_view->url().toString());
    });
    connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        if (url.scheme() != QLatin1String("data") && url.toString() != QLatin1String("about:blank"))
            m_htmlText = false; // a link led away from the HTML text
    });
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString &title) {
        // HTML text given to the tab is a "Página Web" unless it has a title of its own.
        if (m_htmlText) {
            const bool untitled = title.trimmed().isEmpty() || title.startsWith(QLatin1String("data:")) ||
                                  title == QLatin1String("about:blank");
            setCaption(untitled ? tr("Página Web") : title);
            return;
        }
        setCaption(WebCaption(title, m_view->url().toString()));
    });
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &link) { m_status->setText(link); });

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
    layout->addWidget(m_view, 1);
    m_findBar = new TBrowserFindBar(m_view, this);
    layout->addWidget(m_findBar);
    layout->addWidget(m_status);
    AskBeforeDownloads(m_view);
    m_stop->setEnabled(false);
}

void TFormWebClient::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

void TFormWebClient::Home()
{
    Navigate(QStringLiteral("vorn://default.htm"));
}

void TFormWebClient::Navigate(const QString &address)
{
    if (address.trimmed().isEmpty())
        return;
    if (VornAddressCommand(address) == QLatin1String("home")) {
        showStartPage();
        return;
    }
    if (address.startsWith(QLatin1String("vorn://about:blank"))) {
        m_htmlText = false;
        m_view->setUrl(QUrl(QStringLiteral("about:blank")));
        setCaption(tr("Página em branco"));
        return;
    }
    if (address.trimmed().toLower().startsWith(QLatin1String("vorn:")))
        return; // commands run only from a click on the start page
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    m_htmlText = address.startsWith(u'<') || address.startsWith(u'>');
    if (m_htmlText) {
        m_view->setHtml(address);
        setCaption(tr("Página Web"));
        return;
    }
    m_view->stop();
    const QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath())
                                                : QUrl::fromUserInput(address);
    setCaption(WebCaption(QString(), url.toString()));
    m_address->setText(url.toString());
    m_view->setUrl(url);
}

void TFormWebClient::showStartPage()
{
    m_htmlText = false;
    QString error;
    if (!WriteStartPage(startPageInputs ? startPageInputs() : TStartPageInputs{}, m_page->startPageFile, &error))
        UserPrompt().ShowError(error);
    // Scripts stay off on the start page.
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_view->setUrl(QUrl::fromLocalFile(m_page->startPageFile));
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
    if (name.startsWith(QLatin1String("actRecentProject")))
        showStartPage();
}

} // namespace vorn
