#include "help/ui/helpscheme.h"

#include "help/manuallist.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <cstdio>
#include <unistd.h>

namespace vorn {

namespace {
const QByteArray kScheme = QByteArrayLiteral("vornhelp");
}

void RegisterHelpScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PrepareWebEngine()
{
    if (::geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
        std::fputs("vornstudio: executando como root: o navegador embutido roda sem sandbox.\n", stderr);
    }
}

QUrl HelpPageUrl(const TManualList &list, int catalog, const QString &page)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(u'c' + list.Key(catalog));
    url.setPath(u'/' + QString(page).replace(u'\\', u'/'));
    return url;
}

std::pair<int, QString> HelpPageOf(const TManualList &list, const QUrl &url)
{
    if (url.scheme() != QLatin1String(kScheme))
        return {-1, QString()};
    const QString host = url.host();
    for (int i = 0; i < list.Count(); ++i)
        if (host == u'c' + list.Key(i))
            return {i, url.path().mid(1)};
    return {-1, QString()};
}

THelpSchemeHandler::THelpSchemeHandler(TManualList &list, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_list(list)
{
}

void THelpSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const auto [catalog, page] = HelpPageOf(m_list, job->requestUrl());
    TCHMZipFile *file = m_list.Catalog(catalog);
    if (!file || (!file->Active() && !file->Open())) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const std::optional<QByteArray> bytes = file->ReadEntry(page);
    if (!bytes) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(*bytes);
    buffer->open(QIODevice::ReadOnly);
    QByteArray mime = QMimeDatabase().mimeTypeForFileNameAndData(page, *bytes).name().toLatin1();
    if (page.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || page.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        page.endsWith(QLatin1String(".php"), Qt::CaseInsensitive))
        mime = QByteArrayLiteral("text/html");
    job->reply(mime, buffer);
}

} // namespace vorn
