// `vorn edit` as a user runs it: the editing commands on files with LF and
// with CR LF line breaks, byte for byte.
#include "support/files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    const char *command;
    QStringList options;
    QByteArray input;
    QByteArray output; // empty: refused (exit 1)
};

struct EditRun
{
    int code;
    QByteArray out;
    QByteArray err;
};

EditRun edit(const QString &file, const char *command, const QStringList &options)
{
    QProcess vorn;
    vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("edit"), QString::fromLatin1(command), file} + options);
    vorn.waitForFinished(30000);
    return {vorn.exitCode(), vorn.readAllStandardOutput(), vorn.readAllStandardError()};
}

QStringList sel(const char *span) { return {QStringLiteral("--sel"), QString::fromLatin1(span)}; }

} // namespace

TEST(CliEdit, CommandsOnLfAndCrLf)
{
    const Case cases[] = {
        // "//" line by line: an existing marker goes (the indentation before it
        // stays), the others get one at column 1.
        {"//", "comment-prg", sel("1:1-4:1"), "a := 1\n   // b := 2\nc := 3\n", "//a := 1\n    b := 2\n//c := 3\n"},
        // "/* */" over two whole lines, and back.
        {"/* */", "comment-c", sel("1:1-3:1"), "a\nb\n", "/*a\nb*/\n"},
        {"/* */ back", "comment-c", sel("1:1-3:1"), "/*a\nb*/\n", "a\nb\n"},
        // Uncommenting takes the opener and its own closer only.
        {"own closer", "comment-c", sel("1:1-1:18"), "/* a */ b /* c */", " a  b /* c */"},
        // A selection holding the closer is refused: commenting it would break the code.
        {"closer inside", "comment-c", sel("1:1-1:12"), "a /* x */ b", ""},
        {"code block", "comment-braces", sel("1:1-1:17"), "b := {|x| x + 1}", ""},
        {"{ } back", "comment-braces", sel("1:1-1:6"), "{ a }", " a "},
        // Surround keeps the whole last line of a selection ending in a line break.
        {"surround", "surround-if", sel("1:1-2:1"), "x := 1\n", "IF .T.\n   x := 1\nEnd\n"},
        {"surround lead", "surround-func", sel("1:1-2:5"), "   a\n   b", "   FUNCTION ?\?()\n      a\n      b\n   RETURN nil\n"},
        // Re-indent: a FUNCTION at column 1, IF/ELSE/ENDIF at 3, their lines at 6.
        {"reindent", "reindent", {}, "FUNCTION Main()\nIF x\ny := 1\nELSE\ny := 2\nENDIF\nRETURN nil\n",
         "FUNCTION Main()\n   IF x\n      y := 1\n   ELSE\n      y := 2\n   ENDIF\n   RETURN nil\n"},
        // A selection starting inside a line takes the whole line.
        {"reindent middle", "reindent", sel("1:3-3:6"), "  IF a\nb\nENDIF\n", "IF a\n   b\nENDIF\n"},
        {"reindent continued", "reindent", {}, "IF a .AND. ;\nb\nc\nENDIF", "IF a .AND. ;\n    b\n   c\nENDIF"},
        // Letter case.
        {"proper", "proper", sel("1:1-1:14"), "joão da silva", "João Da Silva"},
        {"getlist", "proper", sel("1:1-1:8"), "getlist", "GetList"},
        {"cycle upper", "cycle", sel("1:1-1:4"), "ABC", "abc"},
        {"cycle lower", "cycle", sel("1:1-1:4"), "abc", "Abc"},
        {"cycle proper", "cycle", sel("1:1-1:4"), "Abc", "ABC"},
        // Sort: as numbers and as text; signs, decimals and thousands; equal keys keep their order.
        {"numbers", "sort", {QStringLiteral("--numeric")}, "10\n9\n100\n", "9\n10\n100\n"},
        {"text", "sort", {}, "10\n9\n100\n", "10\n100\n9\n"},
        {"signs", "sort", {QStringLiteral("--numeric")}, "1.000.000\n-3\nx\n1.5\n2\n", "-3\nx\n1.5\n2\n1.000.000\n"},
        {"stable", "sort", {QStringLiteral("--numeric"), QStringLiteral("--desc")}, "1 b\n1 a\n2 c\n", "2 c\n1 b\n1 a\n"},
        {"no last break", "sort", {}, "b\na", "a\nb"},
        // Fill: one row out per row in; a blank row stays where it was.
        {"fill", "fill", QStringList{QStringLiteral("--column"), QStringLiteral("--start"), QStringLiteral("["),
                                     QStringLiteral("--end"), QStringLiteral("]")} + sel("1:1-3:3"),
         "ab\n\ncd\n", "[ab]\n\n[cd]\n"},
        {"fill exact", "fill", QStringList{QStringLiteral("--column"), QStringLiteral("--body"), QStringLiteral("xy"),
                                           QStringLiteral("--exact")} + sel("1:2-2:5"),
         "abcde\nfghij\n", "axyxe\nfxyxj\n"},
        {"fill not column", "fill", sel("1:1-1:2"), "ab\n", ""},
        // Tabs and blanks: only the leading whitespace becomes tabs.
        {"to tabs", "spaces-to-tabs", {}, "      x = \"a   b\"\n", "\t\tx = \"a   b\"\n"},
        {"to spaces", "tabs-to-spaces", {}, "\tx\n", "   x\n"},
        // Duplicate: the caret's line, or the selection.
        {"duplicate line", "duplicate", {}, "a\nb\n", "a\na\nb\n"},
        {"duplicate selection", "duplicate", sel("1:1-1:3"), "ab\n", "ab\nab\n"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        for (const bool crlf : {false, true}) {
            QByteArray input = c.input, output = c.output;
            if (crlf) {
                input.replace("\n", "\r\n");
                output.replace("\n", "\r\n");
            }
            const QString file = dir.filePath(QStringLiteral("case.prg"));
            vorn::test::WriteFile(file, input);
            const EditRun r = edit(file, c.command, c.options);
            const std::string label = std::string(c.what) + (crlf ? " (CR LF)" : " (LF)");
            if (output.isEmpty()) {
                EXPECT_EQ(r.code, 1) << label;
                EXPECT_FALSE(r.err.trimmed().isEmpty()) << label;
                continue;
            }
            EXPECT_EQ(r.code, 0) << label << ": " << r.err.toStdString();
            EXPECT_EQ(r.out, output) << label;
            EXPECT_TRUE(r.err.startsWith("caret ")) << label;
        }
    }
}
