#include "workspace/exporter.h"

#include "core/colornames.h"
#include "core/text.h"
#include "textutils/synanysyn.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

// The colour item that colours a token of the highlighter: spaces, ends of
// line, other characters and the kinds no item names (preprocessor, entity)
// wear the plain text's.
TVornColorKey ColorItemOfToken(int tokenKind)
{
    switch (tokenKind) {
    case tkComment: return ciComment;
    case tkKey: return ciReservedWords;
    case tkIdentifier: return ciIdentifier;
    case tkSymbol:
    case tkDot: return ciSymbol;
    case tkString: return ciStrings;
    case tkNumber: return ciNumbers;
    case tkConstant: return ciConstants;
    case tkObject:
    case tkVariable: return ciFunctions;
    default: return ciWhiteSpace;
    }
}

} // namespace

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

uint32_t rgbOf(const TVornColor &color, uint32_t otherwise)
{
    switch (color.kind) {
    case TVornColor::Kind::Rgb: return color.rgb & 0xFFFFFF;
    case TVornColor::Kind::System: return SystemColorRgb(color.system, otherwise);
    case TVornColor::Kind::None:
    case TVornColor::Kind::Default: break;
    }
    return otherwise;
}

// How a run of text is drawn.
struct Look
{
    uint32_t fore;
    uint32_t back;
    unsigned style; // TFontStyleFlag
    bool operator==(const Look &) const = default;
};

// The distinct looks of a document, the plain text's first, and the look
// of each token kind.
struct Looks
{
    uint32_t text = kBlack;
    uint32_t paper = kWhite;
    std::vector<Look> list;
    int ofKind[kSynTokenKindCount] = {};
};

Looks looksOf(const TVornColorPrefs &colors)
{
    Looks looks;
    looks.text = rgbOf(colors[ciWhiteSpace].ForeColor, kBlack);
    looks.paper = rgbOf(colors[ciWhiteSpace].BackColor, kWhite);
    looks.list.push_back({looks.text, looks.paper, 0});
    for (int kind = 0; kind < kSynTokenKindCount; ++kind) {
        const TVornColorItem &item = colors[ColorItemOfToken(kind)];
        const Look look{rgbOf(item.ForeColor, looks.text), rgbOf(item.BackColor, looks.paper),
                        item.FontStyle & (fsBold | fsItalic | fsUnderline)};
        size_t i = 0;
        while (i < looks.list.size() && !(looks.list[i] == look))
            ++i;
        if (i == looks.list.size())
            looks.list.push_back(look);
        looks.ofKind[kind] = int(i);
    }
    return looks;
}

void prepareTokenizer(TSynAnySyn &syn, const QString &fileName, const TSynAnySyn &words)
{
    syn.ConfigureForProgram();
    if (IsCSourceName(fileName)) {
        // C: "&&" and a leading "*" are operators. The character table is
        // built when the string delimiters change, so a change and back
        // builds it with entities (and "$" names) on.
        syn.SetStringDelim(TSynAnySyn::sdDoubleQuote);
        syn.SetStringDelim(TSynAnySyn::sdSingleQuote | TSynAnySyn::sdDoubleQuote);
        return;
    }
    syn.CopyListsFrom(words);
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A buffer written through a pointer: each line reserves room for the most
// it can take, then its pieces go in unchecked.
class Output
{
public:
    explicit Output(QByteArray &buffer) : m_buffer(buffer), m_used(buffer.size()) {}
    void Reserve(qsizetype n)
    {
        if (m_p && m_end - m_p >= n)
            return;
        const qsizetype used = m_p ? m_p - m_buffer.data() : m_used;
        m_buffer.resize(std::max(used + n, m_buffer.size() * 2));
        m_p = m_buffer.data() + used;
        m_end = m_buffer.data() + m_buffer.size();
    }
    void Put(char c) { *m_p++ = c; }
    void Put(const char *s, qsizetype n)
    {
        std::memcpy(m_p, s, size_t(n));
        m_p += n;
    }
    void Put(const QByteArray &s) { Put(s.constData(), s.size()); }
    // Cuts the buffer to what was written.
    void Finish()
    {
        if (m_p)
            m_buffer.resize(m_p - m_buffer.data());
    }

private:
    QByteArray &m_buffer;
    qsizetype m_used;
    char *m_p = nullptr;
    char *m_end = nullptr;
};

// Splits the UTF-8 text into lines (CR LF, LF or a lone CR ends one),
// tokenizes each and hands the writer the line's size, then runs of whole
// characters with the look of their tokens, then the line's end.
template <class Writer>
void walkTokens(const QByteArray &utf8, TSynAnySyn &syn, const Looks &looks, Writer &writer)
{
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    TSynRange range = TSynRange::Normal;
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        const qsizetype length = end - pos;
        const char *line = data + pos;
        const std::vector<TSynAnySyn::Token> &tokens = syn.Tokenize(QByteArray::fromRawData(line, length), range);
        writer.Line(length, qsizetype(tokens.size()) + 1);
        qsizetype done = 0;
        for (const TSynAnySyn::Token &t : tokens) {
            // A run ends on a character's end, never inside its UTF-8 bytes.
            qsizetype stop = t.start + t.length;
            while (stop < length && isContinuationByte(line[stop]))
                ++stop;
            if (stop <= done)
                continue;
            writer.Run(looks.ofKind[t.kind], line + done, stop - done);
            done = stop;
        }
        if (done < length)
            writer.Run(0, line + done, length - done);
        range = syn.GetRange();
        if (end >= size) {
            writer.EndLine(false);
            return;
        }
        pos = end + 1;
        if (data[end] == '\r' && pos < size && data[pos] == '\n')
            ++pos;
        writer.EndLine(true);
    }
}

QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    return line;
}

// The font's name with nothing that could end a CSS string or an RTF
// font entry.
QString safeFontName(const TVornPreferences &prefs)
{
    QString name;
    for (const QChar c : prefs.EditorFont())
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.')
            name += c;
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Courier New") : name;
}

int fontSize(const TVornPreferences &prefs) { return prefs.TextSize > 0 ? prefs.TextSize : 9; }
int tabSize(const TVornPreferences &prefs) { return prefs.TabSize > 0 ? prefs.TabSize : 3; }

// Appends `text` as `put` writes it, at most `perByte` bytes an input byte.
void appendEscaped(QByteArray &buffer, const QString &text, void (*put)(Output &, const char *, qsizetype),
                   qsizetype perByte)
{
    const QByteArray utf8 = text.toUtf8();
    Output out(buffer);
    out.Reserve(utf8.size() * perByte);
    put(out, utf8.constData(), utf8.size());
    out.Finish();
}

// --- HTML -----------------------------------------------------------------------------

// The entity of a character HTML reserves; null for any other.
const char *htmlEntity(char c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    default: return nullptr;
    }
}

constexpr qsizetype kLongestEntity = 6;

// The bytes htmlEntity gives an entity for.
constexpr auto kHtmlReserved = [] {
    std::array<bool, 256> reserved{};
    for (const unsigned char c : {'<', '>', '&', '"'})
        reserved[c] = true;
    return reserved;
}();

void putHtmlEscaped(Output &out, const char *p, qsizetype n)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (!kHtmlReserved[static_cast<unsigned char>(c)])
            continue;
        out.Put(p + from, i - from);
        const char *entity = htmlEntity(c);
        out.Put(entity, qsizetype(std::strlen(entity)));
        from = i + 1;
    }
    out.Put(p + from, n - from);
}

QByteArray cssColor(uint32_t rgb)
{
    return '#' + QByteArray::number((rgb & 0xFFFFFF) | 0x1000000, 16).mid(1).toUpper();
}

// The style sheet: the page, then a class a look (.c1, .c2 ...; the plain
// look needs none).
QByteArray styleSheet(const Looks &looks, const TVornPreferences &prefs)
{
    QByteArray css = "body{background-color:" + cssColor(looks.paper) + ";color:" + cssColor(looks.text) +
                     "}\npre{font-family:'";
    appendEscaped(css, safeFontName(prefs), putHtmlEscaped, kLongestEntity);
    const QByteArray tabs = QByteArray::number(tabSize(prefs));
    css += "',monospace;font-size:" + QByteArray::number(fontSize(prefs)) + "pt;tab-size:" + tabs +
           ";-moz-tab-size:" + tabs + "}\n";
    for (size_t i = 1; i < looks.list.size(); ++i) {
        const Look &look = looks.list[i];
        css += ".c" + QByteArray::number(qulonglong(i)) + "{color:" + cssColor(look.fore);
        if (look.back != looks.paper)
            css += ";background-color:" + cssColor(look.back);
        if (look.style & fsBold)
            css += ";font-weight:bold";
        if (look.style & fsItalic)
            css += ";font-style:italic";
        if (look.style & fsUnderline)
            css += ";text-decoration:underline";
        css += "}\n";
    }
    return css;
}

