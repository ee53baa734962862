// Running translated functions: every instruction through real compiled
// text, operators by kind, calls, arrays as references and malformed p-code.
#include "scripttext.h"
#include "core/messagesink.h"
#include "script/harbourvm.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Symbols of every test script, in this order.
enum { kMain, kD, kA, kB, kX, kQout, kDouble, kQuit, kAdd, kNope, kGhost };

// The fraction .5 lets the "D + 3 keeps the time" case show that date arithmetic keeps the part
// after the whole day.
constexpr double kDay = 45000.5; // the date the variable D holds before a run

// Adds symbols in exactly the order of the enum above: MAIN, the variables D, A, B and X, then six
// function symbols, so each enum value is that symbol's index. kQuit names __QUIT, and neither
// NOPE nor GHOST gets a host function.
TScriptText BaseScript()
{
    TScriptText s;
    s.Symbol("MAIN");
    for (const char *v : {"D", "A", "B", "X"})
        s.Memvar(v);
    for (const char *f : {"QOUT", "DOUBLE", "__QUIT", "ADD", "NOPE", "GHOST"})
        s.Symbol(f);
    return s;
}

// Var and Pop take the symbol as a Word operand and Sym as a Byte operand. Ret pushes nothing
// itself: it returns whatever the body left on top of the stack.
QByteArray Var(int symbol) { return Word("PUSHVARIABLE", symbol); }
QByteArray Pop(int symbol) { return Word("POPVARIABLE", symbol); }
QByteArray Sym(int symbol) { return Byte("PUSHSYMNEAR", symbol); }
QByteArray Ret() { return Op("RETVALUE") + Op("ENDPROC"); }

// The registry and sink are declared before vm, so they are destroyed after it and the pointers
// handed over in SetUp stay valid for the VM's whole life.
class HarbourVMRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records each call's arguments and whether the first came by reference, then posts the
        // arguments' text joined by blanks as a script message. The file and line on that message
        // come from the VM.
        registry.Register("QOut", [this](THB_ITEMLIST &args, THB_ITEM &, THarbourVM &vm) {
            calls.push_back(args);
            byRef.push_back(args.Count() > 0 && args.First()->ByRef());
            QByteArray text;
            for (int i = 0; i < args.Count(); ++i)
                text += (i ? " " : "") + args.Items(i)->AsText();
            vm.AddMessage(mkScriptInfo, QString::fromLatin1(text));
        });
        registry.Register("double", [](THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &) {
            // With no argument the result is 0, otherwise twice the first argument as an integer,
            // so Double(21) gives 42.
            result.SetInteger(args.IsEmpty() ? 0 : args.First()->AsInteger() * 2);
        });
        // Searches the array given first for an element whose text equals the second argument and
        // returns its 1-based position. It returns 0 when the first argument is missing or not an
        // array, or when nothing matches.
        registry.Register("ascan", [](THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &) {
            result.SetInteger(0);
            const THB_ITEM *array = args.Items(0);
            for (int i = 1; array && array->IsArray() && i <= array->ItemLen(); ++i)
                if (args.Items(1) && array->Element(i)->AsText() == args.Items(1)->AsText())
                    return result.SetInteger(i);
        });
        vm.SetHostFunctions(&registry);
        vm.SetMessageSink(&sink);
        vm.SetSource("build.prg");
    }

    // MAIN is added after the base symbols. D is set only after Load because the variables exist
    // only once the text is loaded.
    void Load(const QByteArray &mainBody, TScriptText s = BaseScript())
    {
        s.Function("MAIN", mainBody);
        vm.Load(s.Text());
        vm.Memvar("D")->SetDate(kDay);
    }

    // EXPECT rather than ASSERT, so a failed translation still runs whatever code is left and
    // returns its result.
    THB_ITEM RunMain(const QByteArray &mainBody, TScriptText s = BaseScript())
    {
        Load(mainBody, std::move(s));
        EXPECT_TRUE(vm.SetEntryPoint("MAIN")) << vm.LastError().toStdString();
        return vm.Run();
    }

    THostFunctionRegistry registry;
    MessageList sink;
    THarbourVM vm;
    std::vector<THB_ITEMLIST> calls;
    std::vector<bool> byRef;
};

// type is the expected ValType letter, as the cases use it: N integer, R real, C text, L logical,
// D date, A array, U NIL. text is the expected AsText.
struct ExprCase
{
    const char *expr;
    QByteArray tokens;
    const char *type;
    QByteArray text;
};

// PushInt gives a 16-bit operand, which the -300 case relies on.
QByteArray IntOf(int n) { return PushInt(n); }
// 2^30, built from 16-bit operands.
QByteArray Pow30() { return PushInt(-32768) + PushInt(-32768) + Op("MULT"); }

} // namespace

