/*
 * A recursive-descent parser that emits code as it goes. Run pulls tokens from m_pp, and Statement
 * dispatches on the first word of each statement. The expression methods build TExpr trees from
 * the lowest precedence (Assignment) down to Primary, and m_gen turns them into p-code in the
 * current TPCodeFunction. Statements before any FUNCTION compile into an implicit function of the
 * main file. Open control structures wait on m_blocks with their labels until a branch or block
 * end binds them. Run catches TStatementAbort around each statement and skips to that statement's
 * end, so the next statement still compiles.
 */
#include "scriptc/scriptparser.h"
#include "scriptc/scriptcompiler.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace vorn::scriptc {

namespace {

// Same translation context as the lexer, so all compiler messages share one table.
QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

QString Latin(const QByteArray &b) { return QString::fromLatin1(b); }

} // namespace

// Gives the opening and closing words used in "X sem Y" messages; the final empty string is
// reached only by a value outside the enum.
const char *TScriptParser::BlockOpening(TBlock::Kind k)
{
    switch (k) {
    case TBlock::If: return "IF";
    case TBlock::Case: return "DO CASE";
    case TBlock::While: return "DO WHILE";
    case TBlock::For: return "FOR";
    case TBlock::Switch: return "SWITCH";
    case TBlock::Sequence: return "BEGIN SEQUENCE";
    case TBlock::ForEach: return "FOR EACH";
    }
    return "";
}

const char *TScriptParser::BlockClosing(TBlock::Kind k)
{
    switch (k) {
    case TBlock::If: return "ENDIF";
    case TBlock::Case: return "ENDCASE";
    case TBlock::While: return "ENDDO";
    case TBlock::For: return "NEXT";
    case TBlock::Switch: return "ENDSWITCH";
    case TBlock::Sequence: return "END";
    case TBlock::ForEach: return "NEXT";
    }
    return "";
}

// Counts the recursion depth of nested assignments, unary operators, calls, parentheses and array
// literals. Past kMaxNesting it undoes its own increment before reporting, so the count stays
// balanced.
TScriptParser::TDepthGuard::TDepthGuard(TScriptParser &parser, const TToken &at) : p(parser)
{
    if (++p.m_depth > TScriptCompiler::kMaxNesting) {
        --p.m_depth;
        p.m_reporter.Fail(E_NestingTooDeep, at,
                          Tr("Expressão aninhada demais (mais de %1 níveis)").arg(TScriptCompiler::kMaxNesting));
    }
}

// Names the offending token in the message: a line end, a text, a logical literal, or else at most
// the first 40 bytes of the token in quotes, so a long token cannot flood the message.
void TScriptParser::SyntaxError(const TToken &at)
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
    m_reporter.Fail(E_Syntax, at, Tr("Erro de sintaxe em %1").arg(shown));
}

// Tokens already fetched by Peek are used first, so lookahead keeps the token order. Once the
// reporter has stopped, a default token (kind End) replaces what m_pp gave, so every loop that
// waits for End finishes.
void TScriptParser::Advance()
{
    if (!m_ahead.empty()) {
        m_tok = std::move(m_ahead.front());
        m_ahead.pop_front();
        return;
    }
    m_tok = m_pp.Next();
    if (m_reporter.Stopped())
        m_tok = TToken{};
}

// The count is 1-based: Peek(1) is the token just after m_tok. It reads straight from m_pp and
// leaves m_tok as it is.
const TToken &TScriptParser::Peek(size_t ahead)
{
    while (m_ahead.size() < ahead)
        m_ahead.push_back(m_pp.Next());
    return m_ahead[ahead - 1];
}

// Case-free. An abbreviation matches when it has at least minLength letters and starts the
// keyword: Kw(t, "ELSEIF", 5) accepts "ELSEI" but not "ELSE", which has only 4 letters, so ELSE is
// never taken for ELSEIF.
bool TScriptParser::Kw(const TToken &t, const char *keyword, int minLength) const
{
    if (t.Kind != TTokKind::Ident)
        return false;
    const QByteArray word = t.Text.toUpper();
    const QByteArray full(keyword);
    if (word == full)
        return true;
    return word.size() >= minLength && full.startsWith(word);
}

// A first word followed by one of these operators is a variable, not a keyword: "next := 1",
// "case[2] := 0" and "if++" are all expression statements.
bool TScriptParser::LooksLikeAssignment(const TToken &next) const
{
    if (next.Kind != TTokKind::Op)
        return false;
    static const char *const ops[] = {":=", "=", "+=", "-=", "*=", "/=", "%=", "^=", "**=", "++", "--", "["};
    for (const char *op : ops)
        if (next.Text == op)
            return true;
    return false;
}

