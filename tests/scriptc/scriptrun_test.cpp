// Scripts compiled and run in the script machine: what they print and return
// is the check that the emitted p-code means what the source says.
#include "scripttesthelp.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// One program and what running it must show. With function and args left at their defaults,
// RunCompiled runs the first function of the compiled text with no arguments.
struct TRunCase
{
    const char *name;
    QByteArray source;
    // A QOut or QQOut call adds a row only when it has arguments: in the DO ... WITH case the bare
    // "?" adds nothing, giving "a 2|b".
    const char *printed; // rows joined by "|"
    // Where the program returns NIL, through RETURN NIL, a bare RETURN or QUIT, the cases expect
    // an empty text.
    const char *result;  // AsText of the returned value
    const char *function = "";
    // Each argument arrives as a text item, which is why Twice needs Val to turn "21" into 21
    // before doubling it to 42.
    QStringList args = {};
};

// Each expected value is worked by hand from its source. In the first case 1 TO 3 gives "123", 10
// TO 1 STEP -4 gives ".10.6.2", and 5 TO 1 never runs the body. In the calls case Fact( 6 ) is
// 720, Sum3( 1, 2, 3 ) is 6, and Sum3( 1 ) sees a nil b and returns 100, for 826 in all.
const TRunCase kRunCases[] = {
    {"for loops with and without step",
     "FUNCTION Main\n"
     "   PRIVATE i, s := ''\n"
     "   FOR i := 1 TO 3\n      s += Str1(i)\n   NEXT i\n"
     "   FOR i = 10 TO 1 STEP -4\n      s += '.' + Str1(i)\n   NEXT\n"
     "   FOR i := 5 TO 1\n      s += 'never'\n   NEXT\n"
     "RETURN s\n"
     "FUNCTION Str1( n )\nRETURN '' + n\n",
     "", "123.10.6.2"},
    {"do while with loop and exit, and while",
     "FUNCTION Main\n"
     "   PRIVATE n := 0, s := ''\n"
     "   DO WHILE .T.\n      n++\n      IF n % 2 == 0\n         LOOP\n      ENDIF\n"
     "      IF n > 7\n         EXIT\n      ENDIF\n      s += '' + n\n   ENDDO\n"
     "   WHILE n > 5\n      n -= 1\n   END\n"
     "RETURN s + '/' + n\n",
     "", "1357/5"},
    {"nested loops: exit leaves the inner one",
     "FUNCTION Main\n PRIVATE i, j, c := 0\n FOR i := 1 TO 3\n  FOR j := 1 TO 10\n   IF j > i\n    EXIT\n   ENDIF\n"
     "   c++\n  NEXT\n NEXT\nRETURN c\n",
     "", "6"},
    {"if, elseif, else and do case",
     "FUNCTION Main\n PRIVATE s := '', k\n FOR k := 1 TO 4\n"
     "  IF k == 1\n   s += 'a'\n  ELSEIF k == 2\n   s += 'b'\n  ELSE\n   s += 'c'\n  ENDIF\n"
     "  DO CASE\n  CASE k = 1\n   s += '1'\n  CASE k = 3\n   s += '3'\n  OTHERWISE\n   s += '-'\n  ENDCASE\n"
     " NEXT\nRETURN s\n",
     "", "a1b-c3c-"},
    {"calls between functions with formal and PARAMETERS arguments, recursion",
     "FUNCTION Main\nRETURN Fact( 6 ) + Sum3( 1, 2, 3 ) + Sum3( 1 )\n"
     "FUNCTION Fact( n )\n IF n <= 1\n  RETURN 1\n ENDIF\nRETURN n * Fact( n - 1 )\n"
     "FUNCTION Sum3\n PARAMETERS a, b, c\n IF ValType( b ) == 'U'\n  RETURN 100\n ENDIF\nRETURN a + b + c\n",
     "", "826"},
    {"omitted arguments are nil",
     "FUNCTION Main\nRETURN Kinds( 1, , 'x' ) + Kinds( , )\nFUNCTION Kinds( a, b, c )\n"
     "RETURN ValType( a ) + ValType( b ) + ValType( c )\n",
     "", "NUCUUU"},
    {"arrays: literals, indexing, element assignment and nesting",
     "FUNCTION Main\n PRIVATE a := { 10, 20, { 'x', 'y' } }, e := {}\n"
     " a[2] := a[1] + 5\n a[2] += 100\n a[3][2] := 'z'\n a[3, 1] := 'w'\n"
     "RETURN '' + a[1] + '/' + a[2] + '/' + a[3][1] + a[3, 2] + '/' + Len0( e )\n"
     "FUNCTION Len0( x )\nRETURN IIF( ValType( x ) == 'A', 'arr', 'no' )\n",
     "", "10/115/wz/arr"},
    {"strings of every quoting, long strings and the substring operator",
     "FUNCTION Main\n PRIVATE s := [a\"b] + 'c' + \"'d'\"\n"
     " ? s, 'ab' $ 'xaby', '' $ 'abc', IIF( [q] $ 'q', 'y', 'n' )\n"
     "RETURN \"" + QByteArray(300, 'x') + QByteArray("\" + 'END'\n"),
     "a\"bc'd' .T. .F. y", ""},
    {"short-circuit .AND. and .OR. skip the second operand",
     "FUNCTION Main\n PRIVATE n := 0\n"
     " IF .F. .AND. Bump()\n ENDIF\n IF .T. .OR. Bump()\n ENDIF\n"
     " ? .T. .AND. .T., .T. .AND. .F., .F. .OR. .F., !.F., .NOT. .T.\n"
     " IF .T. .AND. Bump()\n ENDIF\nRETURN n\nFUNCTION Bump\n n++\nRETURN .T.\n",
     ".T. .F. .F. .T. .F.", "1"},
    {"assignment inside expressions and increments",
     "FUNCTION Main\n PRIVATE x, y, z, i := 5, a := { 1, 2 }\n x := y := 3\n z := ( y := 4 ) + 1\n"
     " ? x, y, z, i++, i, ++i, --i, i--, i\n ? a[1] := 7, a[1], ( a[2] *= 3 ), a[2]\nRETURN M->x\n",
     "3 4 5 5 6 7 6 6 5|7 7 6 6", "3"},
    {"numbers: small, negative, large and decimal constants",
     "FUNCTION Main\n ? 0, 1, 127, -128, 128, -1000, 32767, 40000, 100000 * 2, 1.5 + 1, -2 ^ 2, 7 % 3, 10 / 4\nRETURN 2 ** 10\n",
     "0 1 127 -128 128 -1000 32767 40000 200000 2.5 4 1 2.5", "1024"},
    {"precedence of the operators",
     "FUNCTION Main\n ? 2 + 3 * 4, ( 2 + 3 ) * 4, 2 * 3 ^ 2, 1 < 2 == .T., !1 == 2, 10 - 4 - 3, 'a' + 'b' $ 'xaby'\nRETURN NIL\n",
     "14 20 18 .T. .T. 3 .T.", ""},
    {"dates from a host function",
     "FUNCTION Main\n PRIVATE d := MkDate()\n ? ValType( d + 3 ), ValType( d - d )\nRETURN ( d + 3 ) - d\n",
     "D R", "3"},
    {"statement assignment with =, comparison elsewhere",
     "FUNCTION Main\n PRIVATE x\n x = 5\n ? x = 5, x == 6\nRETURN x\n",
     ".T. .F.", "5"},
    {"do with and ?? print rows, quit ends the function",
     "FUNCTION Main\n DO Show WITH 'a', 2\n ?? 'b'\n ?\n QUIT\n ? 'never'\nRETURN 1\n"
     "PROCEDURE Show( p, q )\n ? p, q\nRETURN\n",
     "a 2|b", ""},
    {"arguments from the caller arrive as texts",
     "FUNCTION Twice( c )\nRETURN Val( c ) * 2\n", "", "42", "Twice", {QStringLiteral("21")}},
    {"preprocessor: defines with and without parameters, ifdef",
     "#define TWO 2\n#define SQR( x ) ( ( x ) * ( x ) )\n#define DEBUG\n"
     "FUNCTION Main\n#ifdef DEBUG\n ? 'debug'\n#else\n ? 'release'\n#endif\n#ifndef DEBUG\n ? 'no'\n#endif\n"
     "#undef DEBUG\n#ifdef DEBUG\n ? 'gone'\n#endif\nRETURN SQR( TWO + 1 )\n",
     "debug", "9"},
    {"keywords abbreviated to four letters, comments of every kind, continuation",
     "* a comment line\nNOTE another\nFUNC Main // trailing\n PRIV a := 1, ; && continued\n   b := 2\n"
     " /* block\n comment */ IF a < b ; a := 10 ; ENDI\nRETU a + ;\n  b\n",
     "", "12"},
    {"statements before the first function form a function named after the file",
     "? 'top'\nRETURN 3\nFUNCTION Other\nRETURN 4\n", "top", "3"},
};

