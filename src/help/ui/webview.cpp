#include "help/ui/webview.h"

#include "core/programmodule.h"

#include <QCoreApplication>
#include <QLabel>

namespace vorn {

namespace {

// Where the module is missing: the reason where the page would be, and
// every command does nothing.
class TWebViewNotice : public QLabel, public IWebView
{
public:
    TWebViewNotice(const QString &reason, QWidget *parent) : QLabel(parent)
    {
        setText(QCoreApplication::translate("IWebView", "O navegador embutido não pôde ser carregado: %1").arg(reason));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setMargin(12);
    }
    QWidget *Widget() override { return this; }
    void SetUrl(const QUrl &) override {}
    void SetHtml(const QString &) override {}
    QUrl Url() const override { return QUrl(); }
    QString Title() const override { return QString(); }
    void Stop() override {}
    void Back() override {}
    void Forward() override {}
    void Reload() override {}
    bool CanGoBack() const override { return false; }
    bool CanGoForward() const override { return false; }
    void SetJavaScriptEnabled(bool) override {}
    void FindText(const QString &, bool, std::function<void(int, int)> done) override
    {
        if (done)
            done(0, 0);
    }
    qreal ZoomFactor() const override { return 1.0; }
    void SetZoomFactor(qreal) override {}
    void Print(QPrinter *, std::function<void(bool)> done) override
    {
        if (done)
            done(false);
    }
    void RunJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        if (done)
            done(QVariant());
    }
};

} // namespace

void PrepareWebViews()
{
    // A Qt GUI attribute: setting it loads nothing of Qt WebEngine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

IWebView *CreateWebView(QWidget *parent, QString *error)
{
    const auto create = reinterpret_cast<CreateWebViewFunction>(
        ProgramModuleFunction(QString::fromLatin1(kWebModule), kCreateWebViewSymbol, error));
    return create ? create(parent) : nullptr;
}

IWebView *CreateWebViewOrNotice(QWidget *parent)
{
    QString error;
    if (IWebView *view = CreateWebView(parent, &error))
        return view;
    return new TWebViewNotice(error, parent);
}

} // namespace vorn
