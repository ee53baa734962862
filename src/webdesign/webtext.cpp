/*
 * Converts the values of a page element to and from text. AppendEscaped is the single escaping
 * loop behind WebEscape and WebEscapeAttribute, and WebUnescape reverses it using the same
 * kLatin1Names table. Colours move between the 0x00BBGGRR integer and either "#rrggbb" or a colour
 * name. Fonts become the FontFace, FontSize and FontStyle group, with heights turned into pixels.
 * HexDigit and HexPair serve both colour reading and numeric entities.
 */
#include "webdesign/webtext.h"
#include "core/colornames.h"

#include <climits>
#include <cmath>

namespace vorn {

namespace {

// Entity names for code points 160 to 255, indexed by code point minus 160; escaping and
// unescaping both rely on this order.
const char *const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int HexPair(const QString &text, int at)
{
    // A pair cut short by the end of the text counts 0, as a non-hexadecimal pair does: "#ff"
    // gives red 255, green 0, blue 0.
    if (at + 1 >= text.size())
        return 0;
    const int hi = HexDigit(text.at(at)), lo = HexDigit(text.at(at + 1));
    return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
}

void AppendEscaped(QString &out, const QString &text, bool attribute)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // The five markup characters are tested first, so they get these entities in both modes
        // and never reach the numeric forms below.
        switch (u) {
        case '"': out += QLatin1String("&quot;"); continue;
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '\'': out += QLatin1String("&#039;"); continue;
        default: break;
        }
        // In attribute mode only, "\r\n" becomes "&#13;&#10;".
        if (attribute && (u == '\r' || u == '\n')) {
            out += QLatin1String("&#") + QString::number(u) + QLatin1Char(';');
        } else if (u >= 160 && u <= 255) {
            out += QLatin1Char('&') + QLatin1String(kLatin1Names[u - 160]) + QLatin1Char(';');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QLatin1String("&#") + QString::number(QChar::surrogateToUcs4(c, text.at(i + 1))) + QLatin1Char(';');
            ++i;
        } else if (u > 255 || (u >= 128 && u < 160)) {
            out += QLatin1String("&#") + QString::number(u) + QLatin1Char(';');
        } else {
            out += c;
        }
    }
}

} // namespace

QString ColorToText(TColor color)
{
    if (color == clNone)
        return {};
    // Each call takes the low byte as two lower-case hex digits. Shifting by 8 and 16 picks green
    // and blue out of 0x00BBGGRR, so RgbColor(255, 128, 0) = 0x0080FF gives "#ff8000".
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')); };
    return QLatin1Char('#') + hex(color) + hex(color >> 8) + hex(color >> 16);
}

TColor TextToColor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return clBlack;
    if (t.startsWith(QLatin1Char('#')))
        return RgbColor(HexPair(t, 1), HexPair(t, 3), HexPair(t, 5));
    // The program's colour names, with or without their "cl"; pages keep
    // colours in BGR order.
    const QString name = t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) ? t : QStringLiteral("cl") + t;
    if (name.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("clDefault"), Qt::CaseInsensitive) == 0)
        return clNone;
    static const std::pair<const char *, const char *> aliases[] = {{"clLtGray", "clSilver"}, {"clDkGray", "clGray"}};
    QString standard = name;
    for (const auto &[alias, real] : aliases)
        if (name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            standard = QLatin1String(real);
    if (const std::optional<uint32_t> rgb = StandardColorRgb(standard))
        return RgbColor(int((*rgb >> 16) & 0xFF), int((*rgb >> 8) & 0xFF), int(*rgb & 0xFF));
    return clBlack;
}

int TWebFont::Size() const
{
    // A positive height is pixels converted to points at 96 dpi: 16 gives lround(12.0) = 12. A
    // negative height already holds minus the point size, so -10 gives 10.
    return height < 0 ? -height : int(std::lround(height * 72.0 / 96.0));
}