class HtmlWriter
{
public:
    HtmlWriter(Output &out, const Looks &looks) : m_out(out)
    {
        for (size_t i = 0; i < looks.list.size(); ++i)
            m_tags.push_back("<span class=\"c" + QByteArray::number(qulonglong(i)) + "\">");
        m_longestTag = m_tags.back().size();
    }
    void Line(qsizetype length, qsizetype runs) { m_out.Reserve(length * kLongestEntity + runs * (m_longestTag + 7) + 8); }
    void Run(int look, const char *p, qsizetype n)
    {
        if (look != m_open) {
            if (m_open > 0)
                m_out.Put("</span>", 7);
            if (look > 0)
                m_out.Put(m_tags[size_t(look)]);
            m_open = look;
        }
        putHtmlEscaped(m_out, p, n);
    }
    void EndLine(bool lineEnd)
    {
        if (m_open > 0)
            m_out.Put("</span>", 7);
        m_open = 0;
        if (lineEnd)
            m_out.Put('\n');
    }

private:
    Output &m_out;
    std::vector<QByteArray> m_tags; // [0], the plain look, is never written
    qsizetype m_longestTag = 0;
    int m_open = 0;
};

// --- RTF ------------------------------------------------------------------------------

// What an input byte may become at the most: a tab is "\tab ".
constexpr qsizetype kRtfBytesPerByte = 5;

void putUnit(Output &out, uint16_t unit)
{
    char number[8];
    const int n = std::snprintf(number, sizeof number, "%d", int(int16_t(unit)));
    out.Put("\\u", 2);
    out.Put(number, n);
    out.Put('?');
}

// The length of the UTF-8 sequence at p (n bytes left) and its code point;
// 0 when it is no whole, shortest sequence.
int decodeUtf8(const unsigned char *p, qsizetype n, uint32_t &cp)
{
    const unsigned char lead = p[0];
    int length;
    uint32_t minimum;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else {
        return 0;
    }
    if (n < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

bool isPlainRtf(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; }

void putRtfEscaped(Output &out, const char *text, qsizetype n)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (isPlainRtf(c)) {
            qsizetype k = i + 1;
            while (k < n && isPlainRtf(p[k]))
                ++k;
            out.Put(text + i, k - i);
            i = k;
        } else if (c == '\\' || c == '{' || c == '}') {
            out.Put('\\');
            out.Put(char(c));
            ++i;
        } else if (c == '\t') {
            out.Put("\\tab ", 5);
            ++i;
        } else if (c < 0x80) {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', '\'', hex[c >> 4], hex[c & 15]};
            out.Put(escaped, 4);
            ++i;
        } else {
            uint32_t cp = 0;
            const int length = decodeUtf8(p + i, n - i, cp);
            if (length == 0) {
                putUnit(out, 0xFFFD); // not UTF-8: the replacement character
                ++i;
            } else if (cp > 0xFFFF) {
                putUnit(out, uint16_t(0xD800 + ((cp - 0x10000) >> 10)));
                putUnit(out, uint16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
                i += length;
            } else {
                putUnit(out, uint16_t(cp));
                i += length;
            }
        }
    }
}

class RtfWriter
{
public:
    RtfWriter(Output &out, const Looks &looks) : m_out(out), m_looks(looks)
    {
        m_switch.resize(looks.list.size() * (looks.list.size() + 1));
        m_known.resize(m_switch.size());
        colorIndex(looks.text); // always \cf1
    }
    // The control words from the current look to `look` (empty when they
    // look alike), followed by a space when there are any.
    const QByteArray &SwitchTo(int look)
    {
        const size_t key = size_t(m_look + 1) * m_looks.list.size() + size_t(look);
        if (!m_known[key]) {
            m_switch[key] = switchWords(stateOf(m_look), stateOf(look));
            m_known[key] = true;
        }
        m_look = look;
        return m_switch[key];
    }
    void Line(qsizetype length, qsizetype runs) { m_out.Reserve(length * kRtfBytesPerByte + runs * 64 + 8); }
    void Run(int look, const char *p, qsizetype n)
    {
        if (look != m_look)
            m_out.Put(SwitchTo(look));
        putRtfEscaped(m_out, p, n);
    }
    void EndLine(bool lineEnd)
    {
        if (lineEnd)
            m_out.Put("\\par\n", 5);
    }
    // {\colortbl;...} of the colours used, in the order of their numbers.
    QByteArray ColorTable() const
    {
        QByteArray table = "{\\colortbl;";
        for (const uint32_t rgb : m_colors)
            table += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green" + QByteArray::number((rgb >> 8) & 0xFF) +
                     "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
        return table + '}';
    }

private:
    // A look as RTF states it: colour numbers (highlight 0: none) and style.
    struct State
    {
        int fore = 0;
        int back = 0;
        unsigned style = 0;
    };
    State stateOf(int look)
    {
        if (look < 0)
            return State(); // the document's start
        const Look &l = m_looks.list[size_t(look)];
        // White needs no highlight: it is the page's own colour.
        return {colorIndex(l.fore), l.back == kWhite ? 0 : colorIndex(l.back), l.style};
    }
    int colorIndex(uint32_t rgb)
    {
        for (size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i] == rgb)
                return int(i) + 1;
        m_colors.push_back(rgb);
        return int(m_colors.size());
    }
    static QByteArray switchWords(const State &from, const State &to)
    {
        QByteArray words;
        if (to.fore != from.fore)
            words += "\\cf" + QByteArray::number(to.fore);
        if (to.back != from.back)
            words += "\\highlight" + QByteArray::number(to.back);
        const unsigned changed = to.style ^ from.style;
        if (changed & fsBold)
            words += (to.style & fsBold) ? "\\b" : "\\b0";
        if (changed & fsItalic)
            words += (to.style & fsItalic) ? "\\i" : "\\i0";
        if (changed & fsUnderline)
            words += (to.style & fsUnderline) ? "\\ul" : "\\ulnone";
        if (!words.isEmpty())
            words += ' ';
        return words;
    }

    Output &m_out;
    const Looks &m_looks;
    std::vector<uint32_t> m_colors;
    std::vector<QByteArray> m_switch; // by (look before + 1, look after)
    std::vector<bool> m_known;
    int m_look = -1;
};

} // namespace

