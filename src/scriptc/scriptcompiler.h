#pragma once
// The build-script compiler: turns a build script (the Harbour subset build
// scripts are written in) into the C text the script machine loads: function
// declarations, the symbol table and one p-code initialiser list per function.
// It compiles in memory: it writes no file and needs no temporary copy.
//
// The subset: memory variables only (MEMVAR, PRIVATE, PUBLIC, PARAMETERS and
// formal parameters); FUNCTION / PROCEDURE, RETURN, assignments, calls, DO,
// IF, DO CASE, DO WHILE / WHILE, FOR ... NEXT, EXIT, LOOP, ? and ??, QUIT;
// expressions with the language's operators, IIF, arrays and indexing.
// Everything else (locals, statics, code blocks, macros, objects, aliases,
// sequences, FOR EACH, SWITCH, hashes, classes) is a compile error.

#include "scriptc/scriptdiagnostic.h"
#include "script/compiledscript.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn::scriptc {

struct TScriptCompileOptions
{
    // Names of the host functions the program provides (letter case
    // ignored). When given, calls of names that are neither host functions
    // nor script functions are warned about, and so are script functions a
    // host function hides.
    std::optional<QStringList> HostFunctions;
};

struct TScriptCompileResult
{
    QByteArray CText; // empty when there were errors
    // The same script as the machine runs it, without reading CText again;
    // null when there were errors.
    TCompiledScriptPtr Script;
    int Errors = 0;
    int Warnings = 0;
    bool Ok() const { return Errors == 0 && !CText.isEmpty(); }
};

class TScriptCompiler
{
public:
    // Nesting of expressions and of statement blocks deeper than this is an
    // error (the compiler never recurses without bound).
    static constexpr int kMaxNesting = 100;
    // Operators chained in one expression (a + b + c ...) deeper than this
    // are an error.
    static constexpr int kMaxExpressionDepth = 1000;
    // Compilation stops after this many errors.
    static constexpr int kMaxErrors = 50;

    TScriptCompiler(TScriptCompileOptions options, QStringList includePaths, TDiagnosticHandler onDiagnostic);

    // `sourceFile` names the script in diagnostics and is where its
    // #include files are looked for first.
    TScriptCompileResult Compile(const QString &sourceFile, const QByteArray &source);

private:
    TScriptCompileOptions m_options;
    QStringList m_includePaths;
    TDiagnosticHandler m_onDiagnostic;
};

// Reads and compiles a script file; the C text, empty on failure. Every
// diagnostic reaches `onDiagnostic` (which may be empty).
QByteArray CompileFile(const QString &sourceFile, const TScriptCompileOptions &options,
                       const QStringList &includePaths, const TDiagnosticHandler &onDiagnostic,
                       TScriptCompileResult *result = nullptr);

} // namespace vorn::scriptc
