// Loading compiled script text: declarations, the symbol table, translation
// of one function into p-code and the memory-variable setters.
#include "scripttext.h"
#include "script/harbourvm.h"
#include "script/pcode.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Reads a fixture from the script folder under VORN_FIXTURES_DIR. A failed open only fails an
// expectation, so the test goes on with what readAll gives for an unopened file, which is empty.
QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(VORN_FIXTURES_DIR "/script/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// char(v) cuts each value to one byte, so pcode constants and small operands can be listed as
// plain ints, and 97 and 'a' give the same byte.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

// Funcs lists the declared functions in text order. HasFunction ignores case and surrounding
// blanks, as " makecmd " shows.
TEST(HarbourVMLoad, DeclarationsAndSymbols)
{
    THarbourVM vm;
    vm.Load(Fixture("build.c"));
    EXPECT_EQ(vm.Funcs(), (QStringList{"PREPARE", "COMPILE", "MAKECMD"})); // no static AUX
    EXPECT_TRUE(vm.HasFunction(" makecmd "));
    EXPECT_FALSE(vm.HasFunction("AUX"));
    EXPECT_EQ(vm.FirstSymbol(), "PREPARE");
    // Asserted so the indexed lookups below never read past a shorter table.
    ASSERT_EQ(vm.SymbolCount(), 9);
    EXPECT_EQ(vm.SymbolName(2), "QOUT");
    // SymbolMemvar maps a symbol index to a memory-variable index. It gives -1 for a function
    // symbol such as QOUT and for an index past the table (99). Otherwise it gives the count of
    // variable symbols before it, so symbol 1 is variable 0 and symbol 8 is variable 3.
    EXPECT_EQ(vm.SymbolMemvar(2), -1);
    EXPECT_EQ(vm.SymbolMemvar(1), 0);
    EXPECT_EQ(vm.SymbolMemvar(8), 3);
    EXPECT_EQ(vm.SymbolMemvar(99), -1);
    EXPECT_EQ(vm.MemvarCount(), 4);
    EXPECT_EQ(vm.MemvarName(3), "LDEBUG");
    // Length is the byte size of the raw loaded text.
    EXPECT_EQ(vm.Length(), Fixture("build.c").size());
    // Loading alone chooses no entry point.
    EXPECT_EQ(vm.EntryPoint(), "");
}

// Malformed texts must load without throwing. A declaration with a blank or unclosed name still
// adds an empty entry, so the count of Funcs matches the count of HB_FUNC lines. A symbol table
// that never ends keeps the entries read so far.
TEST(HarbourVMLoad, OddTextsLoadWithoutHarm)
{
    const struct
    {
        const char *label;
        QByteArray text;
        QStringList funcs;
        int symbols;
    } cases[] = {
        {"empty", "", {}, 0},
        {"declarations only", "HB_FUNC( MAIN );\nHB_FUNC( );\nHB_FUNC( \n", {"MAIN", "", ""}, 0},
        {"table never closed", "HB_INIT_SYMBOLS_BEGIN( x )\n{ \"A\", {HB_FS_PUBLIC | HB_FS_MEMVAR}\n", {}, 1},
        {"symbol without quotes", "HB_INIT_SYMBOLS_BEGIN( x )\n{\n  { \"B\nHB_INIT_SYMBOLS_END( x )\n", {}, 2},
        {"carriage returns stay", "HB_FUNC( MAIN );\r\n", {"MAIN"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        THarbourVM vm;
        vm.Load(c.text);
        EXPECT_EQ(vm.Funcs(), c.funcs);
        EXPECT_EQ(vm.SymbolCount(), c.symbols);
        // Silent mode makes the failed lookup report through the false return and LastError
        // instead of raising.
        vm.SetSilent(true);
        EXPECT_FALSE(vm.SetEntryPoint("NOPE"));
        EXPECT_EQ(vm.LastError(), "Função não encontrada: NOPE");
    }
}

TEST(HarbourVMLoad, TranslatesTokens)
{
    // 'a' and 97 are the same byte; a comment opened with a blank is skipped,
    // one opened without is not a comment.
    TScriptText s;
    s.Function("MAIN", "HB_P_PUSHSTRSHORT, 3, 'a', 97, '', /* 00012 */ /*00012*/ 'x' HB_P_POP }");
    THarbourVM vm;
    vm.Load(s.Text());
    // The entry point name is matched regardless of case.
    ASSERT_TRUE(vm.SetEntryPoint("main"));
    EXPECT_EQ(vm.CodeBuffer(), Bytes({pcode::PUSHSTRSHORT, 3, 97, 97, 0, 12, 'x', pcode::POP, pcode::ENDPROC}));
}

// A name made only of blanks picks the first function in the text. The body's own ENDPROC is kept,
// and the closing brace adds a second one.
TEST(HarbourVMLoad, BlankNameTranslatesTheFirstFunction)
{
    TScriptText s;
    s.Function("FIRST", "HB_P_ONE, HB_P_RETVALUE, HB_P_ENDPROC");
    s.Function("SECOND", "HB_P_ZERO, HB_P_RETVALUE, HB_P_ENDPROC");
    THarbourVM vm;
    vm.Load(s.Text());
    QByteArray code;
    // ParseFunction writes into the caller's buffer, not into CodeBuffer.
    ASSERT_TRUE(vm.ParseFunction(code, "  "));
    EXPECT_EQ(code, Bytes({pcode::ONE, pcode::RETVALUE, pcode::ENDPROC, pcode::ENDPROC}));
}

// The reported line is the LINE base plus the latest LINEOFFSET: 300 + 5 = 305. GOOD is set first
// so the test can see that a refused translation also drops the earlier entry point and its code.
TEST(HarbourVMLoad, RefusedInstructionNamesItsRealLine)
{
    TScriptText s;
    s.Function("MAIN", Line(300) + PushByte(1) + LineOffset(5) + Op("PUSHLOCAL") + "1, 0, " + Op("ENDPROC"));
    s.Function("GOOD", Op("ONE") + Op("RETVALUE"));
    THarbourVM vm;
    vm.Load(s.Text());
    ASSERT_TRUE(vm.SetEntryPoint("GOOD"));
    try {
        vm.SetEntryPoint("MAIN");
        FAIL() << "no error raised";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), "Instrução ilegal PUSHLOCAL encontrada na linha 305");
    }
    EXPECT_EQ(vm.LastError(), "Instrução ilegal PUSHLOCAL encontrada na linha 305");
    // Nothing half-translated can run afterwards.
    EXPECT_EQ(vm.EntryPoint(), "");
    // After the failure the buffer holds a lone ENDPROC, so Run returns NIL.
    EXPECT_EQ(vm.CodeBuffer(), Bytes({pcode::ENDPROC}));
    EXPECT_EQ(vm.Run().ValType(), "U");

    // Every refused or unknown name fails the same way.
    for (const char *name : {"ARRAYDIM", "PUSHSTATIC", "SEQBEGIN", "PUSHBLOCK", "MACROPUSH", "NOPE", "PUSHLONG"}) {
        TScriptText t;
        t.Function("MAIN", Op(name) + Op("ENDPROC"));
        THarbourVM silent;
        silent.SetSilent(true);
        silent.Load(t.Text());
        EXPECT_FALSE(silent.SetEntryPoint("MAIN")) << name;
        EXPECT_EQ(silent.LastError(), "Instrução ilegal " + QString::fromLatin1(name) + " encontrada na linha 0");
    }
}

// Asking again for the current entry point returns true without translating, so LastError and the
// buffer stay as they were. A different name translates anew and clears LastError.
TEST(HarbourVMLoad, EntryPointIsTranslatedOnlyWhenItChanges)
{
    THarbourVM vm;
    vm.SetSilent(true);
    vm.Load(Fixture("build.c"));
    ASSERT_TRUE(vm.SetEntryPoint("PREPARE"));
    const QByteArray prepared = vm.CodeBuffer();
    vm.SetLastError("earlier");
    EXPECT_TRUE(vm.SetEntryPoint("PREPARE"));
    EXPECT_EQ(vm.LastError(), "earlier");
    EXPECT_EQ(vm.CodeBuffer(), prepared);
    EXPECT_TRUE(vm.SetEntryPoint("COMPILE"));
    EXPECT_EQ(vm.LastError(), "");
    EXPECT_NE(vm.CodeBuffer(), prepared);
    EXPECT_FALSE(vm.SetEntryPoint("AUX")); // static: no header to find
    EXPECT_EQ(vm.LastError(), "Função não encontrada: AUX");
}

// Each chunk "HB_P_ONE, HB_P_POP, " is 20 characters and two bytes. FITS drops one chunk and adds
// ONE, giving 4999 bytes plus the closing ENDPROC, exactly kCodeBufferSize. BIG is two bytes
// longer than that.
TEST(HarbourVMLoad, FunctionLargerThanTheBufferIsRefused)
{
    QByteArray body;
    for (int i = 0; i < 2500; ++i)
        body += "HB_P_ONE, HB_P_POP, ";
    TScriptText s;
    s.Function("BIG", body); // 5001 bytes with the ENDPROC the closing brace writes
    s.Function("FITS", body.left(body.size() - 20) + "HB_P_ONE");
    THarbourVM vm;
    vm.SetSilent(true);
    vm.Load(s.Text());
    EXPECT_TRUE(vm.SetEntryPoint("FITS"));
    EXPECT_EQ(vm.CodeBuffer().size(), THarbourVM::kCodeBufferSize);
    EXPECT_FALSE(vm.SetEntryPoint("BIG"));
    // The error names the refused function.
    EXPECT_TRUE(vm.LastError().contains("BIG")) << vm.LastError().toStdString();
    EXPECT_EQ(vm.EntryPoint(), "");
    EXPECT_EQ(vm.CodeBuffer(), Bytes({pcode::ENDPROC}));
}

// Variable names match regardless of case. A name of blanks and an unknown name are refused, and
// reading an unknown variable as logical gives false.
TEST(HarbourVMLoad, MemoryVariables)
{
    THarbourVM vm;
    vm.Load(Fixture("build.c"));
    EXPECT_TRUE(vm.SetMemvarText("cFile", "main.c"));
    EXPECT_EQ(vm.Memvar("CFILE")->AsText(), "main.c");
    EXPECT_FALSE(vm.SetMemvarText("nothere", "x"));
    EXPECT_FALSE(vm.SetMemvarText("  ", "x"));
    EXPECT_FALSE(vm.SetMemvarLogical("QOUT", true)); // a symbol, not a variable
    EXPECT_TRUE(vm.SetMemvarLogical("lDebug", true));
    EXPECT_TRUE(vm.GetMemvarLogical("LDEBUG"));
    EXPECT_FALSE(vm.GetMemvarLogical("unknown"));

    // Each entry splits at its first '=', so "cOutput=out=dir" sets "out=dir". A bare name sets
    // empty text, and an unknown name is skipped without failing the call. Text is stored as UTF-8
    // bytes.
    EXPECT_TRUE(vm.SetMemvarsFromList({"cOutput=out=dir", "cName", "missing=1", "cFile=ação.c"}));
    EXPECT_EQ(vm.Memvar("COUTPUT")->AsText(), "out=dir");
    EXPECT_EQ(vm.Memvar("CNAME")->ValType(), "C");
    EXPECT_EQ(vm.Memvar("CNAME")->AsText(), "");
    EXPECT_EQ(vm.Memvar("CFILE")->AsText(), QString("ação.c").toUtf8());

    // ClearMemvars keeps all four variables but resets each to NIL, which reads as false when
    // asked as logical.
    vm.ClearMemvars();
    EXPECT_EQ(vm.MemvarCount(), 4);
    EXPECT_EQ(vm.Memvar("COUTPUT")->ValType(), "U");
    EXPECT_FALSE(vm.GetMemvarLogical("LDEBUG"));
}