// Integer results stay N only while they fit in 32 bits. 2^30 + 2^30 = 2147483648 is one past the
// largest and turns R; -2147483648 still fits as N, and one less turns R. Division gives R, except
// by zero, which yields N 0 without an error.
TEST_F(HarbourVMRun, Expressions)
{
    // Text joins under both PLUS and MINUS ('a' - 'b' gives "ab"), and a number added to text is
    // appended as text. ADDINT leaves a logical unchanged. EQUAL between a number and text is
    // false, while EXACTLYEQUAL on '1' and 1 is true. NIL equals only NIL, two arrays never
    // compare true, and PUSHBYTE 128 reads as signed, -128.
    const ExprCase cases[] = {
        // arithmetic by kind
        {"7 + 2.5", PushByte(7) + PushDouble(2.5) + Op("PLUS"), "R", "9.5"},
        {"7 + 2", PushByte(7) + PushByte(2) + Op("PLUS"), "N", "9"},
        {"1.5 + 2.5", PushDouble(1.5) + PushDouble(2.5) + Op("PLUS"), "R", "4"},
        {"2.5 - 1", PushDouble(2.5) + Op("ONE") + Op("MINUS"), "R", "1.5"},
        {"'a' + 1", PushStr("a") + Op("ONE") + Op("PLUS"), "C", "a1"},
        {"'a' - 'b'", PushStr("a") + PushStr("b") + Op("MINUS"), "C", "ab"},
        {"2^30 + 2^30", Pow30() + Op("DUPLICATE") + Op("PLUS"), "R", "2147483648"},
        {"0 - 2^30 - 2^30", Op("ZERO") + Pow30() + Op("MINUS") + Pow30() + Op("MINUS"), "N", "-2147483648"},
        {"0 - 2^30 - 2^30 - 1", Op("ZERO") + Pow30() + Op("MINUS") + Pow30() + Op("MINUS") + Op("ONE") + Op("MINUS"), "R",
         "-2147483649"},
        {"6 * 7", PushByte(6) + PushByte(7) + Op("MULT"), "N", "42"},
        {"2^30 * 4", Pow30() + PushByte(4) + Op("MULT"), "R", "4294967296"},
        {"2.5 * 2", PushDouble(2.5) + PushByte(2) + Op("MULT"), "R", "5"},
        {"7 / 2", PushByte(7) + PushByte(2) + Op("DIVIDE"), "R", "3.5"},
        {"10 / 0", PushByte(10) + Op("ZERO") + Op("DIVIDE"), "N", "0"},
        {"7 % 2", PushByte(7) + PushByte(2) + Op("MODULUS"), "N", "1"},
        {"-7 % 2", PushByte(-7) + PushByte(2) + Op("MODULUS"), "N", "-1"},
        {"2 ** 10", PushByte(2) + PushByte(10) + Op("POWER"), "R", "1024"},
        {"-5", PushByte(5) + Op("NEGATE"), "R", "-5"},
        {"1 + 1 (INC)", Op("ONE") + Op("INC"), "N", "2"},
        {"2.5 + 1 (INC)", PushDouble(2.5) + Op("INC"), "R", "3.5"},
        {"'ab' + 12 (ADDINT)", PushStr("ab") + Word("ADDINT", 12), "C", "ab12"},
        {"5 - 3 (ADDINT)", PushByte(5) + Word("ADDINT", -3), "N", "2"},
        {"2.5 + 1 (ADDINT)", PushDouble(2.5) + Word("ADDINT", 1), "R", "3.5"},
        {".T. (ADDINT)", Op("TRUE") + Word("ADDINT", 1), "L", ".T."},
        // dates
        {"D + 3", Var(kD) + PushByte(3) + Op("PLUS"), "D", THB_ITEM::DateToText(kDay + 3)},
        {"3 + D", PushByte(3) + Var(kD) + Op("PLUS"), "D", THB_ITEM::DateToText(kDay + 3)},
        {"D - 3", Var(kD) + PushByte(3) + Op("MINUS"), "D", THB_ITEM::DateToText(kDay - 3)},
        {"D - D", Var(kD) + Var(kD) + Op("MINUS"), "R", "0"},
        {"D + 3 keeps the time", Var(kD) + PushByte(3) + Op("PLUS") + Var(kD) + Op("MINUS"), "R", "3"},
        // comparisons
        {"2 < 2.4", PushByte(2) + PushDouble(2.4) + Op("LESS"), "L", ".T."},
        {"1 == 1.4", Op("ONE") + PushDouble(1.4) + Op("EQUAL"), "L", ".F."},
        {"1 == '1'", Op("ONE") + PushStr("1") + Op("EQUAL"), "L", ".F."},
        {"'1' == 1", PushStr("1") + Op("ONE") + Op("EXACTLYEQUAL"), "L", ".T."},
        {"'abc' = 'ab'", PushStr("abc") + PushStr("ab") + Op("EQUAL"), "L", ".F."},
        {"'B' == 'b'", PushStr("B") + PushStr("b") + Op("EXACTLYEQUAL"), "L", ".F."},
        {"'ab' < 'b'", PushStr("ab") + PushStr("b") + Op("LESS"), "L", ".T."},
        {"'a' <= 'a'", PushStr("a") + PushStr("a") + Op("LESSEQUAL"), "L", ".T."},
        {"'b' > 'a'", PushStr("b") + PushStr("a") + Op("GREATER"), "L", ".T."},
        {"'a' >= 'b'", PushStr("a") + PushStr("b") + Op("GREATEREQUAL"), "L", ".F."},
        {"2.5 >= 2.5", PushDouble(2.5) + PushDouble(2.5) + Op("GREATEREQUAL"), "L", ".T."},
        {"3 != 3", PushByte(3) + PushByte(3) + Op("NOTEQUAL"), "L", ".F."},
        {".T. > .F.", Op("TRUE") + Op("FALSE") + Op("GREATER"), "L", ".T."},
        {".T. == 1", Op("TRUE") + Op("ONE") + Op("EQUAL"), "L", ".T."},
        {"D > D - 1", Var(kD) + Var(kD) + Op("ONE") + Op("MINUS") + Op("GREATER"), "L", ".T."},
        // NIL and arrays
        {"'' == NIL", PushStr("") + Op("PUSHNIL") + Op("EQUAL"), "L", ".F."},
        {"0 == NIL", Op("ZERO") + Op("PUSHNIL") + Op("EQUAL"), "L", ".F."},
        {".F. == NIL", Op("FALSE") + Op("PUSHNIL") + Op("EQUAL"), "L", ".F."},
        {"NIL == NIL", Op("PUSHNIL") + Op("PUSHNIL") + Op("EQUAL"), "L", ".T."},
        {"NIL != 0", Op("PUSHNIL") + Op("ZERO") + Op("NOTEQUAL"), "L", ".T."},
        {"NIL < 1", Op("PUSHNIL") + Op("ONE") + Op("LESS"), "L", ".F."},
        {"1 >= NIL", Op("ONE") + Op("PUSHNIL") + Op("GREATEREQUAL"), "L", ".F."},
        {"{} <= {}", Word("ARRAYGEN", 0) + Word("ARRAYGEN", 0) + Op("LESSEQUAL"), "L", ".F."},
        {"{} == {}", Word("ARRAYGEN", 0) + Word("ARRAYGEN", 0) + Op("EQUAL"), "L", ".F."},
        // logic
        {".T. .AND. .F.", Op("TRUE") + Op("FALSE") + Op("AND"), "L", ".F."},
        {".T. .OR. .F.", Op("TRUE") + Op("FALSE") + Op("OR"), "L", ".T."},
        {".NOT. 0", Op("ZERO") + Op("NOT"), "L", ".T."},
        // substrings
        {"'ab' $ 'xaby'", PushStr("ab") + PushStr("xaby") + Op("INSTRING"), "L", ".T."},
        {"'' $ 'abc'", PushStr("") + PushStr("abc") + Op("INSTRING"), "L", ".F."},
        {"'b' $ {'a','b'}", PushStr("b") + PushStr("a") + PushStr("b") + Word("ARRAYGEN", 2) + Op("INSTRING"), "L", ".T."},
        {"'c' $ {'a'}", PushStr("c") + PushStr("a") + Word("ARRAYGEN", 1) + Op("INSTRING"), "L", ".F."},
        {"1 $ 'x1'", Op("ONE") + PushStr("x1") + Op("INSTRING"), "L", ".F."},
        {"Left('abcdef', 2)", PushStr("abcdef") + Word("LEFT", 2), "C", "ab"},
        {"Right('abcdef', 2)", PushStr("abcdef") + Word("RIGHT", 2), "C", "ef"},
        {"Left('abc', 10)", PushStr("abc") + Word("LEFT", 10), "C", "abc"},
        {"Left(5, 2)", PushByte(5) + Word("LEFT", 2), "C", ""},
        // constants and arrays
        {"PUSHBYTE 128", Byte("PUSHBYTE", 128), "N", "-128"},
        {"PUSHINT -300", IntOf(-300), "N", "-300"},
        {"1E20", PushDouble(1e20), "R", "1E20"},
        {"NIL", Op("PUSHNIL"), "U", ""},
        {"{1,'ab',{}}", Op("ONE") + PushStr("ab") + Word("ARRAYGEN", 0) + Word("ARRAYGEN", 3), "A", "{1,\"ab\",{}}"},
        {"{1,2}, {3,4} on one line", Op("ONE") + PushByte(2) + Word("ARRAYGEN", 2) + PushByte(3) + PushByte(4) +
                                         Word("ARRAYGEN", 2) + Word("ARRAYGEN", 2), "A", "{{1,2},{3,4}}"},
        {"{1,2,3}[2]", Op("ONE") + PushByte(2) + PushByte(3) + Word("ARRAYGEN", 3) + PushByte(2) + Op("ARRAYPUSH"), "N", "2"},
        {"{1,2}[5]", Op("ONE") + PushByte(2) + Word("ARRAYGEN", 2) + PushByte(5) + Op("ARRAYPUSH"), "U", ""},
        {"'abc'[-1]", PushStr("abc") + PushByte(-1) + Op("ARRAYPUSH"), "C", "c"},
        {"x := 5; x", PushByte(5) + Pop(kX) + Var(kX), "N", "5"},
        {"PUSHMEMVAR", PushByte(6) + Pop(kX) + Word("PUSHMEMVAR", kX), "N", "6"},
        {"POP", Op("ONE") + PushByte(2) + Op("POP"), "N", "1"},
        {"FORTEST 1 to 3 step 1", Op("ONE") + PushByte(3) + Op("ONE") + Op("FORTEST"), "L", ".T."},
        {"FORTEST 4 to 3 step 1", PushByte(4) + PushByte(3) + Op("ONE") + Op("FORTEST"), "L", ".F."},
        {"FORTEST 3 to 1 step -1", PushByte(3) + Op("ONE") + PushByte(-1) + Op("FORTEST"), "L", ".T."},
        {"frames skipped", Op("FRAME") + "2, 0, " + Op("SFRAME") + "1, 0, " + Op("LARGEFRAME") + "1, 2, 3, " + Op("ONE"),
         "N", "1"},
        {"MACROTEXT has no effect", Op("ONE") + Op("MACROTEXT"), "N", "1"},
    };
    // Each case loads MAIN afresh with Ret appended, so the value left on top of the stack is the
    // result.
    for (const ExprCase &c : cases) {
        SCOPED_TRACE(c.expr);
        const THB_ITEM result = RunMain(c.tokens + Ret());
        EXPECT_EQ(result.ValType(), c.type);
        EXPECT_EQ(result.AsText(), c.text);
        // No case may leave an error, not even 10 / 0.
        EXPECT_EQ(vm.LastError(), "");
    }
}

