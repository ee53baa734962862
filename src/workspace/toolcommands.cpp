/*
 * Builds the addresses and parses the texts that the tools and help commands hand to other
 * programs. WebServiceHost picks a host, either from the settings or from the built-in table.
 * WebSearchAddress joins that host with the service's query and the encoded text, using UrlEncode
 * for the encoding. ParseVersionInfo turns an update-check file into fields, and IsNewerVersion
 * compares its version with the installed one.
 */
#include "workspace/toolcommands.h"

#include "core/privateprofile.h"

#include <QRegularExpression>
#include <QStringList>

namespace vorn {

QString UrlEncode(const QString &text, bool plusForSpace)
{
    QString out;
    // Works on the UTF-8 bytes, so a character outside ASCII becomes one "%XX" per byte. For
    // example, "a/b" encodes to "a%2Fb". The toUpper call acts only on the "%xx" piece.
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
            out += QLatin1Char(char(b));
        else if (b == ' ')
            out += plusForSpace ? QStringLiteral("+") : QStringLiteral("%20");
        else
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString WebServiceHost(WebService service, const PrivateProfile &settings)
{
    struct Host
    {
        const char *key, *host;
    };
    static const Host hosts[] = {
        {"Google", "https://www.google.com"},
        {"Msdn", "https://social.msdn.microsoft.com"},
        {"xHarbourDocs", "https://www.xharbour.com"},
        {"Translate", "https://translate.google.com"},
    };
    const Host &h = hosts[int(service)];
    // A blank or whitespace-only entry falls back to the built-in host.
    QString value = settings.ReadString(QStringLiteral("WebSearch"), QString::fromLatin1(h.key)).trimmed();
    // Trailing slashes are dropped so that a host such as "host/" plus "/search" does not produce
    // "//search".
    while (value.endsWith(u'/'))
        value.chop(1);
    return value.isEmpty() ? QString::fromLatin1(h.host) : value;
}

QString WebSearchAddress(WebService service, const QString &host, const QString &text)
{
    // A text of blanks alone counts as no text: the search services then get no query parameter,
    // and the translation gets no address.
    const bool blank = text.trimmed().isEmpty();
    switch (service) {
    case WebService::Google:
        return host + QStringLiteral("/search?hl=pt-BR") + (blank ? QString() : QStringLiteral("&q=") + UrlEncode(text));
    case WebService::Msdn:
        return host + QStringLiteral("/search/results.aspx?view=msdn&st=b&na=82") +
               (blank ? QString() : QStringLiteral("&qu=") + UrlEncode(text));
    case WebService::XHarbourDocs:
        return host + QStringLiteral("/xhdn/index.asp?page=search.asp&reload=1&show_i=20&show_sub=2") +
               (blank ? QString() : QStringLiteral("&q=") + UrlEncode(text));
    case WebService::Translate: {
        if (blank)
            return QString();
        // 250 characters, never half of one.
        qsizetype cut = std::min<qsizetype>(250, text.size());
        // If the 250th character is the first half of a surrogate pair, the cut moves back to 249
        // so that the pair stays whole.
        if (cut < text.size() && cut > 0 && text.at(cut - 1).isHighSurrogate())
            --cut;
        return host + QStringLiteral("/tr?lp=en_pt&tt=urltext&btnTrTxt=&trtext=") + UrlEncode(text.left(cut));
    }
    }
    return QString();
}

TVersionInfo ParseVersionInfo(const QString &text)
{
    TVersionInfo info;
    QString all = text;
    // Line breaks are normalised before the split, so "<br>" in any case and CRLF both end an
    // entry.
    all.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype marker = all.indexOf(QStringLiteral("[ReleaseNotes]"));
    if (marker >= 0) {
        // The offset 14 is the length of "[ReleaseNotes]". Everything after the marker is notes,
        // and only the text before it is scanned for entries.
        info.notes = all.mid(marker + 14).trimmed();
        all.truncate(marker);
    }
    for (const QString &line : all.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Names are compared in upper case, so "link=" also matches. Lines without "=" are
        // skipped, and a repeated name keeps its last value.
        const QString name = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (name == QLatin1String("NEWVERSION"))
            info.version = value;
        else if (name == QLatin1String("NEWRELEASE"))
            info.release = value;
        else if (name == QLatin1String("LINK"))
            info.link = value;
    }
    return info;
}

std::optional<bool> IsNewerVersion(const QString &found, const QString &installed)
{
    // Up to nine digits per part keeps toLongLong far from overflow. If either side fails this
    // pattern, the result is no answer at all rather than false.
    static const QRegularExpression number(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    if (!number.match(found.trimmed()).hasMatch() || !number.match(installed.trimmed()).hasMatch())
        return std::nullopt;
    const QStringList a = found.trimmed().split(u'.'), b = installed.trimmed().split(u'.');
    // Missing parts count as 0, so "1.2" against "1.2.0" ends equal and gives false. With "1.10"
    // against "1.9", the second parts compare as 10 > 9, which gives true.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qlonglong x = a.value(i, QStringLiteral("0")).toLongLong();
        const qlonglong y = b.value(i, QStringLiteral("0")).toLongLong();
        if (x != y)
            return x > y;
    }
    return false;
}

} // namespace vorn
