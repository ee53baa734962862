#include "help/ui/webview.h"

#include "core/programmodule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLContext>

#include <utility>

// Qt GUI's own, outside its public headers: sets the context every OpenGL
// context of the program shares with.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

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

QOpenGLContext *g_sharedContext = nullptr;

// Qt WebEngine shares its pictures with the windows through the program's
// shared OpenGL context, which it wants to find when it is loaded (else it
// warns that it was loaded late, and draws without the GPU). Made by Qt at
// start (Qt::AA_ShareOpenGLContexts), it would load the GL driver (with
// Mesa's, LLVM: 80 MB and 10 ms) into every session; so it is made here,
// before the module is loaded, as a program linked to Qt WebEngine makes it.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    g_sharedContext = new QOpenGLContext;
    g_sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    g_sharedContext->create(); // may fail (no GL, offscreen): the browser then draws without it
    qt_gl_set_global_share_context(g_sharedContext);
    qAddPostRoutine([] {
        qt_gl_set_global_share_context(nullptr);
        delete std::exchange(g_sharedContext, nullptr);
    });
}

} // namespace

IWebView *CreateWebView(QWidget *parent, QString *error)
{
    shareOpenGLContexts();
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
