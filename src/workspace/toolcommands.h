#pragma once
// What the tools and help commands build before they hand work to another
// program: addresses of the web searches, the text they send, the version
// file of the update check.

#include "core/version.h"
#include <QString>

#include <optional>

namespace vorn {

class PrivateProfile;

// Percent-encoding of the text's UTF-8 bytes: letters A-Z, a-z and digits
// stay, a blank becomes "+" (or "%20"), every other byte "%XX".
QString UrlEncode(const QString &text, bool plusForSpace = true);

enum class WebService { Google, Msdn, XHarbourDocs, Translate };

// The service's host (scheme included) from the settings' "WebSearch"
// section, else the service's current one.
QString WebServiceHost(WebService service, const PrivateProfile &settings);
// The address of a search for `text`; the translation needs a text (empty
// result without one) and sends at most its first 250 characters.
QString WebSearchAddress(WebService service, const QString &host, const QString &text);

// The version file: "NEWVERSION", "NEWRELEASE", "LINK" entries ("<br>" as
// line breaks), release notes after "[ReleaseNotes]".
struct TVersionInfo
{
    QString version;
    QString release;
    QString link;
    QString notes;
};
TVersionInfo ParseVersionInfo(const QString &text);
// Whether `found` is newer than `installed`, comparing the dot-separated
// parts as numbers; none when `found` is no version number.
std::optional<bool> IsNewerVersion(const QString &found, const QString &installed = QLatin1String(kProgramVersion));

} // namespace vorn
