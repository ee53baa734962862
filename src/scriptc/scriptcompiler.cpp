#include "scriptc/scriptcompiler.h"
#include "scriptc/pcodefunction.h"
#include "scriptc/scriptpreprocessor.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace vorn::scriptc {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

QString Latin(const QByteArray &b) { return QString::fromLatin1(b); }

// Thrown to abandon the statement being compiled after an error.
struct TStatementAbort
{
};

enum class EK {
    Nil, Logical, Number, String, Var, Ref, Call, IIf, Index, Array,
    Negate, Not, Binary, And, Or, Assign, OpAssign, IncDec, List
};

struct TExpr
{
    EK Kind = EK::Nil;
    int File = 0;
    int Line = 0;
    QByteArray Name; // Var, Ref, Call: upper case
    QByteArray Str;  // String
    bool Bool = false;
    bool IsInt = false;
    qint64 Int = 0;
    double Real = 0;
    int Decimals = 0;
    uint8_t Op = 0;       // Binary, OpAssign: the operator; IncDec: PLUS or MINUS
    bool Prefix = false;  // IncDec
    std::vector<std::unique_ptr<TExpr>> Kids;
    int Depth = 1;
};

using PExpr = std::unique_ptr<TExpr>;

bool IsLValue(const TExpr &e) { return e.Kind == EK::Var || e.Kind == EK::Index; }

// Whether evaluating the expression twice does the same as once.
bool IsPure(const TExpr &e)
{
    switch (e.Kind) {
    case EK::Call:
    case EK::Assign:
    case EK::OpAssign:
    case EK::IncDec:
    case EK::Ref:
        return false;
    default:
        for (const PExpr &k : e.Kids)
            if (!IsPure(*k))
                return false;
        return true;
    }
}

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

struct TBlock
{
    enum Kind { If, Case, While, For } Type = If;
    int File = 0;
    int Line = 0;
    int EndLabel = -1;
    int NextLabel = -1;  // IF / CASE: the next branch
    int LoopLabel = -1;  // loops: where LOOP goes
    bool SeenElse = false;
    bool SeenCase = false;
    int VarSymbol = -1;  // FOR
    QByteArray VarName;
    PExpr Step;          // FOR: evaluated by the test and by NEXT
};

struct TFunction
{
    TPCodeFunction Code;
    std::vector<TBlock> Blocks;
    bool Static = false;
};

const char *BlockOpening(TBlock::Kind k)
{
    switch (k) {
    case TBlock::If: return "IF";
    case TBlock::Case: return "DO CASE";
    case TBlock::While: return "DO WHILE";
    case TBlock::For: return "FOR";
    }
    return "";
}

const char *BlockClosing(TBlock::Kind k)
{
    switch (k) {
    case TBlock::If: return "ENDIF";
    case TBlock::Case: return "ENDCASE";
    case TBlock::While: return "ENDDO";
    case TBlock::For: return "NEXT";
    }
    return "";
}

class TCompilation
{
public:
    TCompilation(const TScriptCompileOptions &options, const QStringList &includePaths, const TDiagnosticHandler &handler)
        : m_options(options), m_handler(handler),
          m_pp(includePaths, [this](int code, int file, int line, const QString &text) { Report(code, file, line, text); })
    {
        if (m_options.HostFunctions)
            for (const QString &name : *m_options.HostFunctions)
                m_hostNames.insert(name.trimmed().toUpper().toLatin1());
    }

    TScriptCompileResult Run(const QString &sourceFile, const QByteArray &source);

private:
    // --- Diagnostics ---------------------------------------------------------------
    void Report(int code, int file, int line, const QString &text);
    [[noreturn]] void Fail(int code, const TToken &at, const QString &text);
    [[noreturn]] void Fail(int code, int file, int line, const QString &text);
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

    // --- Symbols -------------------------------------------------------------------
    int Symbol(const QByteArray &name);
    int Memvar(const QByteArray &name);
    int Called(const QByteArray &name, const TToken &at);

    // --- Statements ----------------------------------------------------------------
    void Statement();
    TFunction &Current();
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

    // --- Expressions ---------------------------------------------------------------
    PExpr Node(EK kind, const TToken &at);
    void AddKid(TExpr &parent, PExpr kid, const TToken &at);
    PExpr Expression();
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

    // --- Code ----------------------------------------------------------------------
    void Gen(const TExpr &e);
    void GenStatement(const TExpr &e);
    void GenCall(const TExpr &call, bool statement);
    void GenStore(const TExpr &target, const TExpr *value, bool keep);
    void GenUpdate(const TExpr &e, bool keep);
    void GenNumber(const TExpr &e);
    void GenString(const QByteArray &s);
    void GenPushVar(const QByteArray &name);
    void GenPopVar(const QByteArray &name);
    void GenParameter(const QByteArray &name, int k, const TToken &at);

    // --- Output --------------------------------------------------------------------
    void Finish();
    QByteArray Text(const QString &sourceFile);

    struct TDepthGuard
    {
        TCompilation &c;
        TDepthGuard(TCompilation &compilation, const TToken &at) : c(compilation)
        {
            if (++c.m_depth > TScriptCompiler::kMaxNesting) {
                --c.m_depth;
                c.Fail(E_NestingTooDeep, at,
                       Tr("Expressão aninhada demais (mais de %1 níveis)").arg(TScriptCompiler::kMaxNesting));
            }
        }
        ~TDepthGuard() { --c.m_depth; }
    };

    const TScriptCompileOptions &m_options;
    const TDiagnosticHandler &m_handler;
    TScriptPreprocessor m_pp;
    QSet<QByteArray> m_hostNames;
    QString m_mainFile;
    TScriptCompileResult m_result;
    bool m_stopped = false;

    TToken m_tok;
    std::deque<TToken> m_ahead;

    std::vector<TSymbol> m_symbols;
    QHash<QByteArray, int> m_symbolIndex;
    std::vector<std::unique_ptr<TFunction>> m_functions;
    TFunction *m_current = nullptr;
    int m_depth = 0;
};

// --- Diagnostics -------------------------------------------------------------------

void TCompilation::Report(int code, int file, int line, const QString &text)
{
    if (m_stopped)
        return;
    TScriptDiagnostic d;
    const QStringList &files = m_pp.Files();
    d.File = file >= 0 && file < files.size() ? files.at(file) : m_mainFile;
    d.Line = line;
    d.Code = code;
    d.Text = text;
    if (d.IsError())
        ++m_result.Errors;
    else
        ++m_result.Warnings;
    if (m_handler)
        m_handler(d);
    if (d.IsError() && m_result.Errors >= TScriptCompiler::kMaxErrors) {
        TScriptDiagnostic stop = d;
        stop.Code = E_TooManyErrors;
        stop.Text = Tr("Erros demais; compilação interrompida");
        ++m_result.Errors;
        if (m_handler)
            m_handler(stop);
        m_stopped = true;
    }
}

void TCompilation::Fail(int code, int file, int line, const QString &text)
{
    Report(code, file, line, text);
    throw TStatementAbort();
}

void TCompilation::Fail(int code, const TToken &at, const QString &text) { Fail(code, at.File, at.Line, text); }

void TCompilation::SyntaxError(const TToken &at)
{
    QString shown;
    switch (at.Kind) {
    case TTokKind::End:
    case TTokKind::Eol:
        shown = Tr("fim da linha");
        break;
    case TTokKind::String:
        shown = Tr("texto");
        break;
    case TTokKind::Logical:
        shown = at.Text == "T" ? QStringLiteral(".T.") : QStringLiteral(".F.");
        break;
    default:
        shown = QStringLiteral("'") + Latin(at.Text.left(40)) + QStringLiteral("'");
    }
    Fail(E_Syntax, at, Tr("Erro de sintaxe em %1").arg(shown));
}

// --- Tokens --------------------------------------------------------------------------

void TCompilation::Advance()
{
    if (!m_ahead.empty()) {
        m_tok = std::move(m_ahead.front());
        m_ahead.pop_front();
        return;
    }
    m_tok = m_pp.Next();
    if (m_stopped)
        m_tok = TToken{};
}

