/*
 * Compiles script sources with TScriptCompiler, collecting each diagnostic in order, and runs the
 * emitted C text in a THarbourVM. The machine gets host functions for printing, a fixed date, Val
 * and ValType. Compile and RunCompiled share no state: a test hands Compile's Text to RunCompiled,
 * which loads it, translates every function, sets memory variables and then executes one function.
 * The printed rows, the result and any error come back together in a TRunResult.
 */
#include "scripttesthelp.h"

#include "core/messagesink.h"
#include "script/harbourvm.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vorn::test {

QStringList TCompiled::Codes() const
{
    QStringList codes;
    for (const auto &d : Diagnostics)
        codes << d.CodeText() + u'@' + QString::number(d.Line);
    return codes;
}

TCompiled Compile(const QByteArray &source, const QString &file, const QStringList &includePaths,
                  const std::optional<QStringList> &hostFunctions)
{
    TCompiled out;
    scriptc::TScriptCompileOptions options;
    options.HostFunctions = hostFunctions;
    // A relative name is placed in the fixtures' scriptc folder, and the include test relies on
    // that folder being searched for quoted includes.
    const QString path = QDir::isAbsolutePath(file) ? file : QStringLiteral(VORN_FIXTURES_DIR "/scriptc/") + file;
    // The compiler is a temporary used for this one call; its callback appends diagnostics to out
    // in the order they are reported.
    auto result = scriptc::TScriptCompiler(options, includePaths, [&](const scriptc::TScriptDiagnostic &d) {
                      out.Diagnostics.push_back(d);
                  }).Compile(path, source);
    out.Text = result.CText;
    out.Errors = result.Errors;
    return out;
}

TRunResult RunCompiled(const QByteArray &text, const QString &function, const QStringList &args,
                       const QStringList &memvars)
{
    TRunResult r;
    THostFunctionRegistry registry;
    for (const char *name : {"qout", "qqout"})
        registry.Register(QString::fromLatin1(name), [&r](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &) {
            if (a.Count() == 0)
                return; // as the program's own QOut: nothing to print
            QByteArray line;
            for (int i = 0; i < a.Count(); ++i)
                line += (i ? " " : "") + a.Items(i)->AsText();
            r.Printed << QString::fromUtf8(line);
        });
    // A date the scripts can compute with: day 45000 (2023-03-15).
    registry.Register(QStringLiteral("mkdate"), [](THB_ITEMLIST &, THB_ITEM &result, THarbourVM &) { result.SetDate(45000); });
    registry.Register(QStringLiteral("val"), [](THB_ITEMLIST &a, THB_ITEM &result, THarbourVM &) {
        // Val reads the trimmed text with toInt, so "21" gives 21. No argument, or a text toInt
        // cannot read, gives 0.
        result.SetInteger(a.Count() ? a.Items(0)->AsText().trimmed().toInt() : 0);
    });
    registry.Register(QStringLiteral("valtype"), [](THB_ITEMLIST &a, THB_ITEM &result, THarbourVM &) {
        // Returns the first argument's type letter, or "U" when there is no argument, which is
        // what the omitted-arguments case counts on.
        result.SetText(a.Count() ? QByteArray(1, a.Items(0)->ItemType()) : QByteArray("U"));
    });
    MessageList sink;
    THarbourVM vm;
    vm.SetHostFunctions(&registry);
    vm.SetMessageSink(&sink);
    vm.SetStepLimit(1000000);
    try {
        vm.Load(text);
        // Every function must translate. The failure is an EXPECT, so the run goes on and the test
        // output names each function that failed.
        for (const QString &f : vm.Funcs()) {
            QByteArray code;
            EXPECT_TRUE(vm.ParseFunction(code, f)) << f.toStdString();
        }
        vm.SetMemvarsFromList(memvars);
        // A blank name takes the first of Funcs(). A name SetEntryPoint refuses ends the run with
        // the machine's error and no result.
        const QString name = function.isEmpty() ? vm.Funcs().value(0) : function;
        if (!vm.SetEntryPoint(name)) {
            r.Error = vm.LastError();
            return r;
        }
        THB_ITEMLIST params;
        for (const QString &a : args)
            params.AddText(a.toUtf8());
        // With no arguments no list is passed at all, rather than an empty one.
        const THB_ITEM result = vm.Execute(vm.CodeBuffer(), args.isEmpty() ? nullptr : &params);
        r.Result = result.AsText();
        r.ResultType = result.ItemType();
        r.Error = vm.LastError();
    } catch (const VornError &e) {
        r.Error = e.message();
    }
    return r;
}

} // namespace vorn::test