// ENDPROC without RETVALUE drops the pushed value and returns NIL.
TEST_F(HarbourVMRun, ResultOfAFunction)
{
    EXPECT_EQ(RunMain(PushStr("done") + Ret()).AsText(), "done");
    EXPECT_EQ(RunMain(PushStr("dropped") + Op("ENDPROC")).ValType(), "U");
}

// Jump operands count from the jump's own position, and the byte is signed. The jump at 2 goes to
// 6, where 254 means -2, which leads back to RETVALUE at 4, so 42 is returned.
TEST_F(HarbourVMRun, Jumps)
{
    // 0: PUSHBYTE 42; 2: JUMPNEAR +4; 4: RETVALUE; 5: ENDPROC; 6: JUMPNEAR -2
    EXPECT_EQ(RunMain(PushByte(42) + Byte("JUMPNEAR", 4) + Op("RETVALUE") + Op("ENDPROC") + Byte("JUMPNEAR", 254)).AsText(),
              "42");
    // 0: cond; 1: jump +5; 3: PUSHBYTE 1; 5: RETVALUE; 6: PUSHBYTE 2; 8: RETVALUE
    const struct
    {
        const char *cond;
        const char *jump;
        const char *expected;
    } cases[] = {
        {"TRUE", "JUMPTRUENEAR", "2"},  {"FALSE", "JUMPTRUENEAR", "1"}, {"FALSE", "JUMPFALSENEAR", "2"},
        {"TRUE", "JUMPFALSENEAR", "1"}, {"PUSHNIL", "JUMPFALSENEAR", "2"},
    };
    // The conditional jump at 1 with +5 lands on PUSHBYTE 2 at 6 when taken, and otherwise falls
    // through to PUSHBYTE 1. NIL counts as false for JUMPFALSENEAR.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cond) + " " + c.jump);
        EXPECT_EQ(RunMain(Op(c.cond) + Byte(c.jump, 5) + PushByte(1) + Op("RETVALUE") + PushByte(2) + Ret()).AsText(),
                  c.expected);
    }
}

