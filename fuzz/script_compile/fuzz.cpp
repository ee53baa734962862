// Any source through the build-script compiler; what compiles is loaded into
// the script machine and every function runs with a step limit, so a fault
// in the emitted p-code shows up as well as one in the compiler.
#include "core/messagesink.h"
#include "script/harbourvm.h"
#include "scriptc/scriptcompiler.h"

#include <cstddef>
#include <cstdint>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static THostFunctionRegistry registry = [] {
        THostFunctionRegistry r;
        r.Register(QStringLiteral("qout"), [](THB_ITEMLIST &args, THB_ITEM &, THarbourVM &vm) {
            QByteArray line;
            for (int i = 0; i < args.Count(); ++i)
                line += args.Items(i)->AsText().left(64);
            vm.AddMessage(mkScriptInfo, QString::fromLatin1(line));
        });
        return r;
    }();

    const QByteArray source(reinterpret_cast<const char *>(data), qsizetype(size));
    scriptc::TScriptCompileOptions options;
    options.HostFunctions = QStringList{QStringLiteral("qout")};
    int diagnostics = 0;
    const auto result = scriptc::TScriptCompiler(options, {}, [&](const scriptc::TScriptDiagnostic &d) {
                            ++diagnostics;
                            (void)d.Formatted();
                        }).Compile(QStringLiteral("/nonexistent/fuzz.prg"), source);
    if (!result.Ok())
        return 0;

    MessageList sink;
    THarbourVM vm;
    vm.SetHostFunctions(&registry);
    vm.SetMessageSink(&sink);
    vm.SetStepLimit(20000);
    vm.SetSilent(true);
    try {
        vm.Load(result.CText);
        const QStringList funcs = vm.Funcs();
        for (const QString &f : funcs) {
            QByteArray code;
            // The compiler writes only what the loader accepts.
            if (!vm.ParseFunction(code, f))
                __builtin_trap();
            THB_ITEMLIST params;
            params.AddInteger(1);
            params.AddText("a");
            vm.Execute(code, &params).AsText();
        }
    } catch (const VornError &) {
    }
    return 0;
}