// Every case must compile with no errors. Otherwise ASSERT_EQ ends the test at that case, printing
// its codes and the first formatted diagnostic.
TEST(ScriptRun, ProgramsPrintAndReturnWhatTheSourceSays)
{
    for (const TRunCase &c : kRunCases) {
        SCOPED_TRACE(c.name);
        const TCompiled compiled = Compile(c.source);
        // The first diagnostic is read only when the vector holds one, since Diagnostics[0] on an
        // empty vector would be out of range.
        ASSERT_EQ(compiled.Errors, 0) << compiled.Codes().join(u' ').toStdString() << " "
                                      << (compiled.Diagnostics.empty() ? "" : compiled.Diagnostics[0].Formatted().toStdString());
        // An empty function field becomes an empty QString, which RunCompiled takes to mean the
        // first function.
        const TRunResult r = RunCompiled(compiled.Text, QString::fromLatin1(c.function), c.args);
        EXPECT_EQ(r.Error, QString());
        // Rows are joined with "|" so they match the printed field of the table.
        EXPECT_EQ(r.Printed.join(u'|'), QString::fromUtf8(c.printed));
        // The strings case returns a 300-character literal followed by 'END', too long for the
        // table, so its expected result is built here and its result field is left empty.
        if (QByteArray(c.name).startsWith("strings"))
            EXPECT_EQ(r.Result, QByteArray(300, 'x') + "END");
        else
            EXPECT_EQ(r.Result, QByteArray(c.result));
    }
}

