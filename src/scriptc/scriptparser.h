#pragma once
// The parser of the build-script compiler: reads the preprocessor's tokens
// statement by statement, checks the syntax, keeps the open blocks (IF, DO
// CASE, loops) of the function being read and builds an expression tree for
// each expression, which the code generator turns into p-code. The control
// flow of a block (its labels and jumps) is placed here, on the generator's
// current function. After an error the rest of the statement is skipped.

#include "scriptc/scriptcodegenerator.h"
#include "scriptc/scriptexpression.h"
#include "scriptc/scriptpreprocessor.h"
#include "scriptc/scriptreporter.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

namespace vorn::scriptc {

class TScriptParser
{
public:
    TScriptParser(TScriptReporter &reporter, TScriptPreprocessor &preprocessor, TScriptCodeGenerator &generator)
        : m_reporter(reporter), m_pp(preprocessor), m_gen(generator)
    {
    }

    // Reads the whole script; its functions end up in the generator.
    void Run(const QString &sourceFile, const QByteArray &source);

private:
    struct TBlock
    {
        // Switch, Sequence and ForEach are refused; they are kept open only
        // so that their branches and their end raise no errors of their own.
        enum Kind { If, Case, While, For, Switch, Sequence, ForEach } Type = If;
        int File = 0;
        int Line = 0;
        int EndLabel = -1;
        int NextLabel = -1;  // IF / CASE: the next branch
        int LoopLabel = -1;  // loops: where LOOP goes
        bool SeenElse = false;
        bool SeenCase = false;
        QByteArray VarName;  // FOR
        PExpr Step;          // FOR: evaluated by the test and by NEXT
    };

    static const char *BlockOpening(TBlock::Kind k);
    static const char *BlockClosing(TBlock::Kind k);

    [[noreturn]] void SyntaxError(const TToken &at);

    // --- Tokens --------------------------------------------------------------------
    void Advance();
    const TToken &Peek(size_t ahead);
    bool Kw(const TToken &t, const char *keyword, int minLength = 4) const;
    bool LooksLikeAssignment(const TToken &next) const;
    void Expect(const char *op);
    QByteArray ExpectIdent();
    void ExpectEndOfStatement();
    void SkipStatement();

    // --- Statements ----------------------------------------------------------------
    // The current function's code; statements before the first FUNCTION
    // open the function named after the file.
    TPCodeFunction &Code();
    void Statement();
    void StartFunction(bool isStatic, const TToken &at);
    void EndFunction();
    void CloseOpenBlocks();
    void MarkLine(const TToken &at);
    void Return(const TToken &at);
    void Declaration(bool withValues, const TToken &at);
    void Parameters(const TToken &at);
    void If(const TToken &at);
    void ElseIf(const TToken &at);
    void Else(const TToken &at);
    void EndBlock(const TToken &at, int kind);
    void DoStatement(const TToken &at);
    void While(const TToken &at);
    void Case(const TToken &at);
    void Otherwise(const TToken &at);
    void For(const TToken &at);
    void Next(const TToken &at);
    void LoopControl(const TToken &at, bool exit);
    void Print(const TToken &at, const QByteArray &function);
    void ExpressionStatement(const TToken &at);
    TBlock &PushBlock(TBlock::Kind kind, const TToken &at);
    // Opens a refused block and reports it, once.
    [[noreturn]] void RefusedBlock(TBlock::Kind kind, const TToken &at);
    // A branch or the end of the refused block open last: skipped (the end
    // closes it). Whether `at` was one.
    bool InsideRefusedBlock(const TToken &at);

    // --- Expressions ---------------------------------------------------------------
    PExpr Node(EK kind, const TToken &at);
    void AddKid(TExpr &parent, PExpr kid, const TToken &at);
    PExpr Expression() { return Assignment(); }
    PExpr Assignment();
    PExpr Or();
    PExpr And();
    PExpr Not();
    PExpr Equality();
    PExpr Relational();
    PExpr Additive();
    PExpr Multiplicative();
    PExpr Power();
    PExpr Unary();
    PExpr Postfix();
    PExpr Primary();
    PExpr Number(const TToken &t);
    PExpr Binary(uint8_t op, PExpr left, PExpr right, const TToken &at);
    void Arguments(TExpr &call, const char *close);
    PExpr Reference();
    std::vector<PExpr> ExpressionList();

    struct TDepthGuard
    {
        TScriptParser &p;
        TDepthGuard(TScriptParser &parser, const TToken &at);
        ~TDepthGuard() { --p.m_depth; }
    };

    TScriptReporter &m_reporter;
    TScriptPreprocessor &m_pp;
    TScriptCodeGenerator &m_gen;
    QString m_mainFile;
    TToken m_tok;
    std::deque<TToken> m_ahead;
    std::vector<TBlock> m_blocks; // of the current function
    int m_depth = 0;
};

} // namespace vorn::scriptc