const TToken &TCompilation::Peek(size_t ahead)
{
    while (m_ahead.size() < ahead)
        m_ahead.push_back(m_pp.Next());
    return m_ahead[ahead - 1];
}

bool TCompilation::Kw(const TToken &t, const char *keyword, int minLength) const
{
    if (t.Kind != TTokKind::Ident)
        return false;
    const QByteArray word = t.Text.toUpper();
    const QByteArray full(keyword);
    if (word == full)
        return true;
    return word.size() >= minLength && full.startsWith(word);
}

bool TCompilation::LooksLikeAssignment(const TToken &next) const
{
    if (next.Kind != TTokKind::Op)
        return false;
    static const char *const ops[] = {":=", "=", "+=", "-=", "*=", "/=", "%=", "^=", "**=", "++", "--", "["};
    for (const char *op : ops)
        if (next.Text == op)
            return true;
    return false;
}

void TCompilation::Expect(const char *op)
{
    if (!m_tok.IsOp(op))
        SyntaxError(m_tok);
    Advance();
}

QByteArray TCompilation::ExpectIdent()
{
    if (m_tok.Kind != TTokKind::Ident)
        SyntaxError(m_tok);
    const QByteArray name = m_tok.Text.toUpper();
    Advance();
    return name;
}

void TCompilation::ExpectEndOfStatement()
{
    if (!m_tok.IsEnd())
        SyntaxError(m_tok);
}

void TCompilation::SkipStatement()
{
    while (!m_tok.IsEnd())
        Advance();
}

// --- Symbols -------------------------------------------------------------------------

int TCompilation::Symbol(const QByteArray &name)
{
    auto it = m_symbolIndex.constFind(name);
    if (it != m_symbolIndex.constEnd())
        return *it;
    TSymbol s;
    s.Name = name;
    s.Order = int(m_symbols.size());
    m_symbols.push_back(s);
    m_symbolIndex.insert(name, s.Order);
    return s.Order;
}

int TCompilation::Memvar(const QByteArray &name)
{
    const int i = Symbol(name);
    m_symbols[size_t(i)].Memvar = true;
    return i;
}

int TCompilation::Called(const QByteArray &name, const TToken &at)
{
    const int i = Symbol(name);
    TSymbol &s = m_symbols[size_t(i)];
    if (!s.Called) {
        s.Called = true;
        s.CallFile = at.File;
        s.CallLine = at.Line;
    }
    return i;
}

// --- Statements ----------------------------------------------------------------------

TFunction &TCompilation::Current()
{
    if (!m_current) {
        // Statements before the first FUNCTION form a function named after
        // the file, as in the language.
        QByteArray name = QFileInfo(m_mainFile).completeBaseName().toUpper().toLatin1();
        for (char &c : name)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                c = '_';
        if (name.isEmpty() || (name.front() >= '0' && name.front() <= '9'))
            name.prepend('_');
        TToken at = m_tok;
        const int sym = Symbol(name);
        TSymbol &s = m_symbols[size_t(sym)];
        if (s.Defined)
            Fail(E_DuplicateFunction, at, Tr("Função %1 definida mais de uma vez").arg(Latin(name)));
        s.Defined = true;
        s.DefinedOrder = int(m_functions.size());
        auto f = std::make_unique<TFunction>();
        f->Code.Name = name;
        f->Code.File = at.File;
        f->Code.Line = at.Line;
        m_current = f.get();
        m_functions.push_back(std::move(f));
    }
    return *m_current;
}

void TCompilation::CloseOpenBlocks()
{
    if (!m_current)
        return;
    for (auto it = m_current->Blocks.rbegin(); it != m_current->Blocks.rend(); ++it)
    {
        Report(E_UnclosedBlock, it->File, it->Line,
               Tr("%1 sem %2").arg(QLatin1String(BlockOpening(it->Type)), QLatin1String(BlockClosing(it->Type))));
        // Its pending jumps land at the end of the function.
        for (int label : {it->EndLabel, it->NextLabel, it->LoopLabel})
            if (label >= 0 && !m_current->Code.IsBound(label))
                m_current->Code.Bind(label, true);
    }
    m_current->Blocks.clear();
}

void TCompilation::EndFunction()
{
    if (!m_current)
        return;
    CloseOpenBlocks();
    m_current->Code.Emit(pcode::ENDPROC);
    m_current = nullptr;
}

void TCompilation::StartFunction(bool isStatic, const TToken &at)
{
    EndFunction();
    Advance(); // FUNCTION / PROCEDURE
    const TToken nameToken = m_tok;
    const QByteArray name = ExpectIdent();
    const int sym = Symbol(name);
    TSymbol &s = m_symbols[size_t(sym)];
    auto f = std::make_unique<TFunction>();
    f->Code.Name = name;
    f->Code.File = at.File;
    f->Code.Line = at.Line;
    f->Static = isStatic;
    if (s.Defined) {
        // Compiled all the same, so that its errors are found, but never written.
        Report(E_DuplicateFunction, nameToken.File, nameToken.Line,
               Tr("Função %1 definida mais de uma vez").arg(Latin(name)));
    } else {
        s.Defined = true;
        s.DefinedOrder = int(m_functions.size());
    }
    if (isStatic)
        Report(W_StaticFunction, at.File, at.Line,
               Tr("Função STATIC %1 compilada como função pública").arg(Latin(name)));
    if (m_hostNames.contains(name))
        Report(W_HiddenFunction, nameToken.File, nameToken.Line,
               Tr("A função %1 do script fica oculta pela função do programa de mesmo nome").arg(Latin(name)));
    m_current = f.get();
    m_functions.push_back(std::move(f));
    if (m_tok.IsOp("(")) {
        Advance();
        int k = 0;
        if (!m_tok.IsOp(")")) {
            for (;;) {
                const TToken p = m_tok;
                if (p.IsOp("..."))
                    Fail(E_Unsupported, p, Tr("Parâmetros variáveis (...) não são suportados em scripts de compilação"));
                GenParameter(ExpectIdent(), ++k, p);
                if (!m_tok.IsOp(","))
                    break;
                Advance();
            }
        }
        Expect(")");
    }
}

void TCompilation::GenParameter(const QByteArray &name, int k, const TToken &at)
{
    if (k > 255)
        Fail(E_TooManyParameters, at, Tr("Função %1: mais de 255 parâmetros").arg(Latin(Current().Code.Name)));
    Current().Code.EmitSymbol(pcode::PARAMETER, Memvar(name), 2, name, QByteArray(1, char(uint8_t(k))));
}

void TCompilation::MarkLine(const TToken &at)
{
    TPCodeFunction &code = Current().Code;
    code.SetSource(at.File, at.Line);
    if (!code.MarkLine(at.Line))
        Fail(E_LineTooLarge, at, Tr("Linha %1 além do limite de 65535 linhas").arg(at.Line));
}

TBlock &TCompilation::PushBlock(TBlock::Kind kind, const TToken &at)
{
    TFunction &f = Current();
    if (f.Blocks.size() >= size_t(TScriptCompiler::kMaxNesting))
        Fail(E_NestingTooDeep, at, Tr("Blocos aninhados demais (mais de %1 níveis)").arg(TScriptCompiler::kMaxNesting));
    TBlock b;
    b.Type = kind;
    b.File = at.File;
    b.Line = at.Line;
    b.EndLabel = f.Code.NewLabel();
    f.Blocks.push_back(std::move(b));
    return f.Blocks.back();
}