TEST_F(HarbourVMRun, ForLoopSumsOneToTen)
{
    // FOR i := 1 TO 10; s += i; NEXT; RETURN s   (X is i, B is s)
    const QByteArray body = Op("ONE") + Pop(kX) + Op("ZERO") + Pop(kB) +          // 0..7
                            Var(kX) + PushByte(10) + Op("ONE") + Op("FORTEST") +    // 8..14
                            Word("JUMPFALSE", 23) +                                 // 15 -> 38
                            Var(kB) + Var(kX) + Op("PLUS") + Pop(kB) +              // 18..27
                            Var(kX) + Op("INC") + Pop(kX) + Word("JUMP", -27) +     // 28..37 -> 8
                            Var(kB) + Ret();                                        // 38
    // Word jumps are relative to their own opcode too: JUMPFALSE at 15 + 23 = 38, and JUMP at 35 -
    // 27 = 8. FORTEST with a positive step is true while X <= 10, so B ends as 1 + 2 + ... + 10 =
    // 55.
    const THB_ITEM r = RunMain(body);
    EXPECT_EQ(r.ValType(), "N");
    EXPECT_EQ(r.AsText(), "55");
}

TEST_F(HarbourVMRun, LinesAndStatements)
{
    EXPECT_EQ(RunMain(Line(10) + LineOffset(3) + Op("ONE") + Ret()).AsText(), "1");
    // After the run, Line holds the LINE base plus the last offset, 10 + 3.
    EXPECT_EQ(vm.Line(), 13);
    // A statement starts with an empty stack.
    vm.SetSilent(true);
    // The 1 pushed before LINEOFFSET is discarded, so RETVALUE finds nothing. Silent mode turns
    // that into a NIL result with the error kept in LastError.
    EXPECT_EQ(RunMain(PushByte(1) + LineOffset(1) + Ret()).ValType(), "U");
    EXPECT_TRUE(vm.LastError().contains("faltam valores")) << vm.LastError().toStdString();
}