void TScriptParser::Expect(const char *op)
{
    if (!m_tok.IsOp(op))
        SyntaxError(m_tok);
    Advance();
}

// Returns the name upper-cased, so "myVar" and "MYVAR" are the same name everywhere after this.
QByteArray TScriptParser::ExpectIdent()
{
    if (m_tok.Kind != TTokKind::Ident)
        SyntaxError(m_tok);
    const QByteArray name = m_tok.Text.toUpper();
    Advance();
    return name;
}

// Checks without consuming: the Eol stays current, and Run's loop steps past it.
void TScriptParser::ExpectEndOfStatement()
{
    if (!m_tok.IsEnd())
        SyntaxError(m_tok);
}

// Stops on the Eol or End and leaves it current.
void TScriptParser::SkipStatement()
{
    while (!m_tok.IsEnd())
        Advance();
}

// The first statement that needs code outside any function opens the main file's implicit
// function, placed at the current token.
TPCodeFunction &TScriptParser::Code()
{
    if (!m_gen.InFunction())
        m_gen.BeginImplicitFunction(m_mainFile, m_tok);
    return m_gen.Code();
}

// Calls Code() first so that a line is never recorded with no function open.
void TScriptParser::MarkLine(const TToken &at)
{
    Code();
    m_gen.MarkLine(at);
}

// Uses Report, not Fail, so every open block is listed, innermost first. Each of its labels still
// unbound is bound at the current position, the end of the function. For example, an IF without
// ENDIF sends its false jump and its end jump there.
void TScriptParser::CloseOpenBlocks()
{
    if (!m_gen.InFunction())
        return;
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
        m_reporter.Report(E_UnclosedBlock, it->File, it->Line,
                          Tr("%1 sem %2").arg(QLatin1String(BlockOpening(it->Type)), QLatin1String(BlockClosing(it->Type))));
        // Its pending jumps land at the end of the function.
        for (int label : {it->EndLabel, it->NextLabel, it->LoopLabel})
            if (label >= 0 && !m_gen.Code().IsBound(label))
                m_gen.Code().Bind(label, true);
    }
    m_blocks.clear();
}

// Called before every new FUNCTION and once at the end of Run, so blocks never stay open from one
// function into the next.
void TScriptParser::EndFunction()
{
    CloseOpenBlocks();
    m_gen.EndFunction();
}

// `at` is the FUNCTION, PROCEDURE or STATIC token. For STATIC, the caller has already advanced
// past STATIC, so the Advance here always skips FUNCTION or PROCEDURE. The parameter list is
// optional ("FUNCTION Main" has none), and parameters are numbered from 1 in order.
void TScriptParser::StartFunction(bool isStatic, const TToken &at)
{
    EndFunction();
    Advance(); // FUNCTION / PROCEDURE
    const TToken nameToken = m_tok;
    const QByteArray name = ExpectIdent();
    m_gen.BeginFunction(name, isStatic, at, nameToken);
    if (m_tok.IsOp("(")) {
        Advance();
        int k = 0;
        if (!m_tok.IsOp(")")) {
            for (;;) {
                const TToken p = m_tok;
                if (p.IsOp("..."))
                    m_reporter.Fail(E_Unsupported, p, Tr("Parâmetros variáveis (...) não são suportados em scripts de compilação"));
                const QByteArray param = ExpectIdent();
                m_gen.Parameter(param, ++k, p);
                if (!m_tok.IsOp(","))
                    break;
                Advance();
            }
        }
        Expect(")");
    }
}

// Checks the depth before pushing, and always gives the block a fresh EndLabel; the caller sets
// NextLabel or LoopLabel where the block needs one.
TScriptParser::TBlock &TScriptParser::PushBlock(TBlock::Kind kind, const TToken &at)
{
    TPCodeFunction &code = Code();
    if (m_blocks.size() >= size_t(TScriptCompiler::kMaxNesting))
        m_reporter.Fail(E_NestingTooDeep, at, Tr("Blocos aninhados demais (mais de %1 níveis)").arg(TScriptCompiler::kMaxNesting));
    TBlock b;
    b.Type = kind;
    b.File = at.File;
    b.Line = at.Line;
    b.EndLabel = code.NewLabel();
    m_blocks.push_back(std::move(b));
    return m_blocks.back();
}

