/*
 * Tests the HTML and RTF exporters: whole documents compared with stored golden files, the bodies
 * made from single pieces of text, escaping, the style and colour table taken from the
 * preferences, the font and tab settings, and writing to a file. Helpers cut the body out of each
 * format and copy the HTML's class rules into style attributes, so that expectations can name
 * colours directly. A private word list is used, so the results depend only on these tests.
 */
#include "support/files.h"
#include "textutils/synanysyn.h"
#include "workspace/exporter.h"
#include "core/preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Word lists of their own, so the goldens do not follow the keyword file.
const TSynAnySyn &testWords()
{
    // The word lists are built once, on first use, by an immediately called lambda, and the same
    // object is returned each time after that.
    static TSynAnySyn words = [] {
        TSynAnySyn syn;
        syn.SetKeyWords({"FUNCTION", "LOCAL", "RETURN"});
        syn.SetConstants({"NIL"});
        syn.SetObjects({"QOUT"});
        return syn;
    }();
    return words;
}

// Every item drawn as the plain text: the document's body is the escaped
// text alone.
TVornPreferences flatPreferences()
{
    // Every colour item is set to None with no font style, so the body of the export should
    // contain only the escaped text.
    TVornPreferences prefs;
    for (TVornColorItem &item : prefs.Colors.Items) {
        item.ForeColor = TVornColor::None();
        item.BackColor = TVornColor::None();
        item.FontStyle = 0;
    }
    return prefs;
}

// The HTML with each class rule of its style sheet put in the tags that
// name it, as a reader applies them: `<span style="color:#008080">`.
QByteArray inlined(const QByteArray &doc)
{
    QByteArray out = doc;
    // The 8 skips "<style>\n". Each line up to "</style>" is taken as one rule. For
    // ".c{color:#008080}", mid(brace + 1, size - brace - 2) cuts off both braces and leaves
    // "color:#008080".
    const qsizetype start = doc.indexOf("<style>\n") + 8;
    for (const QByteArray &rule : doc.mid(start, doc.indexOf("</style>") - start).split('\n')) {
        const qsizetype brace = rule.indexOf('{');
        if (brace < 0)
            continue;
        const QByteArray style = "style=\"" + rule.mid(brace + 1, rule.size() - brace - 2) + '"';
        // A class rule takes the place of the matching class="…" attribute and the body rule goes
        // into the <body> tag. Any other rule, such as the one for pre, is left out.
        if (rule.startsWith('.'))
            out.replace(QByteArray("class=\"" + rule.mid(1, brace - 1) + '"'), style);
        else if (rule.startsWith("body{"))
            out.replace(QByteArray("<body>"), QByteArray("<body " + style + '>'));
    }
    return out;
}

QByteArray htmlBody(const QByteArray &doc)
{
    // The 6 skips "<pre>\n". The body runs up to the last "</pre>".
    const qsizetype start = doc.indexOf("<pre>\n") + 6;
    return doc.mid(start, doc.lastIndexOf("</pre>") - start);
}

QByteArray rtfBody(const QByteArray &doc)
{
    // The RTF body begins on the line after \viewkind4 and ends before the last "}\n", which
    // closes the document.
    const qsizetype start = doc.indexOf('\n', doc.indexOf("\\viewkind4")) + 1;
    return doc.mid(start, doc.lastIndexOf("}\n") - start);
}

// VORN_FIXTURES_DIR is a string literal joined with "/export/" at compile time.
QString fixture(const char *name) { return QStringLiteral(VORN_FIXTURES_DIR "/export/") + QLatin1String(name); }

} // namespace

