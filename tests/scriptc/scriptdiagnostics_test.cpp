// Compile errors and warnings: their codes, files and lines, the limits of
// the machine, and inputs that must end in an error instead of a crash.
#include "scripttesthelp.h"

#include "core/messagesink.h"
#include "scriptc/scriptcompile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A count of zero or less gives an empty array.
QByteArray Repeat(const QByteArray &piece, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Every "#" becomes the index, and the separator goes between items only: Numbered("p#", 3, ", ")
// gives "p0, p1, p2".
QByteArray Numbered(const char *pattern, int n, const char *separator)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += (i ? QByteArray(separator) : QByteArray()) + QByteArray(pattern).replace("#", QByteArray::number(i));
    return out;
}

struct TErrorCase
{
    const char *name;
    QByteArray source;
    // A value ending in "@" checks only the code, for errors whose line is not fixed. "E0017" has
    // no "@" and is checked on its own in the test.
    const char *first; // code@line of the first diagnostic
};

const TErrorCase kErrorCases[] = {
    {"local variable", "FUNCTION F\n LOCAL x := 1\nRETURN x\n", "E0009@2"},
    {"static variable", "FUNCTION F\n STATIC x\nRETURN x\n", "E0009@2"},
    {"code block", "FUNCTION F\n x := { |a| a }\nRETURN x\n", "E0009@2"},
    {"hash", "FUNCTION F\n x := { => }\nRETURN x\n", "E0009@2"},
    {"macro", "FUNCTION F\n x := &cVar\nRETURN x\n", "E0009@2"},
    {"object message", "FUNCTION F\n o:Run()\nRETURN NIL\n", "E0009@2"},
    {"alias", "FUNCTION F\nRETURN FIELD->Name\n", "E0009@2"},
    {"begin sequence", "FUNCTION F\n BEGIN SEQUENCE\n END\nRETURN NIL\n", "E0009@2"},
    {"for each", "FUNCTION F\n FOR EACH x IN a\n NEXT\nRETURN NIL\n", "E0009@2"},
    {"switch", "FUNCTION F\n SWITCH x\n ENDSWITCH\nRETURN NIL\n", "E0009@2"},
    {"array dimensions", "FUNCTION F\n PRIVATE a[3]\nRETURN a\n", "E0009@2"},
    {"compound assignment to a called index", "FUNCTION F\n a[ G() ] += 1\nRETURN a\n", "E0009@2"},
    {"syntax", "FUNCTION F\n x := 1 +\nRETURN x\n", "E0005@2"},
    {"statement before the first case", "FUNCTION F\n DO CASE\n x := 1\n CASE .T.\n ENDCASE\nRETURN x\n", "E0005@3"},
    {"inline if arguments", "FUNCTION F\nRETURN IIF( .T., 1 )\n", "E0005@2"},
    {"if without endif", "FUNCTION F\n IF .T.\n  x := 1\nFUNCTION G\nRETURN 1\n", "E0006@2"},
    {"endif without if", "FUNCTION F\n x := 1\n ENDIF\nRETURN x\n", "E0007@3"},
    {"enddo closing an if", "FUNCTION F\n IF .T.\n ENDDO\n ENDIF\nRETURN 1\n", "E0007@3"},
    {"exit outside a loop", "FUNCTION F\n IF .T.\n  EXIT\n ENDIF\nRETURN 1\n", "E0008@3"},
    {"assignment to a constant", "FUNCTION F\n 1 := 2\nRETURN 1\n", "E0010@2"},
    {"increment of a call", "FUNCTION F\n x := ++G()\nRETURN 1\n", "E0010@2"},
    {"function defined twice", "FUNCTION F\nRETURN 1\nFUNCTION f\nRETURN 2\n", "E0011@3"},
    {"unterminated string", "FUNCTION F\nRETURN 'abc\n", "E0002@2"},
    {"unterminated comment", "FUNCTION F\n/* never closed\nRETURN 1\n", "E0003@2"},
    {"invalid character", "FUNCTION F\nRETURN 1 ` 2\n", "E0001@2"},
    {"invalid number", "FUNCTION F\nRETURN 12abc\n", "E0004@2"},
    {"command directive", "#command FOO => BAR\nFUNCTION F\nRETURN 1\n", "E0014@1"},
    {"unknown directive", "#pragma nothing\nFUNCTION F\nRETURN 1\n", "E0014@1"},
    {"else without ifdef", "#else\nFUNCTION F\nRETURN 1\n", "E0015@1"},
    {"ifdef without endif", "FUNCTION F\n#ifdef X\nRETURN 1\n", "E0015@2"},
    {"define arguments", "#define ADD( a, b ) a + b\nFUNCTION F\nRETURN ADD( 1 )\n", "E0019@3"},
    {"malformed define", "#define\nFUNCTION F\nRETURN 1\n", "E0018@1"},
    {"parenthesis nesting", "FUNCTION F\nRETURN " + Repeat("(", 300) + "1" + Repeat(")", 300) + "\n", "E0012@2"},
    {"unary nesting", "FUNCTION F\nRETURN " + Repeat("- ", 5000) + "x\n", "E0012@2"},
    {"assignment chain", "FUNCTION F\nRETURN " + Repeat("x := ", 5000) + "1\n", "E0012@2"},
    {"operator chain", "FUNCTION F\nRETURN 1" + Repeat(" + 1", 3000) + "\n", "E0012@2"},
    {"block nesting", "FUNCTION F\n" + Repeat("IF .T.\n", 500) + Repeat("ENDIF\n", 500) + "RETURN 1\n", "E0012@102"},
    {"exponential define", "", "E0017"},
    {"code larger than the buffer", "FUNCTION Big\n" + Repeat("x := 1000\n", 1000) + "RETURN x\n", "E0020@1"},
    {"called name beyond 256 symbols",
     "FUNCTION F\n" + Numbered("v# := 1", 300, "\n") + "\n" + Numbered("G#()", 300, "\n") + "\nRETURN 1\n", "E0021@"},
    {"expression call with 256 arguments", "FUNCTION F\nRETURN G(" + Repeat("1,", 255) + "1)\n", "E0022@2"},
    {"line above 65535", "FUNCTION F\n" + Repeat("\n", 70000) + "x := 1\nRETURN x\n", "E0024@70002"},
    {"more than 255 parameters", "FUNCTION F( " + Numbered("p#", 256, ", ") + " )\nRETURN 1\n", "E0027@1"},
};

