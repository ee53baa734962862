// A loaded script is read once and shared: the compiler hands over the same
// script the loader reads from its C text, and machines that share one keep
// their own variables, also when they run at the same time.
#include "scripttesthelp.h"

#include "core/messagesink.h"
#include "script/harbourvm.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

scriptc::TScriptCompileResult CompileResult(const QByteArray &source)
{
    return scriptc::TScriptCompiler({}, {}, {}).Compile(QStringLiteral(VORN_FIXTURES_DIR "/scriptc/shared.prg"), source);
}

QByteArray Golden()
{
    QFile f(QStringLiteral(VORN_FIXTURES_DIR "/scriptc/golden.prg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sum counts its calls of Add into nTotal and returns the machine's name
// with the total; Add is a script function, so every call goes through the
// shared script.
const QByteArray kCounting = "MEMVAR cName, nTotal, nRounds\n"
                             "FUNCTION Sum\n"
                             "   PRIVATE i\n"
                             "   nTotal := 0\n"
                             "   FOR i := 1 TO nRounds\n"
                             "      nTotal := Add( nTotal, i )\n"
                             "   NEXT\n"
                             "RETURN cName + '=' + Str( nTotal )\n"
                             "STATIC FUNCTION Add( a, b )\n"
                             "RETURN a + b\n";

} // namespace

TEST(CompiledScript, TheCompilerHandsOverWhatTheLoaderReads)
{
    const QByteArray sources[] = {
        Golden(),
        kCounting,
        "x := 1\n? x\nFUNCTION Later( a )\nRETURN a\n", // an implicit function first
        "FUNCTION F\n" + QByteArray("x := 'long text'\n").repeated(200) + "RETURN x\n",
        "FUNCTION F\n IF .T.\n  QUIT\n ENDIF\n DO WHILE x < 3\n  x++\n ENDDO\nRETURN NIL\n",
    };
    for (const QByteArray &source : sources) {
        SCOPED_TRACE(source.left(40).toStdString());
        const scriptc::TScriptCompileResult result = CompileResult(source);
        ASSERT_TRUE(result.Ok());
        ASSERT_TRUE(result.Script);
        const TCompiledScriptPtr read = TCompiledScript::FromText(result.CText);
        EXPECT_TRUE(*result.Script == *read);
        EXPECT_EQ(result.Script->TextLength(), read->TextLength());
        EXPECT_EQ(result.Script->BodiesStart(), read->BodiesStart());

        // A machine given the script directly sees what one loading the text sees.
        THarbourVM direct, loaded;
        direct.Load(result.Script);
        loaded.Load(result.CText);
        EXPECT_EQ(direct.Funcs(), loaded.Funcs());
        EXPECT_EQ(direct.Length(), loaded.Length());
        for (const QString &f : loaded.Funcs()) {
            QByteArray a, b;
            EXPECT_TRUE(direct.ParseFunction(a, f));
            EXPECT_TRUE(loaded.ParseFunction(b, f));
            EXPECT_EQ(a, b) << f.toStdString();
        }
    }
    EXPECT_FALSE(CompileResult("FUNCTION F\n LOCAL x\nRETURN x\n").Script);
}

TEST(CompiledScript, TwoMachinesRunOneScriptAtOnceWithTheirOwnVariables)
{
    const scriptc::TScriptCompileResult result = CompileResult(kCounting);
    ASSERT_TRUE(result.Ok());
    THostFunctionRegistry registry; // read only while the machines run
    registry.Register(QStringLiteral("str"), [](THB_ITEMLIST &args, THB_ITEM &out, THarbourVM &) {
        out.SetText(args.IsEmpty() ? QByteArray() : args.First()->AsText());
    });

    struct TRun
    {
        QByteArray name;
        int rounds;
        MessageList sink;
        THarbourVM vm;
        QByteArray result;
        QString error;
    };
    TRun runs[2];
    runs[0].name = "first";
    runs[0].rounds = 3000;
    runs[1].name = "second";
    runs[1].rounds = 4000;
    for (TRun &r : runs) {
        r.vm.SetHostFunctions(&registry);
        r.vm.SetMessageSink(&r.sink);
        r.vm.Load(result.Script);
        r.vm.SetMemvarText(QStringLiteral("cName"), r.name);
        r.vm.Memvar(QStringLiteral("nRounds"))->SetInteger(r.rounds);
        ASSERT_TRUE(r.vm.SetEntryPoint(QStringLiteral("Sum")));
    }
    auto work = [](TRun &r) {
        try {
            r.result = r.vm.Run().AsText();
            r.error = r.vm.LastError();
        } catch (const VornError &e) {
            r.error = e.message();
        }
    };
    std::thread one(work, std::ref(runs[0]));
    std::thread two(work, std::ref(runs[1]));
    one.join();
    two.join();

    EXPECT_EQ(runs[0].error, QString());
    EXPECT_EQ(runs[1].error, QString());
    EXPECT_EQ(runs[0].result, "first=4501500");  // 1 + ... + 3000
    EXPECT_EQ(runs[1].result, "second=8002000"); // 1 + ... + 4000
    EXPECT_EQ(runs[0].vm.Memvar(QStringLiteral("nTotal"))->AsInteger(), 4501500);
    EXPECT_EQ(runs[1].vm.Memvar(QStringLiteral("nTotal"))->AsInteger(), 8002000);
    EXPECT_EQ(runs[0].vm.Script(), runs[1].vm.Script()); // one script, never copied

    // A third machine on the same script starts with empty variables.
    THarbourVM third;
    third.Load(runs[0].vm.Script());
    EXPECT_EQ(third.Memvar(QStringLiteral("nTotal"))->ValType(), "U");
}
