#pragma once
// CompileScript: compiles a build script for the script machine and routes
// the compiler's diagnostics into the message list of the build output.
// Each diagnostic becomes a row with the script's (or include file's) path
// and line; its text is " [Erro E0005] <message>" (or " [Aviso W0002] ...")
// and its kind mkError or mkWarning.
//
// Calls are checked against the host functions given, by default every host
// function registered at the time.

#include "core/messagesink.h"
#include "scriptc/scriptcompiler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

// Compiles `sourceText` as the script `sourceFile` (which names it in the
// messages and is where its #include files are looked for first). Returns
// the C text for THarbourVM::Load, empty when the script has errors. Rows go
// to `sink`. `script`, when given, receives the compiled script for
// THarbourVM::Load, the same the machine reads from the text (null when
// there are errors).
QByteArray CompileScript(const QString &sourceFile, const QByteArray &sourceText, const QStringList &includePaths,
                         IMessageSink &sink, const std::optional<QStringList> &hostFunctions = std::nullopt,
                         TCompiledScriptPtr *script = nullptr);
// The same, reading the script file.
QByteArray CompileScriptFile(const QString &sourceFile, const QStringList &includePaths, IMessageSink &sink,
                             const std::optional<QStringList> &hostFunctions = std::nullopt,
                             TCompiledScriptPtr *script = nullptr);

// The row CompileScript adds for one diagnostic.
MessageRow ScriptDiagnosticRow(const scriptc::TScriptDiagnostic &d);

} // namespace vorn