void TCompilation::Statement()
{
    const TToken at = m_tok;
    if (at.IsOp("?") || at.IsOp("??")) {
        Advance();
        Print(at, at.Text == "?" ? "QOUT" : "QQOUT");
        return;
    }
    const bool keywordPlace = at.Kind == TTokKind::Ident && !LooksLikeAssignment(Peek(1));
    if (m_current && !m_current->Blocks.empty() && m_current->Blocks.back().Type == TBlock::Case
        && !m_current->Blocks.back().SeenCase
        && !(keywordPlace && (Kw(at, "CASE") || Kw(at, "OTHERWISE") || Kw(at, "ENDCASE") || Kw(at, "END", 3))))
        Fail(E_Syntax, at, Tr("Só CASE ou OTHERWISE podem seguir DO CASE"));
    if (!keywordPlace) {
        ExpressionStatement(at);
        return;
    }
    const TToken &next = Peek(1);
    if (Kw(at, "FUNCTION") || Kw(at, "PROCEDURE")) {
        StartFunction(false, at);
    } else if (Kw(at, "STATIC") && (Kw(next, "FUNCTION") || Kw(next, "PROCEDURE"))) {
        Advance();
        StartFunction(true, at);
    } else if ((Kw(at, "INIT") || Kw(at, "EXIT")) && (Kw(next, "FUNCTION") || Kw(next, "PROCEDURE"))) {
        Fail(E_Unsupported, at, Tr("%1 PROCEDURE não é suportado em scripts de compilação").arg(Latin(at.Text.toUpper())));
    } else if (Kw(at, "RETURN")) {
        Return(at);
    } else if (Kw(at, "MEMVAR")) {
        Declaration(false, at);
    } else if (Kw(at, "PRIVATE") || Kw(at, "PUBLIC")) {
        Declaration(true, at);
    } else if (Kw(at, "PARAMETERS")) {
        Parameters(at);
    } else if (Kw(at, "IF")) {
        If(at);
    } else if (Kw(at, "ELSEIF", 5)) {
        ElseIf(at);
    } else if (Kw(at, "ELSE")) {
        Else(at);
    } else if (Kw(at, "ENDIF")) {
        EndBlock(at, TBlock::If);
    } else if (Kw(at, "ENDCASE")) {
        EndBlock(at, TBlock::Case);
    } else if (Kw(at, "ENDDO")) {
        EndBlock(at, TBlock::While);
    } else if (Kw(at, "ENDFOR", 6)) {
        EndBlock(at, TBlock::For);
    } else if (Kw(at, "END", 3)) {
        EndBlock(at, -1);
    } else if (Kw(at, "DO", 2)) {
        DoStatement(at);
    } else if (Kw(at, "WHILE")) {
        Advance();
        While(at);
    } else if (Kw(at, "CASE")) {
        Case(at);
    } else if (Kw(at, "OTHERWISE")) {
        Otherwise(at);
    } else if (Kw(at, "FOR", 3)) {
        if (Kw(next, "EACH"))
            Fail(E_Unsupported, at, Tr("FOR EACH não é suportado em scripts de compilação"));
        For(at);
    } else if (Kw(at, "NEXT")) {
        Advance();
        Next(at);
    } else if (Kw(at, "EXIT") || Kw(at, "LOOP")) {
        LoopControl(at, Kw(at, "EXIT"));
    } else if (Kw(at, "QUIT")) {
        Advance();
        MarkLine(at);
        TPCodeFunction &code = Current().Code;
        code.EmitSymbol(pcode::PUSHSYMNEAR, Called("__QUIT", at), 1, "__QUIT");
        code.Emit(pcode::PUSHNIL);
        code.Emit(pcode::DOSHORT, QByteArray(1, '\0'));
    } else if (Kw(at, "LOCAL") || Kw(at, "STATIC") || Kw(at, "FIELD") || Kw(at, "BEGIN") || Kw(at, "TRY", 3)
               || Kw(at, "SWITCH") || Kw(at, "CLASS") || Kw(at, "METHOD") || Kw(at, "EXTERNAL")
               || Kw(at, "REQUEST") || Kw(at, "ANNOUNCE") || Kw(at, "DECLARE") || Kw(at, "RECOVER")
               || Kw(at, "SEQUENCE") || Kw(at, "CATCH") || Kw(at, "FINALLY") || Kw(at, "ENDSWITCH")
               || Kw(at, "ENDCLASS") || Kw(at, "THREAD")) {
        Fail(E_Unsupported, at, Tr("%1 não é suportado em scripts de compilação").arg(Latin(at.Text.toUpper())));
    } else {
        ExpressionStatement(at);
    }
}

void TCompilation::Return(const TToken &at)
{
    Advance();
    MarkLine(at);
    if (m_tok.IsEnd()) {
        Current().Code.Emit(pcode::ENDPROC);
        return;
    }
    PExpr value = Expression();
    Gen(*value);
    Current().Code.Emit(pcode::RETVALUE);
    Current().Code.Emit(pcode::ENDPROC);
}

void TCompilation::Declaration(bool withValues, const TToken &at)
{
    Advance();
    bool marked = false;
    for (;;) {
        const TToken nameToken = m_tok;
        if (m_tok.IsOp("&"))
            Fail(E_Unsupported, m_tok, Tr("Macros (&) não são suportadas em scripts de compilação"));
        const QByteArray name = ExpectIdent();
        Memvar(name);
        if (m_tok.IsOp("["))
            Fail(E_Unsupported, m_tok, Tr("Declaração de array com dimensões não é suportada; use { }"));
        if (withValues && (m_tok.IsOp(":=") || m_tok.IsOp("="))) {
            Advance();
            PExpr value = Expression();
            if (!marked) {
                MarkLine(at);
                marked = true;
            }
            Current().Code.SetSource(nameToken.File, nameToken.Line);
            Gen(*value);
            GenPopVar(name);
        }
        if (!m_tok.IsOp(","))
            break;
        Advance();
    }
}

void TCompilation::Parameters(const TToken &at)
{
    Advance();
    int k = 0;
    for (;;) {
        const TToken p = m_tok;
        GenParameter(ExpectIdent(), ++k, p);
        if (!m_tok.IsOp(","))
            break;
        Advance();
    }
}

void TCompilation::If(const TToken &at)
{
    Advance();
    // The block opens before its condition is read, so that a faulty
    // condition does not make its ELSE and ENDIF errors too.
    const int next = Current().Code.NewLabel();
    PushBlock(TBlock::If, at).NextLabel = next;
    PExpr cond = Expression();
    MarkLine(at);
    Gen(*cond);
    Current().Code.JumpFalse(next);
}

void TCompilation::ElseIf(const TToken &at)
{
    TFunction &f = Current();
    if (f.Blocks.empty() || f.Blocks.back().Type != TBlock::If || f.Blocks.back().SeenElse)
        Fail(E_UnopenedBlock, at, Tr("ELSEIF sem IF correspondente"));
    Advance();
    PExpr cond = Expression();
    TBlock &b = f.Blocks.back();
    f.Code.Jump(b.EndLabel);
    f.Code.Bind(b.NextLabel, true);
    MarkLine(at);
    Gen(*cond);
    b.NextLabel = f.Code.NewLabel();
    f.Code.JumpFalse(b.NextLabel);
}

void TCompilation::Else(const TToken &at)
{
    TFunction &f = Current();
    if (f.Blocks.empty() || f.Blocks.back().Type != TBlock::If || f.Blocks.back().SeenElse)
        Fail(E_UnopenedBlock, at, Tr("ELSE sem IF correspondente"));
    Advance();
    TBlock &b = f.Blocks.back();
    f.Code.Jump(b.EndLabel);
    f.Code.Bind(b.NextLabel, true);
    b.NextLabel = -1;
    b.SeenElse = true;
}

void TCompilation::EndBlock(const TToken &at, int kind)
{
    TFunction *f = m_current;
    if (!f || f->Blocks.empty() || (kind >= 0 && f->Blocks.back().Type != kind)) {
        const char *opening = kind >= 0 ? BlockOpening(TBlock::Kind(kind)) : "IF, DO CASE, DO WHILE ou FOR";
        Fail(E_UnopenedBlock, at,
             Tr("%1 sem %2 correspondente").arg(Latin(at.Text.toUpper()), QLatin1String(opening)));
    }
    TBlock &b = f->Blocks.back();
    Advance();
    if (b.Type == TBlock::For) {
        Next(at);
        return;
    }
    if (b.Type == TBlock::While) {
        f->Code.Jump(b.LoopLabel);
    }
    if (b.NextLabel >= 0)
        f->Code.Bind(b.NextLabel, true);
    f->Code.Bind(b.EndLabel, true);
    f->Blocks.pop_back();
}

