#pragma once
// Catalog pages reach the browser through a scheme of our own:
// vornhelp://c<key>/<page>, where <key> names the catalog in the list. Links,
// pictures and style sheets inside a catalog resolve against it; nothing is
// written to disk.

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vorn {

class TManualList;

// Must run before the application object exists.
void RegisterHelpScheme();
// Chromium's sandbox cannot run as root: then it is turned off, and said so.
void PrepareWebEngine();

QUrl HelpPageUrl(const TManualList &list, int catalog, const QString &page);
// The catalog and page an address names; catalog -1 when none.
std::pair<int, QString> HelpPageOf(const TManualList &list, const QUrl &url);

class THelpSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    THelpSchemeHandler(TManualList &list, QObject *parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    TManualList &m_list;
};

} // namespace vorn
