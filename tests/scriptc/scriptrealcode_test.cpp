// What real Harbour sources use and build scripts cannot: a #define that
// goes on over more than one line is read as the language reads it, and a
// refused construct gives one error, never errors from its branches, its end
// or the C code of a #pragma begindump.
#include "scripttesthelp.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct TRealCase
{
    const char *name;
    // Each expected code is compared as "code@line", so a define spread over two lines that
    // shifted the later line numbers fails a case as surely as a wrong code would.
    QByteArray source;
    QStringList codes;    // every diagnostic, in order; none: it compiles
    // Left empty wherever codes are given, because those cases are never run.
    QByteArray result;    // without codes: what F returns
};

// Cases without codes must define F, since the test runs that function by name; cases with codes
// are only compiled, and their F just gives the source a body beside the construct under test.
const TRealCase kCases[] = {
    {"define with a comment closed on a later line",
     "#define X 1 /* a comment\n   closed here */\nFUNCTION F\nRETURN X\n", {}, "1"},
    {"lines after such a define keep their numbers",
     "#define X 1 /* a comment\n   closed here */\nFUNCTION F\n LOCAL y\nRETURN X\n", {"E0009@4"}, {}},
    {"define continued with ;", "#define ADD( a, b ) a + ;\n   b\nFUNCTION F\nRETURN ADD( 1, 20 )\n", {}, "21"},
    {"define continued twice, then a comment",
     "#define L { 1, ;\n  2, ; // more\n  3 } /* end\n */\nFUNCTION F\nRETURN L[ 3 ]\n", {}, "3"},
    {"define of a text holding /*", "#define S \"/*\"\nFUNCTION F\nRETURN S\n", {}, "/*"},
    {"define comment never closed", "#define X 1 /* never\nFUNCTION F\nRETURN 1\n", {"E0003@1"}, {}},
    {"#if with #else and #endif",
     "#if defined( X )\nFUNCTION G\n#else\n LOCAL q\n#endif\nFUNCTION F\nRETURN 1\n", {"E0014@1"}, {}},
    {"#if with #elif", "#if A\n#elif B\n#else\n#endif\nFUNCTION F\nRETURN 1\n", {"E0014@1"}, {}},
    {"#elif in an #ifdef", "#ifdef X\n#elif B\n x\n#else\n y\n#endif\nFUNCTION F\nRETURN 1\n", {"E0014@2"}, {}},
    {"#if inside a false #ifdef", "#ifdef NOPE\n#if A\n#endif\n#endif\nFUNCTION F\nRETURN 2\n", {}, "2"},
    {"SWITCH with its branches and end",
     "FUNCTION F\n SWITCH x\n CASE 1\n  y := 1\n  EXIT\n OTHERWISE\n  y := 2\n END SWITCH\nRETURN y\n", {"E0009@2"}, {}},
    {"EXIT of a SWITCH inside a loop",
     "FUNCTION F\n DO WHILE .T.\n  SWITCH x\n  CASE 1\n   EXIT\n  ENDSWITCH\n  EXIT\n ENDDO\nRETURN 1\n", {"E0009@3"}, {}},
    {"FOR EACH with LOOP, EXIT and NEXT",
     "FUNCTION F\n FOR EACH x IN a\n  LOOP\n  EXIT\n NEXT x\nRETURN 1\n", {"E0009@2"}, {}},
    {"BEGIN SEQUENCE with RECOVER", "FUNCTION F\n BEGIN SEQUENCE\n  x := 1\n RECOVER USING e\n  x := 2\n END SEQUENCE\nRETURN x\n",
     {"E0009@2"}, {}},
    {"TRY with CATCH", "FUNCTION F\n TRY\n  x := 1\n CATCH e\n  x := 2\n END\nRETURN x\n", {"E0009@2"}, {}},
    {"a refused block never closed", "FUNCTION F\n SWITCH x\n CASE 1\nRETURN 1\n", {"E0009@2", "E0006@2"}, {}},
    {"#pragma begindump: one error, C skipped, lines kept",
     "FUNCTION F\nRETURN 1\n#pragma begindump\n#include <hbapi.h>\nHB_FUNC( X ) { hb_retc( \"it's\" ); /* c\n*/ }\n"
     "#pragma ENDDUMP\nFUNCTION G\n LOCAL z\nRETURN 2\n",
     {"E0014@3", "E0009@9"}, {}},
    {"#pragma begindump in a false #ifdef",
     "#ifdef NOPE\n#pragma BEGINDUMP\n'unclosed ` @\n#pragma enddump\n#endif\nFUNCTION F\nRETURN 4\n", {}, "4"},
    {"#pragma begindump never ended", "FUNCTION F\nRETURN 1\n#pragma begindump\nint x = '\n", {"E0014@3"}, {}},
};

} // namespace

// All cases run in one test; SCOPED_TRACE puts the case's name on every failure inside the loop,
// so a failing assertion names the source that broke.
TEST(ScriptRealCode, OneDiagnosticPerRefusedConstructAndMultiLineDefines)
{
    for (const TRealCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const TCompiled compiled = Compile(c.source);
        // On a mismatch the actual codes are printed space-separated, showing extra or missing
        // diagnostics beside the expected list.
        EXPECT_EQ(compiled.Codes(), c.codes) << compiled.Codes().join(u' ').toStdString();
        // Only a clean compile is run. ASSERT_FALSE returns from the whole test body, so a clean
        // case that emits no text stops the remaining cases too.
        if (c.codes.isEmpty()) {
            ASSERT_FALSE(compiled.Text.isEmpty());
            // F runs with no arguments and no memory variables; a run error or a returned text
            // other than result fails the case.
            const TRunResult run = RunCompiled(compiled.Text, QStringLiteral("F"));
            EXPECT_EQ(run.Error, QString());
            EXPECT_EQ(run.Result, c.result);
        }
    }
}
