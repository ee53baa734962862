// Any text into the script machine: load it, translate the first declared
// function and the one flagged first, and run them with a step limit so that
// no input can loop for ever.
#include "core/messagesink.h"
#include "script/harbourvm.h"

#include <cstddef>
#include <cstdint>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once, on the first call, and shared by every later input.
    static THostFunctionRegistry registry = [] {
        THostFunctionRegistry r;
        // Each argument is cut to 64 characters before joining, which keeps one message short
        // whatever the script passes.
        r.Register(QStringLiteral("qout"), [](THB_ITEMLIST &args, THB_ITEM &, THarbourVM &vm) {
            QByteArray line;
            for (int i = 0; i < args.Count(); ++i)
                line += args.Items(i)->AsText().left(64);
            vm.AddMessage(mkScriptInfo, QString::fromLatin1(line));
        });
        // Returns the 1-based position of the first element whose text equals the value's text, or
        // 0 when there is no match or the first argument is not an array. For example, {"x", "a"}
        // with "a" gives 2.
        r.Register(QStringLiteral("ascan"), [](THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &) {
            result.SetInteger(0);
            const THB_ITEM *array = args.Items(0);
            const THB_ITEM *value = args.Items(1);
            if (!array || !value || !array->IsArray())
                return;
            for (int i = 1; i <= array->ItemLen(); ++i)
                if (array->Element(i)->AsText() == value->AsText()) {
                    result.SetInteger(i);
                    return;
                }
        });
        return r;
    }();

    MessageList sink;
    THarbourVM vm;
    vm.SetHostFunctions(&registry);
    vm.SetMessageSink(&sink);
    // Every run stops after 20000 steps, so no looping input can hang the fuzzer.
    vm.SetStepLimit(20000);
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same text is loaded twice on the same machine, first silent and then not, so that both
    // output paths run.
    for (bool silent : {true, false}) {
        vm.SetSilent(silent);
        // A VornError thrown anywhere in a pass ends only that pass.
        try {
            vm.Load(text);
            if (!vm.Funcs().isEmpty() && vm.SetEntryPoint(vm.Funcs().first())) {
                vm.Run().AsText();
            }
            QByteArray code;
            // An empty name leaves the choice of function to ParseFunction, and the code runs with
            // the arguments 1 and "a" only when the parse succeeds.
            if (vm.ParseFunction(code, QString())) {
                THB_ITEMLIST params;
                params.AddInteger(1);
                params.AddText("a");
                vm.Execute(code, &params).AsText();
            }
        } catch (const VornError &) {
        }
    }
    return 0;
}