// tests/fixtures/export/sample.prg (a CR LF line, a tab, no final line end)
// in the default colours with bold keywords, italic comments, underlined
// strings and numbers on yellow, against the documents kept beside it.
TEST(Exporter, GoldenDocumentsOfASample)
{
    const QByteArray source = test::ReadFile(fixture("sample.prg"));
    ASSERT_FALSE(source.isEmpty());
    TVornPreferences prefs;
    prefs.Colors[ciReservedWords].FontStyle = fsBold;
    prefs.Colors[ciComment].FontStyle = fsItalic;
    prefs.Colors[ciStrings].FontStyle = fsUnderline;
    prefs.Colors[ciNumbers].BackColor = TVornColor::Rgb(0xFFFF00);
    const QString text = QString::fromUtf8(source);
    const struct
    {
        TExportFormat format;
        const char *golden;
    } cases[] = {{TExportFormat::Html, "sample.html"}, {TExportFormat::Rtf, "sample.rtf"}};
    for (const auto &c : cases) {
        // The output is compared with the golden file byte for byte, through std::string, so a
        // failure shows both texts.
        const QByteArray made = ExportDocument(c.format, text, QStringLiteral("sample.prg"), prefs,
                                               QStringLiteral("sample.prg"), testWords());
        const QByteArray golden = test::ReadFile(fixture(c.golden));
        ASSERT_FALSE(golden.isEmpty()) << c.golden;
        EXPECT_EQ(made.toStdString(), golden.toStdString()) << c.golden;
    }
}

TEST(Exporter, EscapesTextAndLineEnds)
{
    const struct
    {
        const char *name;
        QString text;
        QByteArray html;
        QByteArray rtf;
    } cases[] = {
        {"markup", QStringLiteral("a<b>&\"c\"</pre>"), "a&lt;b&gt;&amp;&quot;c&quot;&lt;/pre&gt;",
         "a<b>&\"c\"</pre>"},
        {"rtf specials", QStringLiteral("{x}\\y\\par"), "{x}\\y\\par", "\\{x\\}\\\\y\\\\par"},
        {"latin", QStringLiteral("ação"), "a\xC3\xA7\xC3\xA3o", "a\\u231?\\u227?o"},
        {"signed 16 bits", QString(QChar(0x7FFF)) + QChar(0x8000) + QChar(0x20AC) + QChar(0xFFFD),
         "\xE7\xBF\xBF\xE8\x80\x80\xE2\x82\xAC\xEF\xBF\xBD", "\\u32767?\\u-32768?\\u8364?\\u-3?"},
        {"beyond the BMP", QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x\xF0\x9F\x98\x80y",
         "x\\u-10179?\\u-8704?y"},
        {"tab and controls", QStringLiteral("a\tb") + QChar(1) + QChar(0x7F), "a\tb\x01\x7F",
         "a\\tab b\\'01\\'7f"},
        {"tab before a blank", QStringLiteral("\t x"), "\t x", "\\tab  x"},
        {"every line end", QStringLiteral("a\r\nb\rc\nd"), "a\nb\nc\nd", "a\\par\nb\\par\nc\\par\nd"},
        {"CR CR LF is two lines", QStringLiteral("a\r\r\nb"), "a\n\nb", "a\\par\n\\par\nb"},
        {"final line end", QStringLiteral("a\n"), "a\n", "a\\par\n"},
        {"first line empty", QStringLiteral("\nx"), "\nx", "\\par\nx"},
        {"empty", QString(), "", ""},
    };
    const TVornPreferences prefs = flatPreferences();
    for (const auto &c : cases) {
        const QByteArray html = ExportAsHtml(c.text, QStringLiteral("t"), prefs, QStringLiteral("a.prg"), testWords());
        const QByteArray rtf = ExportAsRtf(c.text, QStringLiteral("t"), prefs, QStringLiteral("a.prg"), testWords());
        EXPECT_EQ(htmlBody(html).toStdString(), c.html.toStdString()) << c.name;
        EXPECT_EQ(rtfBody(rtf).toStdString(), c.rtf.toStdString()) << c.name;
        // Whole documents, whatever the text.
        EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n") && html.endsWith("</pre>\n</body>\n</html>\n")) << c.name;
        EXPECT_TRUE(rtf.startsWith("{\\rtf1") && rtf.endsWith("}\n")) << c.name;
        // Where char is signed, any byte of 0x80 or above is negative. A zero byte also fails the
        // check.
        for (const char byte : rtf)
            ASSERT_TRUE(byte > 0) << c.name << ": RTF is ASCII";
    }
}