// A call pushes the function symbol, a NIL slot and the arguments, and ends with a count. DOSHORT
// discards the result as a statement does, while FUNCTIONSHORT leaves it on the stack. The name
// registered as "QOut" matches the symbol QOUT despite the case. The message row takes its file
// from SetSource and its line from the latest LINE, 7.
TEST_F(HarbourVMRun, HostFunctionCalls)
{
    // QOut("a", 2) as a statement, then Double(21) in an expression.
    const THB_ITEM r = RunMain(Line(7) + Sym(kQout) + Op("PUSHNIL") + PushStr("a") + PushByte(2) + Byte("DOSHORT", 2) +
                               Sym(kDouble) + Op("PUSHNIL") + PushByte(21) + Byte("FUNCTIONSHORT", 1) + Ret());
    EXPECT_EQ(r.AsText(), "42");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].Count(), 2);
    EXPECT_EQ(calls[0].Items(0)->AsText(), "a");
    EXPECT_EQ(calls[0].Items(1)->ValType(), "N");
    ASSERT_EQ(sink.Rows().size(), 1u);
    EXPECT_EQ(sink.Rows()[0].kind, mkScriptInfo);
    EXPECT_EQ(sink.Rows()[0].text, "a 2");
    EXPECT_EQ(sink.Rows()[0].file, "build.prg");
    EXPECT_EQ(sink.Rows()[0].line, 7);

    // DO with a 16-bit count empties the stack; a memory variable by reference.
    calls.clear();
    EXPECT_EQ(RunMain(PushByte(9) + Sym(kQout) + Op("PUSHNIL") + Word("PUSHMEMVARREF", kX) + Word("DO", 1) + Op("ONE") +
                      Ret())
                  .AsText(),
              "1");
    ASSERT_EQ(calls.size(), 1u);
    // PUSHMEMVARREF passes X by reference, which the host function sees as ByRef on its first
    // argument.
    EXPECT_TRUE(byRef.back());
}

// A call to __QUIT ends MAIN on the spot. The later QOut never runs and no value is returned, so
// the result is NIL.
TEST_F(HarbourVMRun, QuitEndsTheFunction)
{
    const THB_ITEM r = RunMain(Sym(kQuit) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Sym(kQout) + Op("PUSHNIL") +
                               Byte("DOSHORT", 0) + Op("ONE") + Ret());
    EXPECT_EQ(r.ValType(), "U");
    EXPECT_TRUE(calls.empty());
}