void TCompilation::DoStatement(const TToken &at)
{
    const TToken &next = Peek(1);
    if (Kw(next, "WHILE")) {
        Advance();
        Advance();
        While(at);
        return;
    }
    if (Kw(next, "CASE")) {
        Advance();
        Advance();
        ExpectEndOfStatement();
        TBlock &b = PushBlock(TBlock::Case, at);
        (void)b;
        return;
    }
    Advance();
    if (m_tok.IsOp("&"))
        Fail(E_Unsupported, m_tok, Tr("Macros (&) não são suportadas em scripts de compilação"));
    const TToken nameToken = m_tok;
    auto call = Node(EK::Call, nameToken);
    call->Name = ExpectIdent();
    if (Kw(m_tok, "WITH")) {
        Advance();
        for (PExpr &arg : ExpressionList())
            AddKid(*call, std::move(arg), nameToken);
    }
    MarkLine(at);
    GenCall(*call, true);
}

void TCompilation::While(const TToken &at)
{
    TFunction &f = Current();
    const int top = f.Code.NewLabel();
    PushBlock(TBlock::While, at).LoopLabel = top;
    PExpr cond = Expression();
    f.Code.Bind(top, true);
    MarkLine(at);
    Gen(*cond);
    f.Code.JumpFalse(f.Blocks.back().EndLabel);
}

void TCompilation::Case(const TToken &at)
{
    TFunction &f = Current();
    if (f.Blocks.empty() || f.Blocks.back().Type != TBlock::Case || f.Blocks.back().SeenElse)
        Fail(E_UnopenedBlock, at, Tr("CASE sem DO CASE correspondente"));
    Advance();
    PExpr cond = Expression();
    TBlock &b = f.Blocks.back();
    if (b.SeenCase) {
        f.Code.Jump(b.EndLabel);
        f.Code.Bind(b.NextLabel, true);
    }
    b.SeenCase = true;
    MarkLine(at);
    Gen(*cond);
    b.NextLabel = f.Code.NewLabel();
    f.Code.JumpFalse(b.NextLabel);
}

void TCompilation::Otherwise(const TToken &at)
{
    TFunction &f = Current();
    if (f.Blocks.empty() || f.Blocks.back().Type != TBlock::Case || f.Blocks.back().SeenElse)
        Fail(E_UnopenedBlock, at, Tr("OTHERWISE sem DO CASE correspondente"));
    Advance();
    TBlock &b = f.Blocks.back();
    if (b.SeenCase) {
        f.Code.Jump(b.EndLabel);
        f.Code.Bind(b.NextLabel, true);
        b.NextLabel = -1;
    }
    b.SeenElse = true;
    b.SeenCase = true;
}

void TCompilation::For(const TToken &at)
{
    Advance();
    PushBlock(TBlock::For, at).LoopLabel = Current().Code.NewLabel();
    const QByteArray var = ExpectIdent();
    Current().Blocks.back().VarName = var;
    if (!m_tok.IsOp(":=") && !m_tok.IsOp("="))
        SyntaxError(m_tok);
    Advance();
    PExpr start = Expression();
    if (!Kw(m_tok, "TO", 2))
        SyntaxError(m_tok);
    Advance();
    PExpr limit = Expression();
    PExpr step;
    if (Kw(m_tok, "STEP")) {
        Advance();
        step = Expression();
    }
    ExpectEndOfStatement();
    MarkLine(at);
    Gen(*start);
    GenPopVar(var);
    TFunction &f = Current();
    f.Blocks.back().Step = std::move(step);
    const int test = f.Code.NewLabel();
    f.Code.Bind(test, true);
    MarkLine(at);
    GenPushVar(var);
    Gen(*limit);
    TBlock &b = f.Blocks.back();
    if (b.Step)
        Gen(*b.Step);
    else
        f.Code.Emit(pcode::ONE);
    f.Code.Emit(pcode::FORTEST);
    f.Code.JumpFalse(b.EndLabel);
    // NEXT jumps back to the test: remember it in NextLabel.
    b.NextLabel = test;
}

void TCompilation::Next(const TToken &at)
{
    TFunction *f = m_current;
    if (!f || f->Blocks.empty() || f->Blocks.back().Type != TBlock::For)
        Fail(E_UnopenedBlock, at, Tr("%1 sem FOR correspondente").arg(Latin(at.Text.toUpper())));
    if (m_tok.Kind == TTokKind::Ident) {
        const QByteArray name = m_tok.Text.toUpper();
        if (!f->Blocks.back().VarName.isEmpty() && name != f->Blocks.back().VarName)
            Fail(E_Syntax, m_tok, Tr("NEXT %1 não corresponde ao FOR %2")
                                      .arg(Latin(name), Latin(f->Blocks.back().VarName)));
        Advance();
    }
    TBlock &b = f->Blocks.back();
    if (b.NextLabel < 0) {
        // Its FOR line had an error: there is no loop to close.
        f->Blocks.pop_back();
        return;
    }
    f->Code.Bind(b.LoopLabel, true);
    MarkLine(at);
    GenPushVar(b.VarName);
    if (b.Step)
        Gen(*b.Step);
    else
        f->Code.Emit(pcode::ONE);
    f->Code.Emit(pcode::PLUS);
    GenPopVar(b.VarName);
    f->Code.Jump(b.NextLabel);
    f->Code.Bind(b.EndLabel, true);
    f->Blocks.pop_back();
}

void TCompilation::LoopControl(const TToken &at, bool exit)
{
    Advance();
    TFunction *f = m_current;
    if (f)
        for (auto it = f->Blocks.rbegin(); it != f->Blocks.rend(); ++it)
            if (it->Type == TBlock::While || it->Type == TBlock::For) {
                f->Code.Jump(exit ? it->EndLabel : it->LoopLabel);
                return;
            }
    Fail(E_LoopControl, at, Tr("%1 fora de um laço").arg(exit ? QStringLiteral("EXIT") : QStringLiteral("LOOP")));
}

void TCompilation::Print(const TToken &at, const QByteArray &function)
{
    auto call = Node(EK::Call, at);
    call->Name = function;
    if (!m_tok.IsEnd())
        for (PExpr &arg : ExpressionList())
            AddKid(*call, std::move(arg), at);
    MarkLine(at);
    GenCall(*call, true);
}

void TCompilation::ExpressionStatement(const TToken &at)
{
    PExpr e = Expression();
    // "x = 1" first in a statement assigns.
    if (e->Kind == EK::Binary && e->Op == pcode::EQUAL && IsLValue(*e->Kids[0])) {
        auto assign = Node(EK::Assign, at);
        assign->Kids = std::move(e->Kids);
        e = std::move(assign);
    }
    MarkLine(at);
    GenStatement(*e);
}

// --- Expressions ---------------------------------------------------------------------

PExpr TCompilation::Node(EK kind, const TToken &at)
{
    auto e = std::make_unique<TExpr>();
    e->Kind = kind;
    e->File = at.File;
    e->Line = at.Line;
    return e;
}

void TCompilation::AddKid(TExpr &parent, PExpr kid, const TToken &at)
{
    parent.Depth = std::max(parent.Depth, kid->Depth + 1);
    parent.Kids.push_back(std::move(kid));
    if (parent.Depth > TScriptCompiler::kMaxExpressionDepth)
        Fail(E_NestingTooDeep, at,
             Tr("Expressão longa demais (mais de %1 operações encadeadas)").arg(TScriptCompiler::kMaxExpressionDepth));
}

PExpr TCompilation::Binary(uint8_t op, PExpr left, PExpr right, const TToken &at)
{
    auto e = Node(EK::Binary, at);
    e->Op = op;
    AddKid(*e, std::move(left), at);
    AddKid(*e, std::move(right), at);
    return e;
}

std::vector<PExpr> TCompilation::ExpressionList()
{
    std::vector<PExpr> list;
    for (;;) {
        if (m_tok.IsOp(",") || m_tok.IsEnd())
            list.push_back(Node(EK::Nil, m_tok)); // an omitted value
        else if (m_tok.IsOp("@"))
            list.push_back(Reference());
        else
            list.push_back(Expression());
        if (!m_tok.IsOp(","))
            break;
        Advance();
    }
    return list;
}