TEST(ScriptDiagnostics, BadSourcesGiveTheirErrorAndNoText)
{
    for (const TErrorCase &c : kErrorCases) {
        SCOPED_TRACE(c.name);
        QByteArray source = c.source;
        if (QByteArray(c.name) == "exponential define") {
            // A1 = A0 A0, A2 = A1 A1, ...: 2^40 tokens unless the expansion stops.
            source = "#define A0 x\n";
            for (int i = 1; i < 40; ++i)
                source += "#define A" + QByteArray::number(i) + " A" + QByteArray::number(i - 1) + " A"
                          + QByteArray::number(i - 1) + "\n";
            source += "FUNCTION F\nRETURN A39\n";
        }
        const TCompiled compiled = Compile(source);
        // Any error must leave no C text at all, and the first diagnostic must be an error.
        EXPECT_TRUE(compiled.Text.isEmpty());
        ASSERT_FALSE(compiled.Diagnostics.empty());
        EXPECT_TRUE(compiled.Diagnostics.front().IsError());
        const QString expected = QString::fromLatin1(c.first);
        if (QByteArray(c.name) == "exponential define")
            EXPECT_TRUE(compiled.Codes().join(u' ').contains(QStringLiteral("E0017@"))) << compiled.Codes().join(u' ').toStdString();
        else if (expected.endsWith(u'@'))
            EXPECT_TRUE(compiled.Codes().front().startsWith(expected)) << compiled.Codes().join(u' ').toStdString();
        else
            EXPECT_EQ(compiled.Codes().front(), expected) << compiled.Diagnostics.front().Formatted().toStdString();
    }
}

TEST(ScriptDiagnostics, LimitsNameTheFunction)
{
    const TCompiled big = Compile("FUNCTION Big\n" + Repeat("x := 1000\n", 1000) + "RETURN x\n");
    ASSERT_FALSE(big.Diagnostics.empty());
    // The message names the function upper-cased as BIG and must include 4999.
    EXPECT_TRUE(big.Diagnostics.front().Text.contains(QStringLiteral("BIG")));
    EXPECT_TRUE(big.Diagnostics.front().Text.contains(QStringLiteral("4999")));

    // Just below the limit it compiles and runs.
    const TCompiled fits = Compile("FUNCTION Fits\n" + Repeat("x := 1000\n", 600) + "RETURN x\n");
    ASSERT_EQ(fits.Errors, 0);
    // 600 assignments stay under the limit that 1000 exceed, and running the body returns the last
    // value, 1000.
    EXPECT_EQ(RunCompiled(fits.Text).Result, QByteArray("1000"));

    // A statement call may pass more than 255 arguments (HB_P_DO).
    const TCompiled many = Compile("FUNCTION F\n ? " + Repeat("1,", 299) + "1\nRETURN 1\n");
    ASSERT_EQ(many.Errors, 0);
    // Three hundred 1s joined by single spaces make a row of 300 + 299 = 599 characters.
    EXPECT_EQ(RunCompiled(many.Text).Printed.value(0).size(), 599);
}