TEST_F(HarbourVMRun, UnsupportedCall)
{
    const QByteArray body = Line(12) + Sym(kNope) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Op("ONE") + Ret();
    const QString message = "Chamada à função não suportada NOPE solicitada na linha 12";
    try {
        RunMain(body);
        FAIL() << "no error raised";
    } catch (const TScriptError &e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_EQ(vm.LastError(), message);
    vm.SetSilent(true);
    EXPECT_EQ(RunMain(body).ValType(), "U");
    EXPECT_EQ(vm.LastError(), message);
}

// PARAMETER copies the call's argument into the named memory variable. A missing argument stores
// NIL, overwriting what the variable held. A host function registered under the same name, in any
// case, is preferred over the script function, and that registration stays in the registry for the
// rest of the test.
TEST_F(HarbourVMRun, ScriptFunctionCalls)
{
    TScriptText s = BaseScript();
    // ADD: PARAMETERS A, B; RETURN A + B
    s.Function("ADD", Byte("PARAMETER", kA) + "0, 1, " + Byte("PARAMETER", kB) + "0, 2, " + Var(kA) + Var(kB) +
                          Op("PLUS") + Ret());
    EXPECT_EQ(RunMain(Sym(kAdd) + Op("PUSHNIL") + PushByte(2) + PushByte(3) + Byte("FUNCTIONSHORT", 2) + Ret(), s).AsText(),
              "5");

    // Fewer arguments than parameters: the rest become nil.
    vm.Memvar("B")->SetText("kept?");
    EXPECT_EQ(RunMain(Sym(kAdd) + Op("PUSHNIL") + PushByte(2) + Byte("FUNCTIONSHORT", 1) + Ret(), s).AsText(), "2");
    EXPECT_EQ(vm.Memvar("B")->ValType(), "U");

    // Run directly, PARAMETERS leaves the variables as they are.
    vm.Memvar("A")->SetText("a");
    vm.Memvar("B")->SetText("b");
    ASSERT_TRUE(vm.SetEntryPoint("ADD"));
    // A and B keep their text, so PLUS joins them into "ab".
    EXPECT_EQ(vm.Run().AsText(), "ab");

    // A host function of the same name wins over the script function.
    registry.Register("add", [](THB_ITEMLIST &, THB_ITEM &result, THarbourVM &) { result.SetText("host"); });
    EXPECT_EQ(RunMain(Sym(kAdd) + Op("PUSHNIL") + Byte("FUNCTIONSHORT", 0) + Ret(), s).AsText(), "host");
}

// An HB_FUNC declaration without a body lets the call translate. The body is only looked up when
// the call runs, and that failure names GHOST.
TEST_F(HarbourVMRun, NestedCallOfAFunctionWithoutBodyNamesIt)
{
    TScriptText s = BaseScript();
    s.Function("MAIN", Sym(kGhost) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Op("ONE") + Ret());
    const QByteArray text = "HB_FUNC( GHOST );\n" + s.Text(); // declared, never defined
    vm.Load(text);
    ASSERT_TRUE(vm.SetEntryPoint("MAIN"));
    EXPECT_THROW(vm.Run(), TScriptError);
    EXPECT_EQ(vm.LastError(), "Função não encontrada: GHOST");
    // Running again without SetEntryPoint reuses the code translated before.
    vm.SetSilent(true);
    EXPECT_EQ(vm.Run().ValType(), "U"); // the run ends; ONE is never returned
    EXPECT_EQ(vm.LastError(), "Função não encontrada: GHOST");
}

// MAIN calls itself until a nesting limit raises an error naming MAIN. CallDepth is back to 0
// after the throw, so the silent run below starts again from the top.
TEST_F(HarbourVMRun, EndlessRecursionEndsWithAClearError)
{
    const QByteArray body = Sym(kMain) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Op("ENDPROC");
    EXPECT_THROW(RunMain(body), TScriptError);
    EXPECT_TRUE(vm.LastError().contains("Chamadas aninhadas demais")) << vm.LastError().toStdString();
    EXPECT_TRUE(vm.LastError().contains("MAIN"));
    EXPECT_EQ(vm.CallDepth(), 0);
    vm.SetSilent(true);
    EXPECT_EQ(RunMain(body).ValType(), "U");
    EXPECT_TRUE(vm.LastError().contains("Chamadas aninhadas demais"));
}

// Storing an array into a variable shares it, so B[1] := 9 changes A. ARRAYPOP takes the value,
// then the array, then the index.
TEST_F(HarbourVMRun, ArraysAreSharedByVariables)
{
    // A := {1, 2}; B := A; B[1] := 9; RETURN A[1]
    const QByteArray shared = Op("ONE") + PushByte(2) + Word("ARRAYGEN", 2) + Pop(kA) + Var(kA) + Pop(kB) + PushByte(9) +
                              Var(kB) + Op("ONE") + Op("ARRAYPOP") + Var(kA) + Op("ONE") + Op("ARRAYPUSH") + Ret();
    EXPECT_EQ(RunMain(shared).AsText(), "9");
    // FindMemvarByIdentity maps B's identity to A's index because both hold the same array; -1
    // finds nothing.
    EXPECT_EQ(vm.FindMemvarByIdentity(vm.Memvar("B")->Identity()), vm.IndexOfMemvar("A"));
    EXPECT_EQ(vm.FindMemvarByIdentity(-1), -1);

    // A := {{1, 2}}; A[1][2] := 7; RETURN A
    const QByteArray nested = Op("ONE") + PushByte(2) + Word("ARRAYGEN", 2) + Word("ARRAYGEN", 1) + Pop(kA) + PushByte(7) +
                              Var(kA) + Op("ONE") + Op("ARRAYPUSH") + PushByte(2) + Op("ARRAYPOP") + Var(kA) + Ret();
    // ARRAYPUSH on A[1] yields the inner array itself, so storing 7 into it changes A.
    EXPECT_EQ(RunMain(nested).AsText(), "{{1,7}}");

    // A := {1}; A[1] := A
    vm.SetSilent(true);
    const QByteArray loop = Op("ONE") + Word("ARRAYGEN", 1) + Pop(kA) + Var(kA) + Var(kA) + Op("ONE") + Op("ARRAYPOP") +
                            Var(kA) + Ret();
    // Storing an array into itself is refused. The run ends with NIL and A keeps {1}.
    EXPECT_EQ(RunMain(loop).ValType(), "U");
    EXPECT_TRUE(vm.LastError().contains("não pode conter a si mesmo")) << vm.LastError().toStdString();
    EXPECT_EQ(vm.Memvar("A")->AsText(), "{1}");
}

// Every case runs twice. Without silent mode it must raise TScriptError, and with it the run must
// return NIL; both times LastError holds the listed fragment. 0x80 is a jump of -128, and
// PUSHSTRSHORT 200 claims more text than follows.
TEST_F(HarbourVMRun, MalformedCodeEndsTheRunWithAnError)
{
    const struct
    {
        const char *label;
        QByteArray body;
        const char *message;
        bool last = false; // nothing may follow the body
    } cases[] = {
        {"PLUS on an empty stack", Op("PLUS"), "faltam valores"},
        {"RETVALUE on an empty stack", Op("RETVALUE"), "faltam valores"},
        {"ARRAYPOP with one value", Op("ONE") + Op("ARRAYPOP"), "faltam valores"},
        {"ARRAYGEN of more than there is", Op("ONE") + Word("ARRAYGEN", 3), "faltam valores"},
        {"INC on an empty stack", Op("INC"), "faltam valores"},
        {"call without a name", Op("PUSHNIL") + Byte("DOSHORT", 0), "sem nome"},
        {"call with too few values", Sym(kQout) + Byte("DOSHORT", 3), "faltam valores"},
        {"jump past the end", Byte("JUMPNEAR", 100), "salto para fora"},
        {"jump before the start", Op("ONE") + Byte("JUMPNEAR", 0x80), "salto para fora"},
        {"JUMPFALSE past the end", Op("FALSE") + Word("JUMPFALSE", 1000), "salto para fora"},
        {"operand cut off", Op("PUSHINT"), "incompleta", true},
        {"text longer than the code", Byte("PUSHSTRSHORT", 200), "incompleta"},
        {"variable opcode on a function", Word("PUSHVARIABLE", kQout), "não é uma variável"},
        {"unknown symbol", Op("ONE") + Pop(999), "inexistente"},
        {"unknown function symbol", Byte("PUSHSYMNEAR", 200), "inexistente"},
        {"remainder by zero", Op("ONE") + Op("ZERO") + Op("MODULUS"), "Divisão por zero"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A body marked last gets no Ret, so the cut-off PUSHINT cannot read the Ret bytes as its
        // operand.
        const QByteArray body = c.last ? c.body : c.body + Ret();
        vm.SetSilent(false);
        EXPECT_THROW(RunMain(body), TScriptError);
        EXPECT_TRUE(vm.LastError().contains(QString::fromUtf8(c.message))) << vm.LastError().toStdString();
        vm.SetSilent(true);
        EXPECT_EQ(RunMain(body).ValType(), "U");
        EXPECT_TRUE(vm.LastError().contains(QString::fromUtf8(c.message)));
    }
}

// JUMPNEAR 0 jumps to itself forever. A step limit of 1000 ends it with an error. A limit of 0
// turns the limit off, so only the stop check ends the run, on its third call, when it first
// returns true.
TEST_F(HarbourVMRun, EndlessLoopsCanBeStopped)
{
    vm.SetSilent(true);
    vm.SetStepLimit(1000);
    EXPECT_EQ(RunMain(Byte("JUMPNEAR", 0)).ValType(), "U");
    EXPECT_TRUE(vm.LastError().contains("limite de instruções"));

    vm.SetStepLimit(0);
    int asked = 0;
    vm.SetStopCheck([&asked] { return ++asked == 3; });
    EXPECT_EQ(RunMain(Byte("JUMPNEAR", 0)).ValType(), "U");
    EXPECT_TRUE(vm.LastError().startsWith("Execução interrompida"));
    EXPECT_EQ(asked, 3);
}

// A VornError thrown by a host function is not absorbed by silent mode, and the call depth still
// returns to 0.
TEST_F(HarbourVMRun, HostErrorsPassThroughEvenWhenSilent)
{
    registry.Register("QOut", [](THB_ITEMLIST &, THB_ITEM &, THarbourVM &) { throw VornError("disco cheio"); });
    vm.SetSilent(true);
    try {
        RunMain(Sym(kQout) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Ret());
        FAIL() << "no error raised";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), "disco cheio");
    }
    EXPECT_EQ(vm.CallDepth(), 0);
}