void TScriptParser::Statement()
{
    const TToken at = m_tok;
    if (at.IsOp("?") || at.IsOp("??")) {
        Advance();
        Print(at, at.Text == "?" ? "QOUT" : "QQOUT");
        return;
    }
    // An identifier is a keyword only when the next token does not make it an assignment target.
    const bool keywordPlace = at.Kind == TTokKind::Ident && !LooksLikeAssignment(Peek(1));
    // Between DO CASE and its first CASE or OTHERWISE, only those words, ENDCASE or END may come.
    if (!m_blocks.empty() && m_blocks.back().Type == TBlock::Case
        && !m_blocks.back().SeenCase
        && !(keywordPlace && (Kw(at, "CASE") || Kw(at, "OTHERWISE") || Kw(at, "ENDCASE") || Kw(at, "END", 3))))
        m_reporter.Fail(E_Syntax, at, Tr("Só CASE ou OTHERWISE podem seguir DO CASE"));
    if (!keywordPlace) {
        ExpressionStatement(at);
        return;
    }
    // Checked before the keyword dispatch, so the branches and end of an unsupported block are
    // skipped rather than reported again as E0007.
    if (InsideRefusedBlock(at))
        return;
    const TToken &next = Peek(1);
    // Order matters below. STATIC FUNCTION and INIT/EXIT PROCEDURE are tested before the general
    // STATIC refusal and before EXIT as loop control. BEGIN SEQUENCE, TRY and SWITCH are tested
    // before the general refusal list.
    if (Kw(at, "FUNCTION") || Kw(at, "PROCEDURE")) {
        StartFunction(false, at);
    } else if (Kw(at, "STATIC") && (Kw(next, "FUNCTION") || Kw(next, "PROCEDURE"))) {
        Advance();
        StartFunction(true, at);
    } else if ((Kw(at, "INIT") || Kw(at, "EXIT")) && (Kw(next, "FUNCTION") || Kw(next, "PROCEDURE"))) {
        m_reporter.Fail(E_Unsupported, at, Tr("%1 PROCEDURE não é suportado em scripts de compilação").arg(Latin(at.Text.toUpper())));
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
            RefusedBlock(TBlock::ForEach, at);
        For(at);
    } else if (Kw(at, "NEXT")) {
        Advance();
        Next(at);
    } else if (Kw(at, "EXIT") || Kw(at, "LOOP")) {
        LoopControl(at, Kw(at, "EXIT"));
    } else if (Kw(at, "QUIT")) {
        // Code() makes sure a function exists for the QUIT code.
        Advance();
        Code();
        m_gen.Quit(at);
    } else if (Kw(at, "SWITCH")) {
        RefusedBlock(TBlock::Switch, at);
    } else if ((Kw(at, "BEGIN") && Kw(next, "SEQUENCE")) || Kw(at, "TRY", 3)) {
        RefusedBlock(TBlock::Sequence, at);
    } else if (Kw(at, "LOCAL") || Kw(at, "STATIC") || Kw(at, "FIELD") || Kw(at, "BEGIN") || Kw(at, "TRY", 3)
               || Kw(at, "SWITCH") || Kw(at, "CLASS") || Kw(at, "METHOD") || Kw(at, "EXTERNAL")
               || Kw(at, "REQUEST") || Kw(at, "ANNOUNCE") || Kw(at, "DECLARE") || Kw(at, "RECOVER")
               || Kw(at, "SEQUENCE") || Kw(at, "CATCH") || Kw(at, "FINALLY") || Kw(at, "ENDSWITCH")
               || Kw(at, "ENDCLASS") || Kw(at, "THREAD")) {
        m_reporter.Fail(E_Unsupported, at, Tr("%1 não é suportado em scripts de compilação").arg(Latin(at.Text.toUpper())));
    } else {
        ExpressionStatement(at);
    }
}

// The block is pushed before the error, so its later CASE, RECOVER, END and similar lines are
// matched by InsideRefusedBlock instead of each giving its own error.
void TScriptParser::RefusedBlock(TBlock::Kind kind, const TToken &at)
{
    PushBlock(kind, at);
    const QByteArray shown = kind == TBlock::ForEach ? QByteArray("FOR EACH") : at.Text.toUpper();
    m_reporter.Fail(E_Unsupported, at, Tr("%1 não é suportado em scripts de compilação").arg(Latin(shown)));
}

// Looks only at the innermost block. A branch word there is skipped, and an end word pops the
// block and is skipped. Any other statement inside compiles as usual, since this returns false.
// END closes any of the three kinds; ENDSWITCH closes only SWITCH, and NEXT or ENDFOR only FOR
// EACH.
bool TScriptParser::InsideRefusedBlock(const TToken &at)
{
    if (m_blocks.empty())
        return false;
    const TBlock::Kind kind = m_blocks.back().Type;
    bool branch = false;
    bool end = Kw(at, "END", 3);
    switch (kind) {
    case TBlock::Switch:
        branch = Kw(at, "CASE") || Kw(at, "OTHERWISE");
        end = end || Kw(at, "ENDSWITCH");
        break;
    case TBlock::Sequence:
        branch = Kw(at, "RECOVER") || Kw(at, "CATCH") || Kw(at, "FINALLY") || Kw(at, "ALWAYS");
        break;
    case TBlock::ForEach:
        end = end || Kw(at, "NEXT") || Kw(at, "ENDFOR", 6);
        break;
    default:
        return false;
    }
    if (!branch && !end)
        return false;
    if (end)
        m_blocks.pop_back();
    SkipStatement();
    return true;
}