bool TWebFont::SameAs(const TWebFont &other) const
{
    return name.compare(other.name, Qt::CaseInsensitive) == 0 && color == other.color && height == other.height &&
           style == other.style;
}

int FontPixelHeight(const TWebFont &font)
{
    if (font.height > 0)
        return font.height;
    // Halves go to the even neighbour (the current rounding mode).
    return int(std::nearbyint(double(-qint64(font.height)) * 96.0 / 72.0)) + 2;
}

QString FontStyleLetters(int style)
{
    QString letters;
    if (style & fsBold)
        letters += QLatin1Char('B');
    if (style & fsItalic)
        letters += QLatin1Char('I');
    if (style & fsUnderline)
        letters += QLatin1Char('U');
    if (style & fsStrikeOut)
        letters += QLatin1Char('L');
    // Letters always come in the order B, I, U, L. FontStyleFromLetters accepts them in any order
    // or case and ignores other letters.
    return letters;
}

int FontStyleFromLetters(const QString &letters)
{
    const QString u = letters.toUpper();
    int style = 0;
    if (u.contains(QLatin1Char('B')))
        style |= fsBold;
    if (u.contains(QLatin1Char('I')))
        style |= fsItalic;
    if (u.contains(QLatin1Char('U')))
        style |= fsUnderline;
    if (u.contains(QLatin1Char('L')))
        style |= fsStrikeOut;
    return style;
}

QString FontGroupText(const TWebFont &font)
{
    // The face is escaped and the size is always written in pixels, as in FontSize="15px".
    // FontStyle is left out for a plain font, and the colour is never part of the group.
    QString group = QLatin1String("FontFace=\"") + WebEscapeAttribute(font.name) + QLatin1String("\" FontSize=\"") +
                    QString::number(FontPixelHeight(font)) + QLatin1String("px\"");
    if (font.style)
        group += QLatin1String(" FontStyle=\"") + FontStyleLetters(font.style) + QLatin1Char('"');
    return group;
}

QString WebEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    AppendEscaped(out, text, false);
    return out;
}

QString WebEscapeAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size());
    AppendEscaped(out, text, true);
    return out;
}

QString WebUnescape(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        // Entity names here are at most eight characters long.
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, semi - i - 1);
        char32_t code = 0;
        if (name == u"quot")
            code = '"';
        else if (name == u"amp")
            code = '&';
        else if (name == u"lt")
            code = '<';
        else if (name == u"gt")
            code = '>';
        else if (name.startsWith(u'#') && name.size() > 1) {
            const bool hex = name.at(1) == u'x' || name.at(1) == u'X';
            const QStringView digits = name.mid(hex ? 2 : 1);
            bool ok = !digits.isEmpty();
            for (QChar d : digits)
                ok = ok && (hex ? HexDigit(d) >= 0 : d.isDigit() && d.unicode() < 128);
            if (ok) {
                const qulonglong v = digits.toULongLong(&ok, hex ? 16 : 10);
                // Zero, values past U+10FFFF and the range 0xD800-0xDFFF are not decoded, so
                // "&#0;" stays as written.
                if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                    code = char32_t(v);
            }
        } else {
            for (int k = 0; k < 96; ++k)
                if (name == QLatin1String(kLatin1Names[k])) {
                    code = char32_t(160 + k);
                    break;
                }
        }
        // An unknown entity keeps its "&" here, and the loop then copies the rest of it character
        // by character.
        if (!code) {
            out += c;
            continue;
        }
        const char32_t codes[1] = {code};
        out += QString::fromUcs4(codes, 1);
        // Scanning resumes after the ";", so decoded output is never read again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = semi;
    }
    return out;
}

int LeadingNumber(const QString &text)
{
    qint64 v = 0;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            break;
        v = v * 10 + (c.unicode() - '0');
        // Checking after each digit keeps v within qint64. "99999999999" gives INT_MAX, "12px"
        // gives 12 and "px12" gives 0.
        if (v > INT_MAX)
            return INT_MAX;
    }
    return int(v);
}

} // namespace vorn