// ClearMemvars before each Prepare keeps cOutput from one pass out of the next; with an empty
// cOutput, Prepare returns false. Entry point names such as "Prepare" match regardless of case.
TEST_F(HarbourVMRun, CompiledScriptFiles)
{
    auto fixture = [](const char *name) {
        QFile f(QStringLiteral(VORN_FIXTURES_DIR "/script/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };

    // The build's order of work: variables, entry point, run, result.
    vm.Load(fixture("build.c"));
    const struct
    {
        const char *output;
        bool prepared;
    } prepares[] = {{"out", true}, {"", false}};
    for (const auto &p : prepares) {
        vm.ClearMemvars();
        vm.SetMemvarText("cOutput", p.output);
        ASSERT_TRUE(vm.SetEntryPoint("Prepare"));
        EXPECT_EQ(vm.Run().AsLogical(), p.prepared) << p.output;
    }
    EXPECT_EQ(sink.Rows().back().text, "Prep. ");
    EXPECT_EQ(sink.Rows().back().line, 3);

    vm.SetMemvarText("cFile", "main.c");
    ASSERT_TRUE(vm.SetEntryPoint("Compile"));
    EXPECT_EQ(vm.Run().AsText(), "gcc -c main.c");
    // Compile also leaves its result in cName.
    EXPECT_EQ(vm.Memvar("cName")->AsText(), "gcc -c main.c");
    EXPECT_EQ(vm.LastError(), "");

    // A loop summing 1..10 into an array, a script function and $ on an array.
    vm.Load(fixture("loop.c"));
    // Loading loop.c replaces build.c's functions before its MAIN is chosen.
    ASSERT_TRUE(vm.SetEntryPoint("MAIN"));
    EXPECT_EQ(vm.Run().AsText(), ".T.");
    EXPECT_EQ(vm.Memvar("A")->AsText(), "{56,\"x\"}");
    EXPECT_EQ(sink.Rows().back().text, "{56,\"x\"}");
    EXPECT_EQ(sink.Rows().back().line, 7); // base line 2, offset 5
}

// LastErrorWithSource puts the source exactly as given, without resolving "..", then the line in
// parentheses, then the message. An empty source leaves the bare message, and an empty error gives
// an empty result.
TEST_F(HarbourVMRun, RunErrorsNameTheScriptAsGivenAndTheLine)
{
    const QByteArray body = Line(12) + Sym(kNope) + Op("PUSHNIL") + Byte("DOSHORT", 0) + Op("ONE") + Ret();
    vm.SetSilent(true);
    const struct
    {
        const char *source;
        const char *expected;
    } cases[] = {
        {"build.prg", "build.prg(12) Chamada à função não suportada NOPE solicitada na linha 12"},
        {"scripts/../gcc.prg", "scripts/../gcc.prg(12) Chamada à função não suportada NOPE solicitada na linha 12"},
        {"", "Chamada à função não suportada NOPE solicitada na linha 12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        vm.SetSource(QString::fromUtf8(c.source));
        RunMain(body);
        EXPECT_EQ(vm.LastErrorWithSource(), QString::fromUtf8(c.expected));
    }
    vm.SetLastError(QString());
    EXPECT_EQ(vm.LastErrorWithSource(), QString());
}

TEST_F(HarbourVMRun, AHostFunctionLoadingAnotherScriptMidRunEndsItCleanly)
{
    // The running code and its symbols stay alive; the variables it named
    // belong to the old script and are gone, which ends the run.
    TScriptText other;
    other.Function("OTHER", Op("ONE") + Ret());
    const QByteArray otherText = other.Text();
    // QOut loads a new script from inside the run while MAIN's translated code keeps executing.
    registry.Register("QOut", [&otherText](THB_ITEMLIST &, THB_ITEM &, THarbourVM &machine) { machine.Load(otherText); });
    vm.SetSilent(true);
    EXPECT_EQ(RunMain(Sym(kQout) + Op("PUSHNIL") + Byte("DOSHORT", 0) + PushByte(7) + Pop(kX) + Var(kX) + Ret()).ValType(), "U");
    EXPECT_TRUE(vm.LastError().contains("não é uma variável")) << vm.LastError().toStdString();
    // The load itself takes effect: only OTHER remains declared.
    EXPECT_EQ(vm.Funcs(), QStringList{"OTHER"});
}