QByteArray ExportAsHtml(const QString &text, const QString &title, const TVornPreferences &prefs,
                        const QString &fileName, const TSynAnySyn &words)
{
    const Looks looks = looksOf(prefs.Colors);
    const QByteArray utf8 = text.toUtf8();
    QByteArray buffer = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendEscaped(buffer, oneLine(title), putHtmlEscaped, kLongestEntity);
    // A line end right after <pre> is dropped by the reader: this one goes
    // so that a first empty line of the text stays.
    buffer += "</title>\n<style>\n" + styleSheet(looks, prefs) + "</style>\n</head>\n<body>\n<pre>\n";
    TSynAnySyn syn;
    prepareTokenizer(syn, fileName, words);
    Output out(buffer);
    out.Reserve(utf8.size() * 3 + 64); // what source code takes, most often
    HtmlWriter writer(out, looks);
    walkTokens(utf8, syn, looks, writer);
    out.Reserve(32);
    out.Put("</pre>\n</body>\n</html>\n", 23);
    out.Finish();
    return buffer;
}

QByteArray ExportAsRtf(const QString &text, const QString &title, const TVornPreferences &prefs,
                       const QString &fileName, const TSynAnySyn &words)
{
    const Looks looks = looksOf(prefs.Colors);
    const QByteArray utf8 = text.toUtf8();
    QByteArray body;
    Output out(body);
    out.Reserve(utf8.size() + utf8.size() / 2 + 64);
    RtfWriter writer(out, looks);
    QByteArray plain = writer.SwitchTo(0);
    plain.chop(1); // its space: the header's line ends the words
    TSynAnySyn syn;
    prepareTokenizer(syn, fileName, words);
    walkTokens(utf8, syn, looks, writer);
    out.Reserve(2);
    out.Put("}\n", 2);
    out.Finish();

    // A fixed-pitch character is about 0.6 of the size wide: 12 twips a point.
    const int tabTwips = tabSize(prefs) * 12 * fontSize(prefs);
    QByteArray document = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    appendEscaped(document, safeFontName(prefs), putRtfEscaped, kRtfBytesPerByte);
    document += ";}}\n" + writer.ColorTable() + "\n{\\info{\\title ";
    appendEscaped(document, oneLine(title), putRtfEscaped, kRtfBytesPerByte);
    document += "}}\n\\viewkind4\\deftab" + QByteArray::number(tabTwips) + "\\f0\\fs" +
                QByteArray::number(fontSize(prefs) * 2) + plain + '\n';
    return document + body;
}

QByteArray ExportDocument(TExportFormat format, const QString &text, const QString &title,
                          const TVornPreferences &prefs, const QString &fileName, const TSynAnySyn &words)
{
    return format == TExportFormat::Html ? ExportAsHtml(text, title, prefs, fileName, words)
                                         : ExportAsRtf(text, title, prefs, fileName, words);
}

QString ExportToFile(TExportFormat format, const QString &target, const QString &text, const QString &title,
                     const TVornPreferences &prefs, const QString &fileName, const TSynAnySyn &words)
{
    QString error;
    if (WriteFileAtomically(target, ExportDocument(format, text, title, prefs, fileName, words), &error))
        return QString();
    return QCoreApplication::translate("Exporter", "Não foi possível gravar %1: %2").arg(target, error);
}

} // namespace vorn
