// Any text through both exporters. The first byte picks the language, how
// the rest becomes text (the file reading rule, or raw UTF-16 with lone
// surrogates and all) and some looks. Read back, each document must give
// the text again: in the HTML every "<" of the text is an entity and the
// only markup in the <pre> is our spans; the RTF is ASCII, its braces
// balance and its body holds no group.
#include "core/text.h"
#include "textutils/synanysyn.h"
#include "workspace/exporter.h"
#include "core/preferences.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool startsAt(const QByteArray &s, qsizetype i, const char *what)
{
    return s.size() - i >= qsizetype(std::strlen(what)) && std::memcmp(s.constData() + i, what, std::strlen(what)) == 0;
}

// The text of the <pre>: entities decoded, our spans taken out.
QByteArray htmlText(const QByteArray &doc)
{
    const qsizetype pre = doc.indexOf("<pre>\n");
    check(pre > 0 && doc.indexOf('<', doc.indexOf("<title>") + 7) == doc.indexOf("</title>"));
    const qsizetype start = pre + 6;
    const char tail[] = "</pre>\n</body>\n</html>\n";
    check(start > pre && doc.endsWith(tail));
    const qsizetype end = doc.size() - qsizetype(sizeof tail - 1);
    QByteArray text;
    bool open = false;
    for (qsizetype i = start; i < end;) {
        const char c = doc[i];
        if (c == '<') {
            if (startsAt(doc, i, "</span>")) {
                check(open);
                open = false;
                i += 7;
            } else {
                check(!open && startsAt(doc, i, "<span class=\""));
                const qsizetype close = doc.indexOf("\">", i);
                check(close > 0 && close < end);
                for (qsizetype k = i + 13; k < close; ++k)
                    check(doc[k] != '<' && doc[k] != '>' && doc[k] != '&' && doc[k] != '"');
                open = true;
                i = close + 2;
            }
        } else if (c == '&') {
            static const char *const entities[][2] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
            bool known = false;
            for (const auto &e : entities)
                if (startsAt(doc, i, e[0])) {
                    text += e[1];
                    i += qsizetype(std::strlen(e[0]));
                    known = true;
                    break;
                }
            check(known);
        } else {
            check(c != '>' && c != '"' && !(c == '\n' && open)); // spans end with their line
            text += c;
            ++i;
        }
    }
    check(!open);
    return text;
}

// The text of the RTF body, after checking the document's braces.
QString rtfText(const QByteArray &doc)
{
    int depth = 0;
    for (qsizetype i = 0; i < doc.size(); ++i) {
        const char c = doc[i];
        check(c > 0 && (c >= 0x20 || c == '\n') && c != 0x7F);
        if (c == '\\')
            ++i; // an escaped brace or backslash, or a control word's first letter
        else if (c == '{')
            ++depth;
        else if (c == '}')
            check(--depth >= 0 && (depth > 0 || i == doc.size() - 2));
    }
    check(depth == 0 && doc.endsWith("}\n"));
    const qsizetype start = doc.indexOf('\n', doc.indexOf("\\viewkind4")) + 1;
    const qsizetype end = doc.size() - 2;
    check(start > 0);
    QString text;
    for (qsizetype i = start; i < end;) {
        const char c = doc[i];
        check(c != '{' && c != '}');
        if (c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            text += QChar::fromLatin1(c);
            ++i;
            continue;
        }
        const char next = i + 1 < end ? doc[i + 1] : '\0';
        if (next == '\\' || next == '{' || next == '}') {
            text += QChar::fromLatin1(next);
            i += 2;
        } else if (next == '\'') {
            check(i + 3 < end);
            text += QChar(QByteArray(doc.constData() + i + 2, 2).toUShort(nullptr, 16));
            i += 4;
        } else {
            qsizetype k = i + 1;
            while (k < end && ((doc[k] >= 'a' && doc[k] <= 'z')))
                ++k;
            const QByteArray word = doc.mid(i + 1, k - i - 1);
            qsizetype n = k;
            if (n < end && doc[n] == '-')
                ++n;
            while (n < end && doc[n] >= '0' && doc[n] <= '9')
                ++n;
            bool ok = true;
            const int number = n > k ? doc.mid(k, n - k).toInt(&ok) : 0;
            check(!word.isEmpty() && ok);
            if (word == "u") {
                check(n > k && number >= -32768 && number <= 32767 && n < end && doc[n] == '?');
                text += QChar(char16_t(number));
                i = n + 1;
                continue;
            }
            if (word == "par")
                text += u'\n';
            else if (word == "tab")
                text += u'\t';
            i = (n < end && doc[n] == ' ') ? n + 1 : n;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const vorn::TSynAnySyn words = [] {
        vorn::TSynAnySyn syn;
        syn.SetKeyWords({"FUNCTION", "RETURN", "IF"});
        syn.SetConstants({"NIL"});
        syn.SetObjects({"QOUT"});
        return syn;
    }();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    const QString text = (mode & 2) ? QString(reinterpret_cast<const QChar *>(bytes), length / 2)
                                    : vorn::DecodeTextBytes(QByteArray(bytes, length)).text;
    const QString fileName = (mode & 1) ? QStringLiteral("a.c") : QStringLiteral("a.prg");
    vorn::TVornPreferences prefs;
    prefs.Colors[vorn::ciComment].FontStyle = (mode >> 2) & 7;
    prefs.Colors[vorn::ciStrings].BackColor = vorn::TVornColor::Rgb(0xFFFF00);
    if (mode & 0x20)
        prefs.Colors[vorn::ciWhiteSpace].BackColor = vorn::TVornColor::Rgb(0x000000);
    const QString title = text.left(40);

    // What a reader gets back: line ends as LF, and what UTF-8 cannot hold
    // (a lone surrogate) as UTF-8 writes it.
    const QByteArray expected = vorn::NormalizeLineEnds(text, vorn::LineEnd::Lf).toUtf8();
    check(htmlText(vorn::ExportAsHtml(text, title, prefs, fileName, words)) == expected);
    // Decoded keeping a first U+FEFF: it is text here, and the RTF holds it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    check(rtfText(vorn::ExportAsRtf(text, title, prefs, fileName, words)) == QString(utf8(expected)));
    return 0;
}