PExpr TCompilation::Expression() { return Assignment(); }

PExpr TCompilation::Assignment()
{
    const TToken at = m_tok;
    TDepthGuard guard(*this, at);
    PExpr left = Or();
    struct TAssignOp
    {
        const char *op;
        uint8_t code;
    };
    static const TAssignOp ops[] = {{":=", 0},           {"+=", pcode::PLUS},  {"-=", pcode::MINUS},
                            {"*=", pcode::MULT}, {"/=", pcode::DIVIDE}, {"%=", pcode::MODULUS},
                            {"^=", pcode::POWER}, {"**=", pcode::POWER}};
    for (const auto &o : ops) {
        if (!m_tok.IsOp(o.op))
            continue;
        const TToken opToken = m_tok;
        if (!IsLValue(*left))
            Fail(E_InvalidAssignment, opToken, Tr("Atribuição inválida: o lado esquerdo de %1 não é variável nem elemento")
                                                   .arg(QLatin1String(o.op)));
        Advance();
        PExpr right = Assignment();
        auto e = Node(o.code == 0 ? EK::Assign : EK::OpAssign, opToken);
        e->Op = o.code;
        AddKid(*e, std::move(left), opToken);
        AddKid(*e, std::move(right), opToken);
        return e;
    }
    return left;
}

PExpr TCompilation::Or()
{
    PExpr left = And();
    while (m_tok.IsOp(".OR.")) {
        const TToken at = m_tok;
        Advance();
        auto e = Node(EK::Or, at);
        AddKid(*e, std::move(left), at);
        AddKid(*e, And(), at);
        left = std::move(e);
    }
    return left;
}

PExpr TCompilation::And()
{
    PExpr left = Not();
    while (m_tok.IsOp(".AND.")) {
        const TToken at = m_tok;
        Advance();
        auto e = Node(EK::And, at);
        AddKid(*e, std::move(left), at);
        AddKid(*e, Not(), at);
        left = std::move(e);
    }
    return left;
}

PExpr TCompilation::Not()
{
    if (m_tok.IsOp(".NOT.") || m_tok.IsOp("!")) {
        const TToken at = m_tok;
        TDepthGuard guard(*this, at);
        Advance();
        auto e = Node(EK::Not, at);
        AddKid(*e, Not(), at);
        return e;
    }
    return Equality();
}

PExpr TCompilation::Equality()
{
    PExpr left = Relational();
    for (;;) {
        uint8_t op;
        if (m_tok.IsOp("="))
            op = pcode::EQUAL;
        else if (m_tok.IsOp("=="))
            op = pcode::EXACTLYEQUAL;
        else if (m_tok.IsOp("!=") || m_tok.IsOp("<>") || m_tok.IsOp("#"))
            op = pcode::NOTEQUAL;
        else
            return left;
        const TToken at = m_tok;
        Advance();
        left = Binary(op, std::move(left), Relational(), at);
    }
}

PExpr TCompilation::Relational()
{
    PExpr left = Additive();
    for (;;) {
        uint8_t op;
        if (m_tok.IsOp("<"))
            op = pcode::LESS;
        else if (m_tok.IsOp("<="))
            op = pcode::LESSEQUAL;
        else if (m_tok.IsOp(">"))
            op = pcode::GREATER;
        else if (m_tok.IsOp(">="))
            op = pcode::GREATEREQUAL;
        else if (m_tok.IsOp("$"))
            op = pcode::INSTRING;
        else
            return left;
        const TToken at = m_tok;
        Advance();
        left = Binary(op, std::move(left), Additive(), at);
    }
}

PExpr TCompilation::Additive()
{
    PExpr left = Multiplicative();
    while (m_tok.IsOp("+") || m_tok.IsOp("-")) {
        const TToken at = m_tok;
        Advance();
        left = Binary(at.Text == "+" ? pcode::PLUS : pcode::MINUS, std::move(left), Multiplicative(), at);
    }
    return left;
}

PExpr TCompilation::Multiplicative()
{
    PExpr left = Power();
    while (m_tok.IsOp("*") || m_tok.IsOp("/") || m_tok.IsOp("%")) {
        const TToken at = m_tok;
        Advance();
        const uint8_t op = at.Text == "*" ? pcode::MULT : at.Text == "/" ? pcode::DIVIDE : pcode::MODULUS;
        left = Binary(op, std::move(left), Power(), at);
    }
    return left;
}

PExpr TCompilation::Power()
{
    PExpr left = Unary();
    while (m_tok.IsOp("**") || m_tok.IsOp("^")) {
        const TToken at = m_tok;
        Advance();
        left = Binary(pcode::POWER, std::move(left), Unary(), at);
    }
    return left;
}

PExpr TCompilation::Unary()
{
    const TToken at = m_tok;
    if (at.IsOp("-") || at.IsOp("+")) {
        TDepthGuard guard(*this, at);
        Advance();
        PExpr operand = Unary();
        if (at.Text == "+")
            return operand;
        if (operand->Kind == EK::Number) {
            // A negative literal is one constant.
            if (operand->IsInt && operand->Int != std::numeric_limits<qint64>::min())
                operand->Int = -operand->Int;
            else {
                operand->Real = -(operand->IsInt ? double(operand->Int) : operand->Real);
                operand->IsInt = false;
            }
            return operand;
        }
        auto e = Node(EK::Negate, at);
        AddKid(*e, std::move(operand), at);
        return e;
    }
    if (at.IsOp("++") || at.IsOp("--")) {
        TDepthGuard guard(*this, at);
        Advance();
        PExpr target = Unary();
        if (!IsLValue(*target))
            Fail(E_InvalidAssignment, at, Tr("Atribuição inválida: %1 pede uma variável ou elemento").arg(Latin(at.Text)));
        auto e = Node(EK::IncDec, at);
        e->Op = at.Text == "++" ? pcode::PLUS : pcode::MINUS;
        e->Prefix = true;
        AddKid(*e, std::move(target), at);
        return e;
    }
    if (at.IsOp("@"))
        Fail(E_Syntax, at, Tr("Referência @ só é permitida como argumento de uma chamada"));
    return Postfix();
}

PExpr TCompilation::Postfix()
{
    PExpr e = Primary();
    for (;;) {
        const TToken at = m_tok;
        if (at.IsOp("[")) {
            Advance();
            for (;;) {
                auto index = Node(EK::Index, at);
                AddKid(*index, std::move(e), at);
                AddKid(*index, Expression(), at);
                e = std::move(index);
                if (!m_tok.IsOp(","))
                    break;
                Advance();
            }
            Expect("]");
        } else if (at.IsOp("++") || at.IsOp("--")) {
            if (!IsLValue(*e))
                return e;
            Advance();
            auto inc = Node(EK::IncDec, at);
            inc->Op = at.Text == "++" ? pcode::PLUS : pcode::MINUS;
            AddKid(*inc, std::move(e), at);
            e = std::move(inc);
        } else if (at.IsOp(":") || at.IsOp("::")) {
            Fail(E_Unsupported, at, Tr("Objetos e mensagens (:) não são suportados em scripts de compilação"));
        } else if (at.IsOp("->")) {
            Fail(E_Unsupported, at, Tr("Aliases e campos (->) não são suportados em scripts de compilação"));
        } else {
            return e;
        }
    }
}

PExpr TCompilation::Number(const TToken &t)
{
    auto e = Node(EK::Number, t);
    const QByteArray &s = t.Text;
    bool ok = false;
    if (s.startsWith("0x") || s.startsWith("0X")) {
        const qulonglong v = s.mid(2).toULongLong(&ok, 16);
        if (ok && v <= qulonglong(std::numeric_limits<qint64>::max())) {
            e->IsInt = true;
            e->Int = qint64(v);
        } else {
            ok = false;
        }
    } else if (s.contains('.')) {
        e->Real = s.toDouble(&ok);
        e->Decimals = int(s.size() - s.indexOf('.') - 1);
    } else {
        e->Int = s.toLongLong(&ok);
        e->IsInt = ok;
        if (!ok)
            e->Real = s.toDouble(&ok);
    }
    if (!ok || (!e->IsInt && !std::isfinite(e->Real)))
        Fail(E_InvalidNumber, t, Tr("Número inválido: %1").arg(Latin(s.left(40))));
    return e;
}