// A bare RETURN emits only ENDPROC. With a value it emits the value, then RETVALUE, then ENDPROC.
void TScriptParser::Return(const TToken &at)
{
    Advance();
    MarkLine(at);
    if (m_tok.IsEnd()) {
        Code().Emit(pcode::ENDPROC);
        return;
    }
    PExpr value = Expression();
    m_gen.Gen(*value);
    Code().Emit(pcode::RETVALUE);
    Code().Emit(pcode::ENDPROC);
}

// MEMVAR only declares names; PRIVATE and PUBLIC may also initialise them. The line is marked
// once, at the first initialiser. Each initialiser's code then takes its own name's position, so
// in "PRIVATE a := 1, ;" followed by "b := 2", b's code belongs to the second line.
void TScriptParser::Declaration(bool withValues, const TToken &at)
{
    Advance();
    bool marked = false;
    for (;;) {
        const TToken nameToken = m_tok;
        if (m_tok.IsOp("&"))
            m_reporter.Fail(E_Unsupported, m_tok, Tr("Macros (&) não são suportadas em scripts de compilação"));
        const QByteArray name = ExpectIdent();
        m_gen.Memvar(name);
        if (m_tok.IsOp("["))
            m_reporter.Fail(E_Unsupported, m_tok, Tr("Declaração de array com dimensões não é suportada; use { }"));
        if (withValues && (m_tok.IsOp(":=") || m_tok.IsOp("="))) {
            Advance();
            PExpr value = Expression();
            if (!marked) {
                MarkLine(at);
                marked = true;
            }
            Code().SetSource(nameToken.File, nameToken.Line);
            m_gen.Gen(*value);
            m_gen.GenPopVar(name);
        }
        if (!m_tok.IsOp(","))
            break;
        Advance();
    }
}

// Code() comes before Parameter, so a PARAMETERS line outside any function goes into the implicit
// function. Parameters are numbered from 1 in order.
void TScriptParser::Parameters(const TToken &at)
{
    Advance();
    int k = 0;
    for (;;) {
        const TToken p = m_tok;
        const QByteArray name = ExpectIdent();
        Code();
        m_gen.Parameter(name, ++k, p);
        if (!m_tok.IsOp(","))
            break;
        Advance();
    }
}

void TScriptParser::If(const TToken &at)
{
    Advance();
    // The block opens before its condition is read, so that a faulty
    // condition does not make its ELSE and ENDIF errors too.
    const int next = Code().NewLabel();
    PushBlock(TBlock::If, at).NextLabel = next;
    PExpr cond = Expression();
    MarkLine(at);
    m_gen.Gen(*cond);
    // A false condition jumps to NextLabel, which the next ELSEIF, ELSE or ENDIF binds; the true
    // branch runs on.
    Code().JumpFalse(next);
}

// The condition is read before any jump or label is emitted, so the block's labels change only
// once the whole condition has been read. The previous branch then jumps to EndLabel, and the
// pending false jump is bound here so it lands on this test.
void TScriptParser::ElseIf(const TToken &at)
{
    TPCodeFunction &code = Code();
    if (m_blocks.empty() || m_blocks.back().Type != TBlock::If || m_blocks.back().SeenElse)
        m_reporter.Fail(E_UnopenedBlock, at, Tr("ELSEIF sem IF correspondente"));
    Advance();
    PExpr cond = Expression();
    TBlock &b = m_blocks.back();
    code.Jump(b.EndLabel);
    code.Bind(b.NextLabel, true);
    MarkLine(at);
    m_gen.Gen(*cond);
    b.NextLabel = code.NewLabel();
    code.JumpFalse(b.NextLabel);
}

// NextLabel -1 means no false jump is waiting. SeenElse makes any later ELSE or ELSEIF in the same
// IF an E0007.
void TScriptParser::Else(const TToken &at)
{
    TPCodeFunction &code = Code();
    if (m_blocks.empty() || m_blocks.back().Type != TBlock::If || m_blocks.back().SeenElse)
        m_reporter.Fail(E_UnopenedBlock, at, Tr("ELSE sem IF correspondente"));
    Advance();
    TBlock &b = m_blocks.back();
    code.Jump(b.EndLabel);
    code.Bind(b.NextLabel, true);
    b.NextLabel = -1;
    b.SeenElse = true;
}

