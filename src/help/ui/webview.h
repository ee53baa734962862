#pragma once
// The embedded browser behind an interface of the program's own. Qt WebEngine
// (and with it Qt Quick, QML and the GL libraries) costs tens of megabytes
// and milliseconds to load, and most sessions never show a page: it lives in
// the module vorn-web (core/programmodule.h), loaded when the first view is
// made. Nothing of Qt WebEngine crosses this interface, and no Qt signal:
// a view reports through the callbacks below. The module links Qt alone;
// what it needs of the program comes through these callbacks.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace vorn {

// The help catalogs' pages (vornhelp://c<key>/<page>): served from memory by
// the views' page providers. The module registers the scheme before its
// first view.
inline constexpr char kHelpScheme[] = "vornhelp";

// A page served from memory.
struct TWebResource
{
    QByteArray data;
    QByteArray mimeType;
};

// How a navigation was asked for.
enum class TNavigation { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

class IWebView
{
public:
    virtual ~IWebView() = default;

    // The widget showing the page. It belongs to the parent the view was made
    // with and takes the view with it when deleted.
    virtual QWidget *Widget() = 0;

    virtual void SetUrl(const QUrl &url) = 0;
    virtual void SetHtml(const QString &html) = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    virtual void Stop() = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Reload() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void SetJavaScriptEnabled(bool on) = 0;
    // Marks the matches of `text` and moves to the next (or prior) one; an
    // empty text clears the marks. `done` gets the current match (from 1)
    // and the number of matches, later.
    virtual void FindText(const QString &text, bool backward, std::function<void(int current, int count)> done) = 0;
    virtual qreal ZoomFactor() const = 0;
    virtual void SetZoomFactor(qreal factor) = 0;
    // Prints the page on `printer`, which must live until `done` is called.
    virtual void Print(QPrinter *printer, std::function<void(bool ok)> done) = 0;
    // Runs a script in a world apart from the page's own scripts (it runs
    // also while they are off); `done` gets its value, later.
    virtual void RunJavaScript(const QString &script, std::function<void(const QVariant &value)> done) = 0;

    // What the page does; any may be left empty.
    std::function<void()> onLoadStarted;
    std::function<void(bool ok)> onLoadFinished;
    std::function<void(const QUrl &url)> onUrlChanged;
    std::function<void(const QString &title)> onTitleChanged;
    std::function<void(const QString &link)> onLinkHovered;
    // Whether the view follows `url` (Url() is still the page shown); none:
    // every address is followed.
    std::function<bool(const QUrl &url, TNavigation how, bool mainFrame)> acceptNavigation;
    // A download the page starts: the file to save it as, empty to cancel.
    // None: downloads are cancelled.
    std::function<QString(const QString &suggestedName)> chooseDownloadFile;
    // The kHelpScheme pages this view can show; none when it has no such
    // page (another view may have it).
    std::function<std::optional<TWebResource>(const QUrl &url)> pageProvider;
};

// A new view (the module loaded on the first call, with the OpenGL context
// Qt WebEngine shares with the application: nothing of it is made before a
// page is shown); null when the module cannot be loaded, `error` saying why.
IWebView *CreateWebView(QWidget *parent, QString *error = nullptr);

// A new view, or where the module cannot be loaded a view that shows why
// ("O navegador embutido não pôde ser carregado: ...") and does nothing else.
IWebView *CreateWebViewOrNotice(QWidget *parent);

// What the module exports: a function making a view, under this name.
using CreateWebViewFunction = IWebView *(*)(QWidget *parent);
inline constexpr char kCreateWebViewSymbol[] = "vornCreateWebView";
inline constexpr char kWebModule[] = "vorn-web";

} // namespace vorn
