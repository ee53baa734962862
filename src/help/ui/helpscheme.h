#pragma once
// Catalog pages reach the browser through a scheme of our own (kHelpScheme):
// vornhelp://c<key>/<page>, where <key> names the catalog in the list.
// Links, pictures and style sheets inside a catalog resolve against it;
// nothing is written to disk.

#include "help/ui/webview.h"

#include <QUrl>

#include <optional>

namespace vorn {

class TManualList;

QUrl HelpPageUrl(const TManualList &list, int catalog, const QString &page);
// The catalog and page an address names; catalog -1 when none.
std::pair<int, QString> HelpPageOf(const TManualList &list, const QUrl &url);
// The page an address names, read from its catalog (opened when closed);
// none when there is no such catalog or page.
std::optional<TWebResource> HelpPage(TManualList &list, const QUrl &url);

} // namespace vorn