TEST(Exporter, TitleIsEscapedOnOneLine)
{
    const QString title = QStringLiteral("a<b>&\"{c}\\\"\nç");
    const TVornPreferences prefs;
    EXPECT_TRUE(ExportAsHtml({}, title, prefs, {}, testWords())
                    .contains("<title>a&lt;b&gt;&amp;&quot;{c}\\&quot; \xC3\xA7</title>"));
    EXPECT_TRUE(ExportAsRtf({}, title, prefs, {}, testWords()).contains("{\\info{\\title a<b>&\"\\{c\\}\\\\\" \\u231?}}"));
}

// The colours and styles of the preferences, and what they fall back to.
TEST(Exporter, ColoursAndStylesOfThePreferences)
{
    // Each case adjusts the default preferences. Its HTML parts are searched for in the inlined
    // document and its RTF parts in the raw one. The RTF colour table lists only the colours that
    // are used, and \cf1 is the first of them.
    const struct
    {
        const char *name;
        QString fileName;
        QString text;
        void (*adjust)(TVornPreferences &);
        std::vector<QByteArray> html; // each found in the HTML
        std::vector<QByteArray> rtf;  // each found in the RTF
    } cases[] = {
        {"paper none is white, text default black", "a.prg", "x",
         [](TVornPreferences &p) {
             p.Colors[ciWhiteSpace].ForeColor = TVornColor::Default();
             p.Colors[ciWhiteSpace].BackColor = TVornColor::None();
         },
         {"<body style=\"background-color:#FFFFFF;color:#000000\">", "<pre>\nx</pre>"},
         {"{\\colortbl;\\red0\\green0\\blue0;}", "\\fs18\\cf1\nx}"}},
        {"a dark paper", "a.prg", "x",
         [](TVornPreferences &p) {
             p.Colors[ciWhiteSpace].ForeColor = TVornColor::Rgb(0xFFFFFF);
             p.Colors[ciWhiteSpace].BackColor = TVornColor::Rgb(0x000000);
             p.Colors[ciIdentifier].ForeColor = TVornColor::None();
         },
         {"<body style=\"background-color:#000000;color:#FFFFFF\">", "<pre>\nx</pre>"},
         {"{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}", "\\cf1\\highlight2\nx}"}},
        {"system colours take their light values", "a.prg", "// c",
         [](TVornPreferences &p) { p.Colors[ciComment].ForeColor = TVornColor::System("clHighlight"); },
         {"<span style=\"color:#0078D7\">// c</span>"},
         {"\\red0\\green120\\blue215;", "\\cf2 // c"}},
        {"an item's background, bold, italic, underline and back", "a.prg", "// c\nx",
         [](TVornPreferences &p) {
             p.Colors[ciComment].BackColor = TVornColor::Rgb(0xFFFF00);
             p.Colors[ciComment].FontStyle = fsBold | fsItalic | fsUnderline;
         },
         {"<span style=\"color:#008080;background-color:#FFFF00;font-weight:bold;font-style:italic;"
          "text-decoration:underline\">// c</span>\nx"},
         {"\\cf2\\highlight3\\b\\i\\ul // c\\par\n\\cf1\\highlight0\\b0\\i0\\ulnone x"}},
        {"only the colours used are in the table", "a.prg", "x := 1",
         [](TVornPreferences &) {},
         {"x := <span style=\"color:#FF0000\">1</span>"},
         {"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"}},
        {"a block comment over lines", "a.prg", "/* a\rb */ x",
         [](TVornPreferences &) {},
         {"<span style=\"color:#008080\">/* a</span>\n<span style=\"color:#008080\">b */</span> x"},
         {"\\cf2 /* a\\par\nb */\\cf1  x"}},
        {"&& is a comment in xBase", "a.prg", "a && b",
         [](TVornPreferences &) {},
         {"a <span style=\"color:#008080\">&amp;&amp; b</span>"},
         {"a \\cf2 && b"}},
        {"&& is no comment in C", "a.c", "a && b // c",
         [](TVornPreferences &) {},
         {"a &amp;&amp; b <span style=\"color:#008080\">// c</span>"},
         {"a && b \\cf2 // c"}},
        {"no xBase keywords in C", "a.c", "return local",
         [](TVornPreferences &) {},
         {"<pre>\nreturn local</pre>"},
         {"\\cf1\nreturn local}"}},
    };
    for (const auto &c : cases) {
        TVornPreferences prefs;
        c.adjust(prefs);
        const QByteArray html = inlined(ExportAsHtml(c.text, QStringLiteral("t"), prefs, c.fileName, testWords()));
        const QByteArray rtf = ExportAsRtf(c.text, QStringLiteral("t"), prefs, c.fileName, testWords());
        for (const QByteArray &part : c.html)
            EXPECT_TRUE(html.contains(part)) << c.name << "\n" << part.toStdString() << "\nnot in\n" << html.toStdString();
        for (const QByteArray &part : c.rtf)
            EXPECT_TRUE(rtf.contains(part)) << c.name << "\n" << part.toStdString() << "\nnot in\n" << rtf.toStdString();
    }
}

