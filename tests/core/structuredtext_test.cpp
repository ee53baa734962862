/*
 * Tests ReadStructuredText, a scanner of tag-and-attribute text. It reports each attribute to a
 * value handler and each element to an element handler, both with their line number. On failure it
 * returns false, fills the error text and shows that text once through the IUserPrompt it is
 * given. Recorder turns both callbacks into text lines, so a case compares one list. The cases
 * cover quoting, comments, the case of names, line counting inside values, a handler that throws,
 * and text that is cut short or holds a NUL.
 */
#include "core/error.h"
#include "core/structuredtext.h"
#include "support/scriptedprompt.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Everything the reader reports, as text lines.
struct Recorder
{
    // Element calls are recorded as "line name", or "line /name" for a closing tag. Value calls
    // are recorded as "line element.attribute=[value]"; the brackets make empty or blank-edged
    // values visible.
    QStringList events;
    // Filled from the reader's return value and its error output.
    bool ok = false;
    QString error;

    Recorder(IUserPrompt &prompt, const QString &text)
    {
        ok = ReadStructuredText(
            prompt, text,
            [this](int line, const QString &e, bool closing) {
                events << QStringLiteral("%1 %2%3").arg(line).arg(closing ? QStringLiteral("/") : QString(), e);
            },
            [this](int line, const QString &e, const QString &a, const QString &v) {
                events << QStringLiteral("%1 %2.%3=[%4]").arg(line).arg(e, a, v);
            },
            &error);
    }
};

} // namespace

TEST(StructuredText, DeliversValuesAndElements)
{
    test::ScriptedPrompt prompt;
    struct Case { const char *text; QStringList events; bool ok; };
    // An element's values come before the element's own call. Element and attribute names are
    // lowered ("A B" gives "a.b"), and a doubled quote inside a value stands for one quote. In
    // these cases a text that delivered no value returns false, even where a closing tag was
    // reported.
    const Case cases[] = {
        {"<compiler name=\"bcc\" >", {"1 compiler.name=[bcc]", "1 compiler"}, true},
        {"<a v=\"say \"\"hi\"\"\">", {"1 a.v=[say \"hi\"]", "1 a"}, true},
        {"<a v='it''s'>", {"1 a.v=[it's]", "1 a"}, true},
        {"<a name =\"x\">", {"1 a.name =[x]", "1 a"}, true},             // the blank stays in the name
        {"<!-- x=\"1\" -->", {}, false},
        {"<a>/* b=\"1\" */</a>", {"1 /a"}, false},
        {"<A B=\"1\"></A>", {"1 a.b=[1]", "1 a", "1 /A"}, true},         // closing names keep their case
        {"<project>\n<option root=\"a\">\n<option name=\"b\">\n</project>",
         {"2 project.root=[a]", "2 project", "3 project.name=[b]", "3 project", "4 /project"}, true},
        {"<tag>", {}, false},                                               // no attributes: no element call
        {"", {}, false},
    };
    for (const Case &c : cases) {
        Recorder r(prompt, QString::fromUtf8(c.text));
        EXPECT_EQ(r.events, c.events) << c.text;
        EXPECT_EQ(r.ok, c.ok) << c.text;
    }
    // None of the cases above is an error: even those that returned false showed nothing.
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(StructuredText, ErrorsCarryTheirLine)
{
    struct Case { const char *text; const char *error; };
    // Every error starts with the line it was found on, as "[Lin:n]".
    const Case cases[] = {
        {"<a x=1 y=\"2\">", "[Lin:1] Sintaxe incorreta especificada no arquivo XML"},
        {"\"x\"", "[Lin:1] Nenhum objeto válido especificado para esta propriedade"},
        {"<?xml version=\"1.0\"?>", "[Lin:1] Nenhum objeto válido especificado para esta propriedade"},
        {"<a \"x\">", "[Lin:1] Valor definido, mas nenhuma propriedade informada"},
        // A value over two lines: the lines inside it count.
        {"<a v=\"one\ntwo\">\n<b x=1 y=\"2\">", "[Lin:3] Sintaxe incorreta especificada no arquivo XML"},
    };
    for (const Case &c : cases) {
        // Each case gets its own prompt, so the count of one shown message holds per case.
        test::ScriptedPrompt prompt;
        Recorder r(prompt, QString::fromUtf8(c.text));
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.text;
        // The message is shown once, with the program's caption and the error icon.
        ASSERT_EQ(prompt.shown.size(), 1u) << c.text;
        EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Vorn Studio"));
        EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
    }
}

TEST(StructuredText, HandlerErrorsStopTheScan)
{
    test::ScriptedPrompt prompt;
    int values = 0;
    QString error;
    // The element handler may be null. A VornError thrown by the value handler ends the scan at
    // "y", so "z" is never delivered (values is 2). The thrown text becomes the error and the only
    // text the prompt shows.
    const bool ok = ReadStructuredText(
        prompt, QStringLiteral("<a x=\"1\" y=\"2\" z=\"3\">"), nullptr,
        [&](int line, const QString &, const QString &a, const QString &) {
            ++values;
            if (a == QLatin1String("y"))
                throw VornError(QStringLiteral("[Lin: %1] recusado").arg(line));
        },
        &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(values, 2);
    EXPECT_EQ(error, QStringLiteral("[Lin: 1] recusado"));
    EXPECT_EQ(prompt.Texts(), QStringList{error});
}

TEST(StructuredText, TruncatedAndOddInputEndsCleanly)
{
    test::ScriptedPrompt prompt;
    // Each text is an unfinished tag, comment or closing tag. Only the ending of each scan is
    // checked here, not its result.
    const char *inputs[] = {"<", "<a", "<a b", "<a b=", "<a b=\"", "<!--", "<!-- x", "/*", "</", "<a b=\"x", ">"};
    for (const char *text : inputs) {
        Recorder r(prompt, QString::fromUtf8(text));
        (void)r;
    }
    // A value cut by the end of the text, and a NUL anywhere, are errors
    // with their line, never a value cut short or split in two.
    struct Case
    {
        QString text;
        const char *error;
    };
    const Case cases[] = {
        {QStringLiteral("<a b=\"xyz"), "[Lin:1] Valor sem as aspas de fechamento"},
        {QStringLiteral("<a\nb=\"x\ny"), "[Lin:3] Valor sem as aspas de fechamento"},
        {QString::fromUtf8("<a b=\"x\0y\" c=\"z\">", 17), "[Lin:1] Caractere nulo"},
        {QString::fromUtf8("<a\n\n b=\"x\" \0 c=\"z\">", 20), "[Lin:3] Caractere nulo"},
    };
    for (const Case &c : cases) {
        QString error;
        int values = 0;
        EXPECT_FALSE(ReadStructuredText(
            prompt, c.text, nullptr,
            [&](int, const QString &, const QString &, const QString &v) {
                ++values;
                // The 'y' stands after the NUL or the cut, so finding it in a value would mean the
                // value ran past it.
                EXPECT_FALSE(v.contains(u'y')) << "a value runs past the NUL or the end";
            },
            &error, QStringLiteral("f.Vorn")));
        // The file name given as the last argument prefixes the error, as "f.Vorn: ", before the
        // line tag.
        EXPECT_TRUE(error.startsWith(QStringLiteral("f.Vorn: ") + QString::fromUtf8(c.error))) << error.toStdString();
    }
}