PExpr TCompilation::Reference()
{
    const TToken at = m_tok;
    Advance(); // "@"
    if (m_tok.Kind != TTokKind::Ident || Peek(1).IsOp("("))
        Fail(E_Unsupported, at, Tr("Só variáveis podem ser passadas com @"));
    auto ref = Node(EK::Ref, at);
    ref->Name = ExpectIdent();
    return ref;
}

void TCompilation::Arguments(TExpr &call, const char *close)
{
    const TToken open = m_tok;
    Advance(); // "("
    if (m_tok.IsOp(close)) {
        Advance();
        return;
    }
    for (;;) {
        const TToken at = m_tok;
        if (at.IsOp(",") || at.IsOp(close)) {
            AddKid(call, Node(EK::Nil, at), at); // an omitted argument
        } else if (at.IsOp("@")) {
            AddKid(call, Reference(), at);
        } else {
            AddKid(call, Expression(), at);
        }
        if (m_tok.IsOp(",")) {
            Advance();
            continue;
        }
        if (m_tok.IsOp(close)) {
            Advance();
            return;
        }
        SyntaxError(m_tok);
    }
    (void)open;
}

PExpr TCompilation::Primary()
{
    const TToken t = m_tok;
    switch (t.Kind) {
    case TTokKind::Number:
        Advance();
        return Number(t);
    case TTokKind::String: {
        Advance();
        auto e = Node(EK::String, t);
        e->Str = t.Text;
        return e;
    }
    case TTokKind::Logical: {
        Advance();
        auto e = Node(EK::Logical, t);
        e->Bool = t.Text == "T";
        return e;
    }
    case TTokKind::Ident: {
        const QByteArray name = t.Text.toUpper();
        Advance();
        if (m_tok.IsOp("(")) {
            TDepthGuard guard(*this, t);
            const bool inlineIf = name == "IIF" || name == "IF";
            auto call = Node(inlineIf ? EK::IIf : EK::Call, t);
            call->Name = name;
            Arguments(*call, ")");
            if (inlineIf && call->Kids.size() != 3)
                Fail(E_Syntax, t, Tr("%1() pede 3 argumentos").arg(Latin(name)));
            for (const PExpr &k : call->Kids)
                if (inlineIf && k->Kind == EK::Ref)
                    Fail(E_Syntax, t, Tr("Referência @ só é permitida como argumento de uma chamada"));
            return call;
        }
        if (name == "NIL")
            return Node(EK::Nil, t);
        if (m_tok.IsOp("->")) {
            if (name != "M" && name != "MEMVAR")
                Fail(E_Unsupported, m_tok, Tr("Aliases e campos (->) não são suportados em scripts de compilação"));
            Advance(); // M->name is the memory variable itself
            const TToken varToken = m_tok;
            auto e = Node(EK::Var, varToken);
            e->Name = ExpectIdent();
            return e;
        }
        auto e = Node(EK::Var, t);
        e->Name = name;
        return e;
    }
    case TTokKind::Op:
        if (t.IsOp("(")) {
            TDepthGuard guard(*this, t);
            Advance();
            auto list = Node(EK::List, t);
            for (;;) {
                AddKid(*list, Expression(), t);
                if (!m_tok.IsOp(","))
                    break;
                Advance();
            }
            Expect(")");
            if (list->Kids.size() == 1)
                return std::move(list->Kids.front());
            return list;
        }
        if (t.IsOp("{")) {
            const TToken &next = Peek(1);
            if (next.IsOp("|"))
                Fail(E_Unsupported, t, Tr("Blocos de código não são suportados em scripts de compilação"));
            if (next.IsOp("=>"))
                Fail(E_Unsupported, t, Tr("Hashes não são suportados em scripts de compilação"));
            TDepthGuard guard(*this, t);
            auto array = Node(EK::Array, t);
            Arguments(*array, "}");
            for (const PExpr &k : array->Kids)
                if (k->Kind == EK::Ref)
                    Fail(E_Syntax, t, Tr("Referência @ só é permitida como argumento de uma chamada"));
            if (array->Kids.size() > 0xFFFF)
                Fail(E_TooManyArguments, t, Tr("Array literal com elementos demais"));
            return array;
        }
        if (t.IsOp("&"))
            Fail(E_Unsupported, t, Tr("Macros (&) não são suportadas em scripts de compilação"));
        if (t.IsOp(":") || t.IsOp("::"))
            Fail(E_Unsupported, t, Tr("Objetos e mensagens (:) não são suportados em scripts de compilação"));
        SyntaxError(t);
    default:
        SyntaxError(t);
    }
}

// --- Code ----------------------------------------------------------------------------

void TCompilation::GenPushVar(const QByteArray &name)
{
    Current().Code.EmitSymbol(pcode::PUSHVARIABLE, Memvar(name), 2, name);
}

void TCompilation::GenPopVar(const QByteArray &name)
{
    Current().Code.EmitSymbol(pcode::POPVARIABLE, Memvar(name), 2, name);
}

void TCompilation::GenNumber(const TExpr &e)
{
    TPCodeFunction &code = Current().Code;
    if (e.IsInt) {
        const qint64 n = e.Int;
        if (n == 0) {
            code.Emit(pcode::ZERO);
            return;
        }
        if (n == 1) {
            code.Emit(pcode::ONE);
            return;
        }
        if (n >= -128 && n <= 127) {
            code.Emit(pcode::PUSHBYTE, QByteArray(1, char(uint8_t(int8_t(n)))));
            return;
        }
        if (n >= -32768 && n <= 32767) {
            const uint16_t v = uint16_t(int16_t(n));
            QByteArray operand;
            operand.append(char(v & 0xFF));
            operand.append(char(v >> 8));
            code.Emit(pcode::PUSHINT, operand);
            return;
        }
    }
    const double x = e.IsInt ? double(e.Int) : e.Real;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    QByteArray operand;
    for (int k = 0; k < 8; ++k)
        operand.append(char((bits >> (8 * k)) & 0xFF));
    int width = 1;
    for (double a = std::fabs(x); a >= 10 && width < 20; a /= 10)
        ++width;
    const int decimals = std::min(e.Decimals, 99);
    operand.append(char(uint8_t(decimals > 0 ? width + 1 + decimals : width)));
    operand.append(char(uint8_t(decimals)));
    code.Emit(pcode::PUSHDOUBLE, operand);
}

void TCompilation::GenString(const QByteArray &s)
{
    // PUSHSTRSHORT holds at most 254 bytes and the closing zero; longer
    // texts are pushed in pieces and joined.
    constexpr qsizetype piece = 254;
    TPCodeFunction &code = Current().Code;
    qsizetype at = 0;
    bool first = true;
    do {
        const QByteArray part = s.mid(at, piece);
        code.Emit(pcode::PUSHSTRSHORT, QByteArray(1, char(uint8_t(part.size() + 1))) + part + QByteArray(1, '\0'));
        if (!first)
            code.Emit(pcode::PLUS);
        first = false;
        at += piece;
        if (code.Size() > TPCodeFunction::kMaxCodeBytes)
            return; // reported with the function
    } while (at < s.size());
}

void TCompilation::GenCall(const TExpr &call, bool statement)
{
    TPCodeFunction &code = Current().Code;
    const TToken at = [&] {
        TToken t;
        t.File = call.File;
        t.Line = call.Line;
        return t;
    }();
    const int argc = int(call.Kids.size());
    if (!statement && argc > 255)
        Fail(E_TooManyArguments, at, Tr("Função %1: chamada de %2 com mais de 255 argumentos")
                                         .arg(Latin(code.Name), Latin(call.Name)));
    code.EmitSymbol(pcode::PUSHSYMNEAR, Called(call.Name, at), 1, call.Name);
    code.Emit(pcode::PUSHNIL);
    for (const PExpr &arg : call.Kids)
        Gen(*arg);
    if (!statement) {
        code.Emit(pcode::FUNCTIONSHORT, QByteArray(1, char(uint8_t(argc))));
    } else if (argc <= 255) {
        code.Emit(pcode::DOSHORT, QByteArray(1, char(uint8_t(argc))));
    } else {
        QByteArray operand;
        operand.append(char(argc & 0xFF));
        operand.append(char((argc >> 8) & 0xFF));
        code.Emit(pcode::DO, operand);
    }
}