// kind -1 stands for a plain END, which closes whatever block is innermost. When the block is a
// FOR, END and ENDFOR hand over to Next, which builds the step and jump back; Next may then read a
// variable name after them. A WHILE jumps back to its top. Then the pending false jump, if any,
// and the EndLabel are bound here.
void TScriptParser::EndBlock(const TToken &at, int kind)
{
    
    if (m_blocks.empty() || (kind >= 0 && m_blocks.back().Type != kind)) {
        const char *opening = kind >= 0 ? BlockOpening(TBlock::Kind(kind)) : "IF, DO CASE, DO WHILE ou FOR";
        m_reporter.Fail(E_UnopenedBlock, at,
             Tr("%1 sem %2 correspondente").arg(Latin(at.Text.toUpper()), QLatin1String(opening)));
    }
    TBlock &b = m_blocks.back();
    Advance();
    if (b.Type == TBlock::For) {
        Next(at);
        return;
    }
    if (b.Type == TBlock::While) {
        Code().Jump(b.LoopLabel);
    }
    if (b.NextLabel >= 0)
        Code().Bind(b.NextLabel, true);
    Code().Bind(b.EndLabel, true);
    m_blocks.pop_back();
}

// DO WHILE and DO CASE open blocks. Any other "DO name [WITH args]" compiles as a call to name,
// made as a statement. DO CASE needs the rest of its line empty, and its block has no NextLabel
// until the first CASE.
void TScriptParser::DoStatement(const TToken &at)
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
        m_reporter.Fail(E_Unsupported, m_tok, Tr("Macros (&) não são suportadas em scripts de compilação"));
    const TToken nameToken = m_tok;
    auto call = Node(EK::Call, nameToken);
    call->Name = ExpectIdent();
    if (Kw(m_tok, "WITH")) {
        Advance();
        for (PExpr &arg : ExpressionList())
            AddKid(*call, std::move(arg), nameToken);
    }
    MarkLine(at);
    m_gen.GenCall(*call, true);
}

// Entered with m_tok already past WHILE. The top label is bound before the condition's code, so
// ENDDO and LOOP jumps test the condition again.
void TScriptParser::While(const TToken &at)
{
    TPCodeFunction &code = Code();
    const int top = code.NewLabel();
    PushBlock(TBlock::While, at).LoopLabel = top;
    PExpr cond = Expression();
    code.Bind(top, true);
    MarkLine(at);
    m_gen.Gen(*cond);
    code.JumpFalse(m_blocks.back().EndLabel);
}

// The first CASE has no previous branch to close. Each later one first ends the previous branch
// with a jump to EndLabel, then binds that branch's false jump here. So in "CASE a / x / CASE b",
// x is followed by a jump to the end, and a false a lands on b's test.
void TScriptParser::Case(const TToken &at)
{
    TPCodeFunction &code = Code();
    if (m_blocks.empty() || m_blocks.back().Type != TBlock::Case || m_blocks.back().SeenElse)
        m_reporter.Fail(E_UnopenedBlock, at, Tr("CASE sem DO CASE correspondente"));
    Advance();
    PExpr cond = Expression();
    TBlock &b = m_blocks.back();
    if (b.SeenCase) {
        code.Jump(b.EndLabel);
        code.Bind(b.NextLabel, true);
    }
    b.SeenCase = true;
    MarkLine(at);
    m_gen.Gen(*cond);
    b.NextLabel = code.NewLabel();
    code.JumpFalse(b.NextLabel);
}

// Closes the previous branch the same way a CASE does. SeenElse rejects any later CASE or
// OTHERWISE. SeenCase lets a DO CASE that has only OTHERWISE pass Statement's check.
void TScriptParser::Otherwise(const TToken &at)
{
    TPCodeFunction &code = Code();
    if (m_blocks.empty() || m_blocks.back().Type != TBlock::Case || m_blocks.back().SeenElse)
        m_reporter.Fail(E_UnopenedBlock, at, Tr("OTHERWISE sem DO CASE correspondente"));
    Advance();
    TBlock &b = m_blocks.back();
    if (b.SeenCase) {
        code.Jump(b.EndLabel);
        code.Bind(b.NextLabel, true);
        b.NextLabel = -1;
    }
    b.SeenElse = true;
    b.SeenCase = true;
}

