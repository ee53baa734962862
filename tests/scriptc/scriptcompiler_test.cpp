// The C text the compiler writes: the exact layout the loader reads, checked
// against a reviewed golden file, and the encodings of constants.
#include "scripttesthelp.h"

#include "script/harbourvm.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

QByteArray ReadFixture(const char *name)
{
    QFile f(QStringLiteral(VORN_FIXTURES_DIR "/scriptc/") + QString::fromLatin1(name));
    // A missing fixture yields an empty array, which the golden test rejects for its source before
    // it compiles.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The initialiser tokens of one function's body, without comments.
QByteArray Body(const QByteArray &text, const QByteArray &function)
{
    // Returns an empty array when the function's HB_FUNC definition is missing. The declaration
    // line ends in ";" rather than "\n{", so it never matches here.
    const qsizetype head = text.indexOf(QByteArray("HB_FUNC( " + function + " )\n{"));
    if (head < 0)
        return {};
    // The 5 skips the "   {\n" that opens the initialiser.
    const qsizetype open = text.indexOf("   {\n", head) + 5;
    QByteArray body = text.mid(open, text.indexOf("   };", open) - open);
    QByteArray out;
    for (QByteArray line : body.split('\n')) {
        const qsizetype comment = line.indexOf("/* ");
        if (comment >= 0)
            line.truncate(comment);
        out += line.trimmed();
    }
    return out;
}

TEST(ScriptCompiler, WritesTheGoldenText)
{
    const QByteArray source = ReadFixture("golden.prg");
    const QByteArray expected = ReadFixture("golden.c");
    ASSERT_FALSE(source.isEmpty());
    const TCompiled compiled = Compile(source, QStringLiteral("golden.prg"));
    ASSERT_EQ(compiled.Errors, 0) << compiled.Codes().join(u' ').toStdString();
    EXPECT_EQ(compiled.Text.toStdString(), expected.toStdString());
    EXPECT_FALSE(compiled.Text.contains('\r'));

    // And the machine reads it: functions, symbols with their flags, bodies.
    THarbourVM vm;
    vm.Load(compiled.Text);
    // The functions are listed in source order, and PREPARE, the first, carries the first-symbol
    // flag.
    EXPECT_EQ(vm.Funcs(), (QStringList{QStringLiteral("PREPARE"), QStringLiteral("BUILD")}));
    EXPECT_EQ(vm.FirstSymbol(), QStringLiteral("PREPARE"));
    EXPECT_GE(vm.IndexOfMemvar(QStringLiteral("cFile")), 0);
    EXPECT_GE(vm.IndexOfMemvar(QStringLiteral("cName")), 0);
    // Empty is a called function, not a private variable, so it must not be found as a memvar.
    EXPECT_LT(vm.IndexOfMemvar(QStringLiteral("Empty")), 0);
    for (const QString &f : vm.Funcs()) {
        QByteArray code;
        EXPECT_TRUE(vm.ParseFunction(code, f)) << vm.LastError().toStdString();
    }
}

TEST(ScriptCompiler, EncodesConstantsAndLinesAsTheMachineReadsThem)
{
    struct Case
    {
        const char *expression;
        const char *tokens; // the body after BASELINE, before RETVALUE
    } const cases[] = {
        {"0", "HB_P_ZERO,"},
        {"1", "HB_P_ONE,"},
        {"-1", "HB_P_PUSHBYTE, 255,"},
        {"127", "HB_P_PUSHBYTE, 127,"},
        {"128", "HB_P_PUSHINT, 128, 0,"},
        {"-32768", "HB_P_PUSHINT, 0, 128,"},
        {"32768", "HB_P_PUSHDOUBLE, 0, 0, 0, 0, 0, 0, 224, 64, 5, 0,"},
        {"0.5", "HB_P_PUSHDOUBLE, 0, 0, 0, 0, 0, 0, 224, 63, 3, 1,"},
        {"0x10", "HB_P_PUSHBYTE, 16,"},
        {"''", "HB_P_PUSHSTRSHORT, 1, 0,"},
        {"'a}'", "HB_P_PUSHSTRSHORT, 3, 97, 125, 0,"},
        {".T.", "HB_P_TRUE,"},
        {".n.", "HB_P_FALSE,"},
        {"NIL", "HB_P_PUSHNIL,"},
        {"{}", "HB_P_ARRAYGEN, 0, 0,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        const TCompiled compiled = Compile(QByteArray("FUNCTION F\nRETURN ") + c.expression + "\n");
        ASSERT_EQ(compiled.Errors, 0);
        EXPECT_EQ(Body(compiled.Text, "F"),
                  QByteArray("HB_P_BASELINE, 2, 0,") + c.tokens + "HB_P_RETVALUE,HB_P_ENDPROC,HB_P_ENDPROC");
    }

    // Texts longer than PUSHSTRSHORT holds are pushed in pieces and joined.
    const TCompiled longText = Compile("FUNCTION F\nRETURN '" + QByteArray(600, 'z') + "'\n");
    const QByteArray body = Body(longText.Text, "F");
    EXPECT_EQ(body.count("HB_P_PUSHSTRSHORT, 255,"), 2);
    EXPECT_EQ(body.count("HB_P_PUSHSTRSHORT, 93,"), 1);
    EXPECT_EQ(body.count("HB_P_PLUS"), 2);
    EXPECT_FALSE(body.contains('\''));

    // Statements close together share their base line; far ones set a new one.
    const TCompiled lines = Compile("FUNCTION F\nx := 1\n\ny := 2" + QByteArray(300, '\n') + "z := 3\n");
    EXPECT_EQ(Body(lines.Text, "F"),
              QByteArray("HB_P_BASELINE, 2, 0,HB_P_ONE,HB_P_POPVARIABLE, 1, 0,"
                         "HB_P_LINEOFFSET, 2,HB_P_PUSHBYTE, 2,HB_P_POPVARIABLE, 2, 0,"
                         "HB_P_BASELINE, 48, 1,HB_P_PUSHBYTE, 3,HB_P_POPVARIABLE, 3, 0,HB_P_ENDPROC"));
}

} // namespace