void TCompilation::GenStore(const TExpr &target, const TExpr *value, bool keep)
{
    // The value is on the stack (value == nullptr) or generated here.
    TPCodeFunction &code = Current().Code;
    if (value)
        Gen(*value);
    if (keep)
        code.Emit(pcode::DUPLICATE);
    if (target.Kind == EK::Var) {
        GenPopVar(target.Name);
        return;
    }
    // Element: value, array, index -> ARRAYPOP.
    Gen(*target.Kids[0]);
    Gen(*target.Kids[1]);
    code.Emit(pcode::ARRAYPOP);
}

void TCompilation::GenUpdate(const TExpr &e, bool keep)
{
    // x op= v, ++x, x++: the target is read, changed and stored again.
    const TExpr &target = *e.Kids[0];
    TPCodeFunction &code = Current().Code;
    if (target.Kind == EK::Index && !(IsPure(*target.Kids[0]) && IsPure(*target.Kids[1]))) {
        TToken at;
        at.File = e.File;
        at.Line = e.Line;
        Fail(E_Unsupported, at,
             Tr("Elemento cujo array ou índice chama função ou atribui não pode ser alterado com %1; use uma variável")
                 .arg(e.Kind == EK::IncDec ? (e.Op == pcode::PLUS ? QStringLiteral("++") : QStringLiteral("--"))
                                           : QStringLiteral("op=")));
    }
    Gen(target);
    const bool post = e.Kind == EK::IncDec && !e.Prefix;
    if (keep && post)
        code.Emit(pcode::DUPLICATE); // the old value is the result
    if (e.Kind == EK::IncDec)
        code.Emit(pcode::ONE);
    else
        Gen(*e.Kids[1]);
    code.Emit(e.Op);
    if (target.Kind == EK::Var) {
        if (keep && !post)
            code.Emit(pcode::DUPLICATE);
        GenPopVar(target.Name);
        return;
    }
    if (keep && !post)
        code.Emit(pcode::DUPLICATE);
    Gen(*target.Kids[0]);
    Gen(*target.Kids[1]);
    code.Emit(pcode::ARRAYPOP);
}

void TCompilation::GenStatement(const TExpr &e)
{
    switch (e.Kind) {
    case EK::Assign:
        GenStore(*e.Kids[0], e.Kids[1].get(), false);
        return;
    case EK::OpAssign:
    case EK::IncDec:
        GenUpdate(e, false);
        return;
    case EK::Call:
        GenCall(e, true);
        return;
    default:
        Gen(e);
        Current().Code.Emit(pcode::POP);
    }
}

void TCompilation::Gen(const TExpr &e)
{
    TPCodeFunction &code = Current().Code;
    if (code.Size() > TPCodeFunction::kMaxCodeBytes)
        return; // already too large: reported once the function is complete
    switch (e.Kind) {
    case EK::Nil:
        code.Emit(pcode::PUSHNIL);
        return;
    case EK::Logical:
        code.Emit(e.Bool ? pcode::TRUE_ : pcode::FALSE_);
        return;
    case EK::Number:
        GenNumber(e);
        return;
    case EK::String:
        GenString(e.Str);
        return;
    case EK::Var:
        GenPushVar(e.Name);
        return;
    case EK::Ref:
        code.EmitSymbol(pcode::PUSHMEMVARREF, Memvar(e.Name), 2, e.Name);
        return;
    case EK::Call:
        GenCall(e, false);
        return;
    case EK::IIf: {
        const int otherwise = code.NewLabel();
        const int end = code.NewLabel();
        Gen(*e.Kids[0]);
        code.JumpFalse(otherwise);
        Gen(*e.Kids[1]);
        code.Jump(end);
        code.Bind(otherwise, false);
        Gen(*e.Kids[2]);
        code.Bind(end, false);
        return;
    }
    case EK::Index:
        Gen(*e.Kids[0]);
        Gen(*e.Kids[1]);
        code.Emit(pcode::ARRAYPUSH);
        return;
    case EK::Array: {
        for (const PExpr &k : e.Kids)
            Gen(*k);
        const int n = int(e.Kids.size());
        QByteArray operand;
        operand.append(char(n & 0xFF));
        operand.append(char((n >> 8) & 0xFF));
        code.Emit(pcode::ARRAYGEN, operand);
        return;
    }
    case EK::Negate:
        Gen(*e.Kids[0]);
        code.Emit(pcode::NEGATE);
        return;
    case EK::Not:
        Gen(*e.Kids[0]);
        code.Emit(pcode::NOT);
        return;
    case EK::Binary:
        Gen(*e.Kids[0]);
        Gen(*e.Kids[1]);
        code.Emit(e.Op);
        return;
    case EK::And:
    case EK::Or: {
        // Short-circuit, always giving a logical: .AND. stops at the first
        // false operand, .OR. at the first true one.
        const bool isAnd = e.Kind == EK::And;
        const int decided = code.NewLabel();
        const int end = code.NewLabel();
        for (const PExpr &k : e.Kids) {
            Gen(*k);
            if (!isAnd)
                code.Emit(pcode::NOT);
            code.JumpFalse(decided);
        }
        code.Emit(isAnd ? pcode::TRUE_ : pcode::FALSE_);
        code.Jump(end);
        code.Bind(decided, false);
        code.Emit(isAnd ? pcode::FALSE_ : pcode::TRUE_);
        code.Bind(end, false);
        return;
    }
    case EK::Assign:
        GenStore(*e.Kids[0], e.Kids[1].get(), true);
        return;
    case EK::OpAssign:
    case EK::IncDec:
        GenUpdate(e, true);
        return;
    case EK::List:
        for (size_t k = 0; k < e.Kids.size(); ++k) {
            Gen(*e.Kids[k]);
            if (k + 1 < e.Kids.size())
                code.Emit(pcode::POP);
        }
        return;
    }
}

// --- Driving and output ----------------------------------------------------------------

TScriptCompileResult TCompilation::Run(const QString &sourceFile, const QByteArray &source)
{
    m_mainFile = sourceFile;
    if (source.size() > TScriptPreprocessor::kMaxFileBytes) {
        Report(E_SourceTooLarge, 0, 0, Tr("Script grande demais"));
        m_pp.Open(sourceFile, QByteArray());
        return m_result;
    }
    m_pp.Open(sourceFile, source);
    Advance();
    while (m_tok.Kind != TTokKind::End && !m_stopped) {
        if (m_tok.Kind == TTokKind::Eol) {
            Advance();
            continue;
        }
        try {
            Statement();
            ExpectEndOfStatement();
        } catch (const TStatementAbort &) {
            SkipStatement();
        }
    }
    if (m_stopped)
        return m_result;
    EndFunction();
    Finish();
    if (m_result.Errors == 0)
        m_result.CText = Text(sourceFile);
    return m_result;
}