// Names brought in by MEMVAR, PRIVATE and PUBLIC, or only used, must all be emitted as memory
// variables. The values set through memvars before the run must survive declarations that give no
// value.
TEST(ScriptRun, DeclarationsWithoutValueKeepWhatTheBuildSet)
{
    const TCompiled compiled = Compile("FUNCTION Prepare\n MEMVAR cOut\n PRIVATE cFile\n PUBLIC cExe\n"
                                       "RETURN cFile + '>' + cOut + '>' + cExe + '>' + cUsedOnly\n");
    ASSERT_EQ(compiled.Errors, 0);
    // Every name used as a variable is a memory variable the build can set.
    for (const char *name : {"\"COUT\"", "\"CFILE\"", "\"CEXE\"", "\"CUSEDONLY\""}) {
        // The name is searched for as a quoted upper-case string in the C text, and only the rest
        // of its own line, up to the next line feed, is checked for the HB_FS_MEMVAR flag.
        const qsizetype at = compiled.Text.indexOf(name);
        ASSERT_GE(at, 0) << name;
        EXPECT_TRUE(compiled.Text.mid(at, compiled.Text.indexOf('\n', at) - at).contains("| HB_FS_MEMVAR")) << name;
    }
    // The pairs name the variables in the source's mixed case while the emitted symbols are upper
    // case, so the expected result also needs the names to match across case.
    const TRunResult r = RunCompiled(compiled.Text, QStringLiteral("Prepare"), {},
                                     {QStringLiteral("cFile=a.prg"), QStringLiteral("cOut=a.c"),
                                      QStringLiteral("cExe=a"), QStringLiteral("cUsedOnly=u")});
    EXPECT_EQ(r.Error, QString());
    EXPECT_EQ(r.Result, QByteArray("a.prg>a.c>a>u"));
}

// IIF calls Missing only once i has reached 1, that is on the second test of the condition, so the
// error is raised after the jump back from the body.
TEST(ScriptRun, RunTimeErrorsNameTheSourceLineEvenAfterJumpsBack)
{
    // The loop body lies more than 255 lines below the loop's head, so the
    // body sets a new base line; the second test of the condition must still
    // report the head's line, not one computed from the body's base.
    QByteArray source = "FUNCTION Main\n PRIVATE i := 0\n DO WHILE IIF( i < 1, .T., Missing() )\n";
    source += QByteArray(300, '\n');
    source += "  i++\n ENDDO\nRETURN i\n";
    const TCompiled compiled = Compile(source);
    ASSERT_EQ(compiled.Errors, 0);
    const TRunResult r = RunCompiled(compiled.Text);
    // The message must name the missing function in upper case and end with the head's line, 3,
    // after the word the machine puts before line numbers.
    EXPECT_TRUE(r.Error.contains(QStringLiteral("MISSING"))) << r.Error.toStdString();
    EXPECT_TRUE(r.Error.endsWith(QStringLiteral("linha 3"))) << r.Error.toStdString();
}

TEST(ScriptRun, IncludeFilesComeFromTheScriptFolderThenTheIncludePaths)
{
    // The include path is the inc folder in the fixtures. Compile places main.prg in the fixtures'
    // scriptc folder, which is the script's own folder searched first.
    const QString paths = QStringLiteral(VORN_FIXTURES_DIR "/scriptc/inc");
    // common.ch lies beside the script; extra.ch only in the include path,
    // written in another letter case than the script names it.
    const TCompiled compiled = Compile("#include \"common.ch\"\n#include <EXTRA.CH>\nFUNCTION Main\nRETURN GREETING + EXTRA\n",
                                       QStringLiteral("main.prg"), {paths});
    ASSERT_EQ(compiled.Errors, 0) << compiled.Codes().join(u' ').toStdString();
    // GREETING from common.ch and EXTRA from extra.ch must join to "hello, include", so both
    // headers were found and read.
    EXPECT_EQ(RunCompiled(compiled.Text).Result, QByteArray("hello, include"));

    // Compiled as test.prg with no include paths, extra.ch is not found beside the script, so the
    // only diagnostic is E0013 on the #include line.
    const TCompiled missing = Compile("#include \"extra.ch\"\nFUNCTION Main\nRETURN 1\n");
    EXPECT_EQ(missing.Codes(), QStringList{QStringLiteral("E0013@1")});
}

} // namespace
