// A script function called 100,000 times from another script function, run
// by the machine as it is (each function's p-code read once, when the script
// is loaded) against the same run where every call translates the called
// function from the C text again, as the machine did before (the loader's
// own translation of one function, through a "*" routine that stands in for
// the machine's). Both run in this process over several rounds; the medians
// and their ratio (reference / now) are printed; the ratio is the figure.
//   build/bench/bench_script_calls [calls] [rounds]
// The script has the size of a shipped build script: a few functions before
// the one called, which comes last as helpers usually do.
#include "core/messagesink.h"
#include "script/harbourvm.h"
#include "scriptc/scriptcompiler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

QByteArray BenchScript()
{
    QByteArray s = "MEMVAR nCalls, nTotal, cFile, cOutput, cFlags, aFiles\n\n"
                   "FUNCTION Bench\n"
                   "   PRIVATE i\n"
                   "   nTotal := 0\n"
                   "   FOR i := 1 TO nCalls\n"
                   "      nTotal := AddOne( nTotal )\n"
                   "   NEXT\n"
                   "RETURN nTotal\n\n";
    // Functions of the size a build script's are, between the caller and
    // the function it calls.
    for (int f = 0; f < 8; ++f) {
        s += "FUNCTION Step" + QByteArray::number(f) + "\n";
        s += "   cFlags := '-O2 -Wall'\n";
        s += "   IF Empty( cOutput )\n      cOutput := 'obj'\n   ENDIF\n";
        s += "   aFiles := { cFile, cOutput + '/' + cFile + '.o' }\n";
        s += "   DO CASE\n   CASE cFlags $ '-g'\n      cFlags += ' -DDEBUG'\n   OTHERWISE\n"
             "      cFlags += ' -DNDEBUG'\n   ENDCASE\n";
        s += "RETURN 'gcc ' + cFlags + ' -c ' + aFiles[ 1 ] + ' -o ' + aFiles[ 2 ]\n\n";
    }
    s += "FUNCTION AddOne( nValue )\nRETURN nValue + 1\n";
    return s;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    const scriptc::TScriptCompileResult compiled =
        scriptc::TScriptCompiler({}, {}, [](const scriptc::TScriptDiagnostic &d) {
            std::fprintf(stderr, "%s\n", qPrintable(d.Formatted()));
        }).Compile(QStringLiteral("bench.prg"), BenchScript());
    if (!compiled.Ok()) {
        std::fprintf(stderr, "the bench script does not compile\n");
        return 1;
    }
    const QByteArray text = compiled.CText;

    MessageList sink;
    THostFunctionRegistry now;
    now.Register(QStringLiteral("empty"), [](THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &) {
        result.SetLogical(args.IsEmpty() || args.First()->AsText().trimmed().isEmpty());
    });
    THostFunctionRegistry before = now;
    // The call of a script function as it was: find the function's header in
    // the C text and translate its body, at every call.
    before.Register(QStringLiteral("*"), [&text](THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &vm) {
        if (args.IsEmpty())
            return;
        const QString name = QString::fromLatin1(args.Last()->AsText());
        args.RemoveLast(1);
        if (!vm.HasFunction(name))
            return;
        bool found = false;
        const TCompiledFunction f = TCompiledScript::TranslateFromText(text, vm.Script()->BodiesStart(),
                                                                       name.trimmed().toUpper().toLatin1(), &found);
        if (!found || f.Failure != TCompiledFunction::TFailure::None)
            vm.Fail(QStringLiteral("Função não encontrada: ") + name);
        result = vm.Execute(f.Code, &args);
    });

    auto timeRun = [&](THostFunctionRegistry &registry) {
        THarbourVM vm;
        vm.SetHostFunctions(&registry);
        vm.SetMessageSink(&sink);
        vm.Load(text);
        vm.Memvar(QStringLiteral("nCalls"))->SetInteger(calls);
        if (!vm.SetEntryPoint(QStringLiteral("Bench")))
            return -1.0;
        QElapsedTimer timer;
        timer.start();
        const THB_ITEM total = vm.Run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (total.AsInteger() != calls) {
            std::fprintf(stderr, "wrong result %s\n", total.AsText().constData());
            return -1.0;
        }
        return ms;
    };

    std::vector<double> nowTimes, beforeTimes;
    for (int r = 0; r < rounds; ++r) {
        beforeTimes.push_back(timeRun(before));
        nowTimes.push_back(timeRun(now));
        if (beforeTimes.back() < 0 || nowTimes.back() < 0)
            return 1;
    }
    const double n = Median(nowTimes), b = Median(beforeTimes);
    std::printf("%d calls, %d rounds (%lld bytes of C text)\n", calls, rounds, static_cast<long long>(text.size()));
    std::printf("translated at each call: %.1f ms\n", b);
    std::printf("read once:               %.1f ms\n", n);
    std::printf("ratio (before / now):    %.2f\n", b / n);
    return 0;
}
