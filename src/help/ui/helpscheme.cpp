/*
 * Builds help-scheme URLs for catalog pages, maps such URLs back to a catalog and page, and serves
 * the pages' bytes to the browser. A catalog's host is "c" followed by its list key. HelpPageOf
 * finds the catalog by comparing hosts, and HelpPage opens that catalog if needed and reads the
 * entry.
 */
#include "help/ui/helpscheme.h"

#include "help/manuallist.h"

#include <QMimeDatabase>

namespace vorn {

QUrl HelpPageUrl(const TManualList &list, int catalog, const QString &page)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kHelpScheme));
    url.setHost(u'c' + list.Key(catalog));
    // Backslashes in a catalog path become slashes so the path is a valid URL path.
    url.setPath(u'/' + QString(page).replace(u'\\', u'/'));
    return url;
}

std::pair<int, QString> HelpPageOf(const TManualList &list, const QUrl &url)
{
    if (url.scheme() != QLatin1String(kHelpScheme))
        return {-1, QString()};
    const QString host = url.host();
    for (int i = 0; i < list.Count(); ++i)
        if (host == u'c' + list.Key(i))
            return {i, url.path().mid(1)};
    return {-1, QString()};
}

std::optional<TWebResource> HelpPage(TManualList &list, const QUrl &url)
{
    const auto [catalog, page] = HelpPageOf(list, url);
    TCHMZipFile *file = list.Catalog(catalog);
    if (!file || (!file->Active() && !file->Open()))
        return std::nullopt;
    std::optional<QByteArray> bytes = file->ReadEntry(page);
    if (!bytes)
        return std::nullopt;
    QByteArray mime = QMimeDatabase().mimeTypeForFileNameAndData(page, *bytes).name().toLatin1();
    // .htm, .html and .php pages are served as HTML, whatever the MIME database guesses from their
    // name and content.
    if (page.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || page.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        page.endsWith(QLatin1String(".php"), Qt::CaseInsensitive))
        mime = QByteArrayLiteral("text/html");
    return TWebResource{std::move(*bytes), mime};
}

} // namespace vorn
