#pragma once
// The code generator of the build-script compiler: it owns the symbol table
// and the p-code of every function, turns the parser's expression trees and
// calls into instructions, and, once the whole script is read, orders the
// symbols, fills in the symbol operands, checks the machine's limits and
// hands out the result (the functions and symbols the C writer writes, or
// the compiled script the machine runs).
//
// The parser decides the control flow of statements: it asks for labels and
// jumps on the current function's code (Code()) itself.

#include "scriptc/pcodefunction.h"
#include "scriptc/scriptexpression.h"
#include "scriptc/scriptreporter.h"
#include "script/compiledscript.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vorn::scriptc {

class TScriptCodeGenerator
{
public:
    struct TSymbol
    {
        QByteArray Name;
        bool Defined = false;
        bool Called = false;
        bool Memvar = false;
        int Order = 0; // first appearance
        int DefinedOrder = -1;
        int CallFile = 0;
        int CallLine = 0;
    };
    struct TFunction
    {
        TPCodeFunction Code;
        bool Static = false;
    };

    // `hostFunctions`: names of the program's host functions (see
    // TScriptCompileOptions); calls are checked against them when given.
    TScriptCodeGenerator(TScriptReporter &reporter, const std::optional<QStringList> &hostFunctions);

    // --- Symbols -------------------------------------------------------------------
    int Symbol(const QByteArray &name);
    int Memvar(const QByteArray &name);
    int Called(const QByteArray &name, const TToken &at);

    // --- Functions -----------------------------------------------------------------
    bool InFunction() const { return m_current != nullptr; }
    // The function being compiled (there is one whenever the parser generates).
    TPCodeFunction &Code();
    // FUNCTION / PROCEDURE `name`, declared at `at` with its name at `nameToken`.
    void BeginFunction(const QByteArray &name, bool isStatic, const TToken &at, const TToken &nameToken);
    // Statements before the first FUNCTION form a function named after the
    // main file, as in the language.
    void BeginImplicitFunction(const QString &mainFile, const TToken &at);
    // Ends the current function with ENDPROC (the parser closes its blocks first).
    void EndFunction();
    void Parameter(const QByteArray &name, int k, const TToken &at);
    // Marks the start of a statement on the line of `at`.
    void MarkLine(const TToken &at);
    void Quit(const TToken &at);

    // --- Expressions ---------------------------------------------------------------
    void Gen(const TExpr &e);
    void GenStatement(const TExpr &e);
    void GenCall(const TExpr &call, bool statement);
    void GenPushVar(const QByteArray &name);
    void GenPopVar(const QByteArray &name);

    // --- Result --------------------------------------------------------------------
    // Orders the symbols, fills in operands and reports what the machine's
    // limits refuse. After it Symbols() is in its final order.
    void Finish();
    const std::vector<TSymbol> &Symbols() const { return m_symbols; }
    const std::vector<std::unique_ptr<TFunction>> &Functions() const { return m_functions; }
    // The functions written, in order: a name defined twice only once.
    std::vector<const TFunction *> WrittenFunctions() const;
    // The script as the machine runs it, the same as the machine reads from
    // the C text whose size and first body offset are given.
    TCompiledScriptPtr Program(int32_t textLength, qsizetype bodiesStart) const;

private:
    TFunction &NewFunction(const QByteArray &name, const TToken &at);
    void GenStore(const TExpr &target, const TExpr *value, bool keep);
    void GenUpdate(const TExpr &e, bool keep);
    void GenNumber(const TExpr &e);
    void GenString(const QByteArray &s);

    TScriptReporter &m_reporter;
    bool m_checkCalls = false;
    QSet<QByteArray> m_hostNames;
    std::vector<TSymbol> m_symbols;
    QHash<QByteArray, int> m_symbolIndex;
    std::vector<std::unique_ptr<TFunction>> m_functions;
    TFunction *m_current = nullptr;
};

} // namespace vorn::scriptc