void TCompilation::Finish()
{
    // Symbol order: the script's functions, then the other called names,
    // then the variables, so that called names get the low numbers the
    // one-byte PUSHSYMNEAR operand can reach.
    std::vector<int> order;
    for (const auto &f : m_functions)
        order.push_back(m_symbolIndex.value(f->Code.Name));
    for (const TSymbol &s : m_symbols)
        if (!s.Defined && s.Called)
            order.push_back(s.Order);
    for (const TSymbol &s : m_symbols)
        if (!s.Defined && !s.Called)
            order.push_back(s.Order);
    // Duplicate definitions appear once.
    std::vector<int> finalIndex(m_symbols.size(), -1);
    std::vector<int> unique;
    for (int id : order)
        if (finalIndex[size_t(id)] < 0) {
            finalIndex[size_t(id)] = int(unique.size());
            unique.push_back(id);
        }
    m_symbols = [&] {
        std::vector<TSymbol> sorted;
        for (int id : unique)
            sorted.push_back(m_symbols[size_t(id)]);
        return sorted;
    }();
    if (m_symbols.size() > 0x10000) {
        Report(E_TooManySymbols, 0, 0, Tr("Símbolos demais no script (mais de 65536)"));
        return;
    }
    if (m_options.HostFunctions) {
        for (const TSymbol &s : m_symbols)
            if (s.Called && !s.Defined && s.Name != "__QUIT" && !m_hostNames.contains(s.Name))
                Report(W_UnknownFunction, s.CallFile, s.CallLine,
                       Tr("Chamada à função %1, que não é do script nem do programa").arg(Latin(s.Name)));
    }
    for (const auto &f : m_functions) {
        TPCodeFunction &code = f->Code;
        QSet<QByteArray> reported;
        for (TInstruction &i : code.Instructions()) {
            if (i.Symbol < 0)
                continue;
            const int index = finalIndex[size_t(i.Symbol)];
            if (i.Op == pcode::PUSHSYMNEAR) {
                if (index > 255) {
                    const QByteArray &name = m_symbols[size_t(index)].Name;
                    if (!reported.contains(name)) {
                        reported.insert(name);
                        Report(E_SymbolTooFar, i.File, i.Line,
                               Tr("Função %1: a função chamada %2 fica além dos primeiros 256 símbolos")
                                   .arg(Latin(code.Name), Latin(name)));
                    }
                    continue;
                }
                i.Operands[0] = char(uint8_t(index));
            } else {
                i.Operands[0] = char(index & 0xFF);
                i.Operands[1] = char((index >> 8) & 0xFF);
            }
        }
        if (code.Size() > TPCodeFunction::kMaxCodeBytes) {
            Report(E_CodeTooLarge, code.File, code.Line,
                   Tr("Função %1: o p-code passa de %2 bytes").arg(Latin(code.Name)).arg(TPCodeFunction::kMaxCodeBytes));
            continue;
        }
        // After an error a statement may have been left half compiled, with
        // jumps to nowhere: no text is written then, so they do not matter.
        const TInstruction *bad = nullptr;
        if (!code.ResolveJumps(&bad) && m_result.Errors == 0)
            Report(E_JumpTooFar, bad->File, bad->Line, Tr("Função %1: salto longo demais").arg(Latin(code.Name)));
    }
}

QByteArray TCompilation::Text(const QString &sourceFile)
{
    // Only identifier characters reach names and comments, so nothing in
    // them can end a comment or start a line the loader would misread.
    QByteArray base = QFileInfo(sourceFile).completeBaseName().toUpper().toLatin1();
    for (char &c : base)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            c = '_';
    QByteArray shownName = QFileInfo(sourceFile).fileName().toUtf8();
    for (char &c : shownName)
        if (uint8_t(c) < 32 || c == '*' || c == '"')
            c = '_';
    const QByteArray init = "hb_vm_SymbolInit_" + base;

    QByteArray t;
    t += "/*\n * Build script compiled by Vorn Studio\n * Generated C source from \"" + shownName + "\"\n */\n\n";
    t += "#include \"hbvmpub.h\"\n#include \"hbinit.h\"\n\n\n";
    std::vector<const TFunction *> written;
    QSet<QByteArray> names;
    for (const auto &f : m_functions)
        if (!names.contains(f->Code.Name)) {
            names.insert(f->Code.Name);
            written.push_back(f.get());
            t += "HB_FUNC( " + f->Code.Name + " );\n";
        }
    for (const TSymbol &s : m_symbols)
        if (s.Called && !s.Defined)
            t += "HB_FUNC_EXTERN( " + s.Name + " );\n";
    t += "\n\nHB_INIT_SYMBOLS_BEGIN( " + init + " )\n";
    bool first = true;
    for (size_t k = 0; k < m_symbols.size(); ++k) {
        const TSymbol &s = m_symbols[k];
        QByteArray flags = "HB_FS_PUBLIC";
        if (s.Defined && first) {
            flags += " | HB_FS_FIRST";
            first = false;
        }
        if (s.Defined)
            flags += " | HB_FS_LOCAL";
        if (s.Memvar)
            flags += " | HB_FS_MEMVAR";
        const QByteArray value = (s.Defined || s.Called) ? "{HB_FUNCNAME( " + s.Name + " )}" : QByteArray("{NULL}");
        t += "{ \"" + s.Name + "\", {" + flags + "}, " + value + ", NULL }";
        t += k + 1 < m_symbols.size() ? ",\n" : "\n";
    }
    t += "HB_INIT_SYMBOLS_END( " + init + " )\n\n";
    t += "#if defined( HB_PRAGMA_STARTUP )\n   #pragma startup " + init + "\n";
    t += "#elif defined( HB_DATASEG_STARTUP )\n   #define HB_DATASEG_BODY    HB_DATASEG_FUNC( " + init + " )\n";
    t += "   #include \"hbiniseg.h\"\n#endif\n\n";

    for (const TFunction *f : written) {
        t += "HB_FUNC( " + f->Code.Name + " )\n{\n   static const HB_BYTE pcode[] =\n   {\n";
        const auto &code = f->Code.Instructions();
        for (size_t k = 0; k < code.size(); ++k) {
            const TInstruction &i = code[k];
            QByteArray line = "\t" + pcode::OpcodeName(i.Op);
            const bool last = k + 1 == code.size();
            for (qsizetype b = 0; b < i.Operands.size(); ++b)
                line += ", " + QByteArray::number(uint8_t(i.Operands.at(b)));
            if (!last)
                line += ",";
            if (!i.Comment.isEmpty())
                line += "\t/* " + i.Comment + " */";
            t += line + "\n";
        }
        t += "   };\n\n   hb_vmExecute( pcode, symbols );\n}\n\n";
    }
    return t;
}

} // namespace

QString TScriptDiagnostic::CodeText() const
{
    return IsError() ? QStringLiteral("E%1").arg(Code, 4, 10, QLatin1Char('0'))
                     : QStringLiteral("W%1").arg(Code - 1000, 4, 10, QLatin1Char('0'));
}

QString TScriptDiagnostic::Bracket() const
{
    return (IsError() ? QStringLiteral("[Erro ") : QStringLiteral("[Aviso ")) + CodeText() + QLatin1Char(']');
}

QString TScriptDiagnostic::Formatted() const
{
    return File + QLatin1Char('(') + QString::number(Line) + QStringLiteral(") ") + Bracket() + QLatin1Char(' ') + Text;
}

TScriptCompiler::TScriptCompiler(TScriptCompileOptions options, QStringList includePaths, TDiagnosticHandler onDiagnostic)
    : m_options(std::move(options)), m_includePaths(std::move(includePaths)), m_onDiagnostic(std::move(onDiagnostic))
{
}

TScriptCompileResult TScriptCompiler::Compile(const QString &sourceFile, const QByteArray &source)
{
    TCompilation compilation(m_options, m_includePaths, m_onDiagnostic);
    return compilation.Run(sourceFile, source);
}

QByteArray CompileFile(const QString &sourceFile, const TScriptCompileOptions &options, const QStringList &includePaths,
                       const TDiagnosticHandler &onDiagnostic, TScriptCompileResult *result)
{
    TScriptCompileResult r;
    QFile file(sourceFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TScriptPreprocessor::kMaxFileBytes) {
        TScriptDiagnostic d;
        d.File = sourceFile;
        d.Code = file.isOpen() ? E_SourceTooLarge : E_SourceUnreadable;
        d.Text = file.isOpen() ? Tr("Script grande demais")
                               : Tr("Não foi possível ler o arquivo: %1").arg(file.errorString());
        r.Errors = 1;
        if (onDiagnostic)
            onDiagnostic(d);
    } else {
        const QByteArray source = file.readAll();
        r = TScriptCompiler(options, includePaths, onDiagnostic).Compile(QFileInfo(sourceFile).absoluteFilePath(), source);
    }
    if (result)
        *result = r;
    return r.CText;
}

} // namespace vorn::scriptc