TEST(Exporter, FontAndTabsOfThePreferences)
{
    TVornPreferences prefs;
    // The quote, angle brackets, semicolon, braces and backslash are all removed from the font
    // name, leaving "Monox Ação" in both formats.
    prefs.TextFont = QStringLiteral("Mono'\"<x>;{}\\ Ação");
    prefs.TextSize = 12;
    prefs.TabSize = 4;
    const QByteArray html = ExportAsHtml({}, {}, prefs, {}, testWords());
    const QByteArray rtf = ExportAsRtf({}, {}, prefs, {}, testWords());
    // Nothing of the name can end the CSS string or the font entry.
    EXPECT_TRUE(html.contains("pre{font-family:'Monox Ação',monospace;font-size:12pt;tab-size:4;")) << html.toStdString();
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern\\fcharset0 Monox A\\u231?\\u227?o;}}")) << rtf.toStdString();
    // \fs24 is 12 points counted in half points. A tab size of 4 gives \deftab576, that is 4 × 144
    // twips.
    EXPECT_TRUE(rtf.contains("\\deftab576\\f0\\fs24")) << rtf.toStdString();
}

TEST(Exporter, WritesTheWholeDocumentOrReportsWhy)
{
    QTemporaryDir dir;
    const TVornPreferences prefs;
    const QString target = dir.filePath(QStringLiteral("out.rtf"));
    test::WriteFile(target, "old");
    // On success ExportToFile returns an empty string and replaces the old content with exactly
    // what ExportAsRtf produces.
    EXPECT_EQ(ExportToFile(TExportFormat::Rtf, target, QStringLiteral("x"), {}, prefs, {}, testWords()), QString());
    EXPECT_EQ(test::ReadFile(target), ExportAsRtf(QStringLiteral("x"), {}, prefs, {}, testWords()));

    // A folder that is a file: the reason, with the name, and nothing written.
    const QString blocked = test::WriteFile(dir.filePath(QStringLiteral("file")), "f") + QStringLiteral("/out.html");
    const QString error = ExportToFile(TExportFormat::Html, blocked, QStringLiteral("x"), {}, prefs, {}, testWords());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível gravar ")) && error.contains(blocked)) << error.toStdString();
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("file"))), QByteArray("f"));
}