// The emitted code is: var := start; then at the test label, push var, limit and the step (or
// ONE), FORTEST, and jump to EndLabel when false. NEXT adds the step at LoopLabel and jumps back
// to the test. The step expression is kept in the block and generated again in the increment, so
// it is evaluated on every pass. LOOP jumps to LoopLabel, the increment.
void TScriptParser::For(const TToken &at)
{
    Advance();
    PushBlock(TBlock::For, at).LoopLabel = Code().NewLabel();
    const QByteArray var = ExpectIdent();
    m_blocks.back().VarName = var;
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
    m_gen.Gen(*start);
    m_gen.GenPopVar(var);
    TPCodeFunction &code = Code();
    m_blocks.back().Step = std::move(step);
    const int test = code.NewLabel();
    code.Bind(test, true);
    MarkLine(at);
    m_gen.GenPushVar(var);
    m_gen.Gen(*limit);
    TBlock &b = m_blocks.back();
    if (b.Step)
        m_gen.Gen(*b.Step);
    else
        code.Emit(pcode::ONE);
    code.Emit(pcode::FORTEST);
    code.JumpFalse(b.EndLabel);
    // NEXT jumps back to the test: remember it in NextLabel.
    b.NextLabel = test;
}

// An optional variable name after NEXT must match the FOR's variable: "FOR i ... NEXT j" is an
// E0005. For "FOR i := 1 TO 10 STEP 2", this emits i := i + 2 and then a jump back to the test.
void TScriptParser::Next(const TToken &at)
{
    if (m_blocks.empty() || m_blocks.back().Type != TBlock::For)
        m_reporter.Fail(E_UnopenedBlock, at, Tr("%1 sem FOR correspondente").arg(Latin(at.Text.toUpper())));
    if (m_tok.Kind == TTokKind::Ident) {
        const QByteArray name = m_tok.Text.toUpper();
        if (!m_blocks.back().VarName.isEmpty() && name != m_blocks.back().VarName)
            m_reporter.Fail(E_Syntax, m_tok, Tr("NEXT %1 não corresponde ao FOR %2")
                                      .arg(Latin(name), Latin(m_blocks.back().VarName)));
        Advance();
    }
    TBlock &b = m_blocks.back();
    if (b.NextLabel < 0) {
        // Its FOR line had an error: there is no loop to close.
        m_blocks.pop_back();
        return;
    }
    Code().Bind(b.LoopLabel, true);
    MarkLine(at);
    m_gen.GenPushVar(b.VarName);
    if (b.Step)
        m_gen.Gen(*b.Step);
    else
        Code().Emit(pcode::ONE);
    Code().Emit(pcode::PLUS);
    m_gen.GenPopVar(b.VarName);
    Code().Jump(b.NextLabel);
    Code().Bind(b.EndLabel, true);
    m_blocks.pop_back();
}

// Searches outward for the innermost WHILE or FOR, passing over IF and CASE blocks. EXIT jumps to
// that loop's EndLabel. LOOP jumps to its LoopLabel: the condition for WHILE, the increment for
// FOR.
void TScriptParser::LoopControl(const TToken &at, bool exit)
{
    Advance();
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
        // EXIT of a SWITCH, EXIT and LOOP of a FOR EACH: already refused.
        if ((it->Type == TBlock::Switch && exit) || it->Type == TBlock::ForEach)
            return;
        if (it->Type == TBlock::While || it->Type == TBlock::For) {
            Code().Jump(exit ? it->EndLabel : it->LoopLabel);
            return;
        }
    }
    m_reporter.Fail(E_LoopControl, at, Tr("%1 fora de um laço").arg(exit ? QStringLiteral("EXIT") : QStringLiteral("LOOP")));
}

// "?" alone calls the function with no arguments. Values left out between commas are passed as
// NIL.
void TScriptParser::Print(const TToken &at, const QByteArray &function)
{
    auto call = Node(EK::Call, at);
    call->Name = function;
    if (!m_tok.IsEnd())
        for (PExpr &arg : ExpressionList())
            AddKid(*call, std::move(arg), at);
    MarkLine(at);
    m_gen.GenCall(*call, true);
}

void TScriptParser::ExpressionStatement(const TToken &at)
{
    PExpr e = Expression();
    // "x = 1" first in a statement assigns.
    if (e->Kind == EK::Binary && e->Op == pcode::EQUAL && IsLValue(*e->Kids[0])) {
        auto assign = Node(EK::Assign, at);
        assign->Kids = std::move(e->Kids);
        e = std::move(assign);
    }
    MarkLine(at);
    m_gen.GenStatement(*e);
}

// Every node takes its file and line from the token it was built at, for the code's line marks and
// for messages.
PExpr TScriptParser::Node(EK kind, const TToken &at)
{
    auto e = std::make_unique<TExpr>();
    e->Kind = kind;
    e->File = at.File;
    e->Line = at.Line;
    return e;
}

// Depth is one more than the deepest child. It is checked separately from TDepthGuard because the
// left-associative loops build deep trees without recursing: in "1+2+3", (1+2) has depth 2 and the
// whole sum has depth 3.
void TScriptParser::AddKid(TExpr &parent, PExpr kid, const TToken &at)
{
    parent.Depth = std::max(parent.Depth, kid->Depth + 1);
    parent.Kids.push_back(std::move(kid));
    if (parent.Depth > TScriptCompiler::kMaxExpressionDepth)
        m_reporter.Fail(E_NestingTooDeep, at,
             Tr("Expressão longa demais (mais de %1 operações encadeadas)").arg(TScriptCompiler::kMaxExpressionDepth));
}

