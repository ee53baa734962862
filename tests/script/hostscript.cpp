/*
 * Compiles script source against the build library's names, then loads the compiled text into a
 * fresh VM that calls that library and, when one is given, the host. It runs one named function
 * and gathers the result, the error and every row into a TScriptRun. PrintingScript writes the
 * usual source, a Main that prints each expression, and Printed later picks out just the rows
 * those prints add.
 */
#include "script/hostscript.h"

#include "builder/buildlibrary.h"
#include "script/harbourvm.h"
#include "script/hostfunctions.h"
#include "scriptc/scriptcompile.h"

namespace vorn::test {

QStringList TScriptRun::Printed() const
{
    QStringList out;
    for (const MessageRow &row : rows.Rows())
        if (row.kind == mkScriptInfo)
            out << row.text;
    return out;
}

TScriptRun RunHostScript(const QByteArray &source, const QString &function, TScriptHost *host)
{
    TScriptRun run;
    MessageList compileRows;
    const QByteArray text =
        CompileScript(QStringLiteral("hosttest.prg"), source, {}, compileRows, BuildLibrary().Names());
    // An empty compiled text means compiling failed. The compile rows then become the error, one
    // per line, and no VM is started.
    run.compiled = !text.isEmpty();
    if (!run.compiled) {
        for (const MessageRow &row : compileRows.Rows())
            run.error += row.text + u'\n';
        return run;
    }
    THarbourVM vm;
    vm.SetHostFunctions(&BuildLibrary());
    if (host)
        vm.SetHost(host);
    vm.SetMessageSink(&run.rows);
    vm.SetSource(QStringLiteral("hosttest.prg"));
    // Errors thrown while loading or running become the error. A run that returns normally still
    // takes the VM's last error, which stays empty when nothing went wrong.
    try {
        vm.Load(text);
        if (!vm.SetEntryPoint(function)) {
            run.error = vm.LastError();
            return run;
        }
        run.result = QString::fromUtf8(vm.Run().AsText());
        run.error = vm.LastError();
    } catch (const VornError &e) {
        run.error = e.message();
    }
    return run;
}

QByteArray PrintingScript(const QList<QByteArray> &expressions, const QByteArray &prologue)
{
    QByteArray s = "FUNCTION Main()\n" + prologue;
    for (const QByteArray &e : expressions)
        s += "   ? " + e + "\n";
    s += "RETURN .T.\n";
    return s;
}

} // namespace vorn::test