TEST(ScriptDiagnostics, ErrorsGoOnAfterABadStatementAndStopAtTheLimit)
{
    const TCompiled two = Compile("FUNCTION F\n x := )\n y := 1\n LOCAL z\nRETURN y\n");
    EXPECT_EQ(two.Codes(), (QStringList{QStringLiteral("E0005@2"), QStringLiteral("E0009@4")}));

    const TCompiled flood = Compile("FUNCTION F\n" + Repeat(" x := )\n", 200));
    EXPECT_EQ(flood.Errors, 51);
    EXPECT_EQ(flood.Codes().back(), QStringLiteral("E0028@51"));
}

TEST(ScriptDiagnostics, WarningsLeaveTheTextWritten)
{
    const TCompiled compiled = Compile("#define X 1\n#define X 2\nSTATIC FUNCTION Helper\nRETURN Unknown()\n"
                                       "FUNCTION QOut\nRETURN NIL\n",
                                       QStringLiteral("test.prg"), {}, QStringList{QStringLiteral("qout")});
    EXPECT_EQ(compiled.Errors, 0);
    EXPECT_FALSE(compiled.Text.isEmpty());
    EXPECT_EQ(compiled.Codes(), (QStringList{QStringLiteral("W0004@2"), QStringLiteral("W0001@3"),
                                             QStringLiteral("W0003@5"), QStringLiteral("W0002@4")}));
    // STATIC FUNCTION is written as a public function the build can call.
    EXPECT_TRUE(compiled.Text.contains("HB_FUNC( HELPER );\n"));
    // Without a list of host functions calls are not judged.
    EXPECT_EQ(Compile("FUNCTION F\nRETURN Unknown()\n").Diagnostics.size(), 0u);
}

TEST(ScriptDiagnostics, IncludedFilesNameThemselves)
{
    const QString dir = QStringLiteral(VORN_FIXTURES_DIR "/scriptc");
    const TCompiled compiled = Compile("#include \"broken.ch\"\nFUNCTION F\nRETURN 1\n", QStringLiteral("main.prg"));
    ASSERT_EQ(compiled.Diagnostics.size(), 1u);
    EXPECT_EQ(compiled.Diagnostics[0].Formatted(),
              dir + QStringLiteral("/broken.ch(3) [Erro E0009] LOCAL não é suportado em scripts de compilação"));

    const TCompiled self = Compile("#include \"self.ch\"\n", QStringLiteral("main.prg"));
    // value(0) gives an empty string when there is no diagnostic, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(self.Codes().value(0), QStringLiteral("E0016@1"));
}

TEST(ScriptDiagnostics, CompileScriptAddsRowsToTheMessageListAndWritesNothing)
{
    // A listing of the current folder, compared at the end to show that CompileScript created no
    // file.
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    MessageList sink;
    const QString file = QStringLiteral(VORN_FIXTURES_DIR "/scriptc/rows.prg");
    EXPECT_TRUE(CompileScript(file, "FUNCTION F\n x := Nope()\n y := )\nRETURN 1\n", {}, sink, QStringList{}).isEmpty());
    ASSERT_EQ(sink.Rows().size(), 2u);
    EXPECT_EQ(sink.Rows()[0].kind, mkError);
    EXPECT_EQ(sink.Rows()[0].file, file);
    EXPECT_EQ(sink.Rows()[0].line, 3);
    EXPECT_EQ(sink.Rows()[0].text, QStringLiteral(" [Erro E0005] Erro de sintaxe em ')'"));
    EXPECT_EQ(sink.Rows()[1].kind, mkWarning);
    EXPECT_EQ(sink.Rows()[1].line, 2);
    EXPECT_TRUE(sink.Rows()[1].text.startsWith(QStringLiteral(" [Aviso W0002] ")));

    MessageList good;
    // The host list is left out here. A clean compile returns the C text and adds no rows.
    const QByteArray text = CompileScript(file, "FUNCTION F\nRETURN 1\n", {}, good);
    EXPECT_TRUE(text.startsWith("/*"));
    EXPECT_TRUE(good.Rows().empty());
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

} // namespace