PExpr TScriptParser::Binary(uint8_t op, PExpr left, PExpr right, const TToken &at)
{
    auto e = Node(EK::Binary, at);
    e->Op = op;
    AddKid(*e, std::move(left), at);
    AddKid(*e, std::move(right), at);
    return e;
}

// Used by "?" and DO ... WITH. An empty slot becomes NIL, so "? a,,b" passes three values and a
// trailing comma adds a final NIL. "@name" passes by reference.
std::vector<PExpr> TScriptParser::ExpressionList()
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

// Right-associative through its own recursion: "a := b := 1" gives Assign(a, Assign(b, 1)). The
// target is checked before the operator is consumed. ":=" (code 0) makes Assign; the others make
// OpAssign carrying their operator, and "^=" and "**=" both carry POWER. A plain "=" is not
// handled here; it belongs to Equality.
PExpr TScriptParser::Assignment()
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
            m_reporter.Fail(E_InvalidAssignment, opToken, Tr("Atribuição inválida: o lado esquerdo de %1 não é variável nem elemento")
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

// Or and And are left-associative loops, and their depth is limited through AddKid; a chain "a
// .OR. b .OR. c" nests to the left.
PExpr TScriptParser::Or()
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

PExpr TScriptParser::And()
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

// Recursive, so ".NOT. .NOT. x" nests twice. It binds looser than comparisons: ".NOT. a = b" is
// Not(a = b).
PExpr TScriptParser::Not()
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

// "=" is EQUAL, "==" EXACTLYEQUAL, and "!=", "<>" and "#" are NOTEQUAL. Left-associative: "a = b =
// c" is (a = b) = c.
PExpr TScriptParser::Equality()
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

// "$" shares this level with the ordering comparisons, so "a $ b < c" is (a $ b) < c.
PExpr TScriptParser::Relational()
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

PExpr TScriptParser::Additive()
{
    PExpr left = Multiplicative();
    while (m_tok.IsOp("+") || m_tok.IsOp("-")) {
        const TToken at = m_tok;
        Advance();
        left = Binary(at.Text == "+" ? pcode::PLUS : pcode::MINUS, std::move(left), Multiplicative(), at);
    }
    return left;
}

PExpr TScriptParser::Multiplicative()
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

// Left-associative and above Unary: "2^3^2" is (2^3)^2, and "-2^2" is the constant -2 squared,
// which is 4.
PExpr TScriptParser::Power()
{
    PExpr left = Unary();
    while (m_tok.IsOp("**") || m_tok.IsOp("^")) {
        const TToken at = m_tok;
        Advance();
        left = Binary(pcode::POWER, std::move(left), Unary(), at);
    }
    return left;
}

// A leading "+" is dropped. A leading "-" on a number literal is folded into the literal: "-5"
// becomes Int -5, and "- -5" becomes 5 again. The lowest qint64 cannot be negated in an integer,
// so it and reals switch to the negated double.
PExpr TScriptParser::Unary()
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
    // Prefix increment or decrement; its target is parsed by Unary, so "++a[1]" targets an
    // element.
    if (at.IsOp("++") || at.IsOp("--")) {
        TDepthGuard guard(*this, at);
        Advance();
        PExpr target = Unary();
        if (!IsLValue(*target))
            m_reporter.Fail(E_InvalidAssignment, at, Tr("Atribuição inválida: %1 pede uma variável ou elemento").arg(Latin(at.Text)));
        auto e = Node(EK::IncDec, at);
        e->Op = at.Text == "++" ? pcode::PLUS : pcode::MINUS;
        e->Prefix = true;
        AddKid(*e, std::move(target), at);
        return e;
    }
    // "@" is taken only by ExpressionList and Arguments; anywhere else it reaches here and is
    // refused.
    if (at.IsOp("@"))
        m_reporter.Fail(E_Syntax, at, Tr("Referência @ só é permitida como argumento de uma chamada"));
    return Postfix();
}

// Each comma inside brackets adds one Index level: "a[1,2]" is Index(Index(a, 1), 2). A "++" or
// "--" after something that is not a variable or element is left unconsumed for the caller.
PExpr TScriptParser::Postfix()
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
            m_reporter.Fail(E_Unsupported, at, Tr("Objetos e mensagens (:) não são suportados em scripts de compilação"));
        } else if (at.IsOp("->")) {
            m_reporter.Fail(E_Unsupported, at, Tr("Aliases e campos (->) não são suportados em scripts de compilação"));
        } else {
            return e;
        }
    }
}

