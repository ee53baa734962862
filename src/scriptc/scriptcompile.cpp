/*
 * Connects the script compiler to the build's message list. Both public entry points go through
 * CompileWith, which picks the host-function list and turns each compiler diagnostic into a row
 * with ScriptDiagnosticRow. It then compiles either the text it was given or the file on disk, and
 * hands back the C text and the compiled script only when there were no errors.
 */
#include "scriptc/scriptcompile.h"
#include "script/hostfunctions.h"

#include <QCoreApplication>
#include <QFile>

namespace vorn {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

QStringList RegisteredHostFunctions()
{
    QStringList names = ScriptLibrary().Names();
    names.removeAll(QStringLiteral("*")); // the call of a script function, no name of its own
    return names;
}

// A null `text` means the file is read through CompileFile; otherwise the given bytes are compiled
// in memory. `target` receives every row in both cases.
QByteArray CompileWith(const QString &sourceFile, const QByteArray *text, const QStringList &includePaths,
                       IMessageSink &target, const std::optional<QStringList> &hostFunctions,
                       TCompiledScriptPtr *script)
{
    scriptc::TScriptCompileOptions options;
    // HostFunctions is never left empty here: without an explicit list it gets every registered
    // name. So calls are checked in every compile that comes through this file.
    options.HostFunctions = hostFunctions ? *hostFunctions : RegisteredHostFunctions();
    auto onDiagnostic = [&target](const scriptc::TScriptDiagnostic &d) { target.AddMessageRow(ScriptDiagnosticRow(d)); };
    scriptc::TScriptCompileResult result;
    if (text) {
        result = scriptc::TScriptCompiler(options, includePaths, onDiagnostic)
                     .Compile(sourceFile, *text); // rows name the file as it was given
    } else {
        scriptc::CompileFile(sourceFile, options, includePaths, onDiagnostic, &result);
    }
    // A compile that reports no errors yet yields no C text still gets an error row, so an empty
    // result never goes unexplained.
    if (result.Errors == 0 && result.CText.isEmpty())
        target.AddMessageRow(MessageRow{mkError, sourceFile, 0, Tr("Não foi possível compilar seu SCRIPT para execução")});
    if (script)
        *script = result.Errors == 0 ? result.Script : nullptr;
    return result.Errors == 0 ? result.CText : QByteArray();
}

} // namespace

MessageRow ScriptDiagnosticRow(const scriptc::TScriptDiagnostic &d)
{
    MessageRow row;
    row.kind = d.IsError() ? mkError : mkWarning;
    row.file = d.File;
    row.line = d.Line;
    // The leading space and bracket produce text such as " [Erro E0005] message", with the file
    // and line carried in their own fields.
    row.text = QLatin1Char(' ') + d.Bracket() + QLatin1Char(' ') + d.Text;
    return row;
}

QByteArray CompileScript(const QString &sourceFile, const QByteArray &sourceText, const QStringList &includePaths,
                         IMessageSink &sink, const std::optional<QStringList> &hostFunctions,
                         TCompiledScriptPtr *script)
{
    return CompileWith(sourceFile, &sourceText, includePaths, sink, hostFunctions, script);
}

QByteArray CompileScriptFile(const QString &sourceFile, const QStringList &includePaths, IMessageSink &sink,
                             const std::optional<QStringList> &hostFunctions, TCompiledScriptPtr *script)
{
    return CompileWith(sourceFile, nullptr, includePaths, sink, hostFunctions, script);
}

} // namespace vorn