// Hex values must fit in qint64, so "0xFFFFFFFFFFFFFFFF" is refused. A dotted text is a real whose
// Decimals is the count of digits after the dot: "3.25" gives 2. An integer too large for qint64
// becomes a double ("99999999999999999999" gives 1e20), and a value that is not finite is refused.
PExpr TScriptParser::Number(const TToken &t)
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
        m_reporter.Fail(E_InvalidNumber, t, Tr("Número inválido: %1").arg(Latin(s.left(40))));
    return e;
}

// Only a variable can follow "@": "@f()" is refused because "(" comes after the name.
PExpr TScriptParser::Reference()
{
    const TToken at = m_tok;
    Advance(); // "@"
    if (m_tok.Kind != TTokKind::Ident || Peek(1).IsOp("("))
        m_reporter.Fail(E_Unsupported, at, Tr("Só variáveis podem ser passadas com @"));
    auto ref = Node(EK::Ref, at);
    ref->Name = ExpectIdent();
    return ref;
}

// Shared by calls (close ")") and array literals (close "}"). Each pass adds exactly one child,
// NIL where a value is left out: "f(,x)" gives NIL and x, "f(a,)" gives a and NIL, and "f()" gives
// none.
void TScriptParser::Arguments(TExpr &call, const char *close)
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

PExpr TScriptParser::Primary()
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
            // IIF( and IF( make an inline if, which must have exactly three arguments and none
            // passed by reference.
            const bool inlineIf = name == "IIF" || name == "IF";
            auto call = Node(inlineIf ? EK::IIf : EK::Call, t);
            call->Name = name;
            Arguments(*call, ")");
            if (inlineIf && call->Kids.size() != 3)
                m_reporter.Fail(E_Syntax, t, Tr("%1() pede 3 argumentos").arg(Latin(name)));
            for (const PExpr &k : call->Kids)
                if (inlineIf && k->Kind == EK::Ref)
                    m_reporter.Fail(E_Syntax, t, Tr("Referência @ só é permitida como argumento de uma chamada"));
            return call;
        }
        // NIL is a value only when no "(" follows it; "NIL(...)" was taken as a call above.
        if (name == "NIL")
            return Node(EK::Nil, t);
        // "M->x" and "MEMVAR->x" are the plain variable X; any other alias is refused.
        if (m_tok.IsOp("->")) {
            if (name != "M" && name != "MEMVAR")
                m_reporter.Fail(E_Unsupported, m_tok, Tr("Aliases e campos (->) não são suportados em scripts de compilação"));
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
        // "(a)" returns a itself with no List node. "(a, b)" becomes a List holding every item in
        // order.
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
            // "{|" would open a code block and "{ =>" a hash, and both are refused. Otherwise the
            // elements are read like call arguments up to "}", so "{}" is empty and "{1,,3}" holds
            // a NIL.
            const TToken &next = Peek(1);
            if (next.IsOp("|"))
                m_reporter.Fail(E_Unsupported, t, Tr("Blocos de código não são suportados em scripts de compilação"));
            if (next.IsOp("=>"))
                m_reporter.Fail(E_Unsupported, t, Tr("Hashes não são suportados em scripts de compilação"));
            TDepthGuard guard(*this, t);
            auto array = Node(EK::Array, t);
            Arguments(*array, "}");
            for (const PExpr &k : array->Kids)
                if (k->Kind == EK::Ref)
                    m_reporter.Fail(E_Syntax, t, Tr("Referência @ só é permitida como argumento de uma chamada"));
            if (array->Kids.size() > 0xFFFF)
                m_reporter.Fail(E_TooManyArguments, t, Tr("Array literal com elementos demais"));
            return array;
        }
        if (t.IsOp("&"))
            m_reporter.Fail(E_Unsupported, t, Tr("Macros (&) não são suportadas em scripts de compilação"));
        if (t.IsOp(":") || t.IsOp("::"))
            m_reporter.Fail(E_Unsupported, t, Tr("Objetos e mensagens (:) não são suportados em scripts de compilação"));
        SyntaxError(t);
    default:
        SyntaxError(t);
    }
}

// m_mainFile names the file whose implicit function takes any top-level code. Empty statements are
// skipped. Each statement must end at an Eol or End, or the check raises a syntax error. Once the
// reporter has stopped, the last function is not closed.
void TScriptParser::Run(const QString &sourceFile, const QByteArray &source)
{
    m_mainFile = sourceFile;
    m_pp.Open(sourceFile, source);
    Advance();
    while (m_tok.Kind != TTokKind::End && !m_reporter.Stopped()) {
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
    if (!m_reporter.Stopped())
        EndFunction();
}

} // namespace vorn::scriptc
