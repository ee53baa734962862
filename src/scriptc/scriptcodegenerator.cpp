/*
 * Turns the parser's functions, statements and expressions into p-code, with one symbol table
 * shared by all functions, in which a name gets a provisional id the first time it is used. The
 * parser opens each function with BeginImplicitFunction or BeginFunction, generates its body
 * through MarkLine, GenStatement, Gen and the other members, and closes it with EndFunction.
 * Finish then reorders the symbols, patches every symbol operand with its final number, and checks
 * sizes and jump distances. Program then lays out the result. A function defined twice is still
 * compiled, so that its errors are found, but only the first body of each name is written.
 */
#include "scriptc/scriptcodegenerator.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <bit>
#include <cmath>

namespace vorn::scriptc {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

QString Latin(const QByteArray &b) { return QString::fromLatin1(b); }

} // namespace

// A host list, even an empty one, turns on the unknown-call check in Finish. Its names are
// trimmed, upper-cased and turned into Latin-1 so they compare with symbol names.
TScriptCodeGenerator::TScriptCodeGenerator(TScriptReporter &reporter, const std::optional<QStringList> &hostFunctions)
    : m_reporter(reporter), m_checkCalls(hostFunctions.has_value())
{
    if (hostFunctions)
        for (const QString &name : *hostFunctions)
            m_hostNames.insert(name.trimmed().toUpper().toLatin1());
}

// --- Functions -----------------------------------------------------------------------

TPCodeFunction &TScriptCodeGenerator::Code()
{
    // The parser opens a function before it generates anything; should it
    // ever not, the code still lands in a function instead of nowhere.
    if (!m_current)
        BeginImplicitFunction(QString(), TToken{});
    return m_current->Code;
}

TScriptCodeGenerator::TFunction &TScriptCodeGenerator::NewFunction(const QByteArray &name, const TToken &at)
{
    auto f = std::make_unique<TFunction>();
    f->Code.Name = name;
    f->Code.File = at.File;
    f->Code.Line = at.Line;
    m_current = f.get();
    m_functions.push_back(std::move(f));
    return *m_current;
}

void TScriptCodeGenerator::BeginImplicitFunction(const QString &mainFile, const TToken &at)
{
    // The name comes from the main file's base name: "my-build.prg" gives "MY_BUILD", "1st.prg"
    // gives "_1ST", and an empty name gives "_". Each character outside A-Z, 0-9 and _ becomes one
    // underscore.
    QByteArray name = QFileInfo(mainFile).completeBaseName().toUpper().toLatin1();
    for (char &c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            c = '_';
    if (name.isEmpty() || (name.front() >= '0' && name.front() <= '9'))
        name.prepend('_');
    const int sym = Symbol(name);
    TSymbol &s = m_symbols[size_t(sym)];
    if (s.Defined)
        m_reporter.Fail(E_DuplicateFunction, at, Tr("Função %1 definida mais de uma vez").arg(Latin(name)));
    s.Defined = true;
    // DefinedOrder is the index this function is about to take in m_functions.
    s.DefinedOrder = int(m_functions.size());
    NewFunction(name, at);
}

void TScriptCodeGenerator::BeginFunction(const QByteArray &name, bool isStatic, const TToken &at, const TToken &nameToken)
{
    const int sym = Symbol(name);
    TSymbol &s = m_symbols[size_t(sym)];
    // A duplicate leaves the symbol as the first definition set it, so DefinedOrder keeps pointing
    // at the first body.
    if (s.Defined) {
        // Compiled all the same, so that its errors are found, but never written.
        m_reporter.Report(E_DuplicateFunction, nameToken.File, nameToken.Line,
                          Tr("Função %1 definida mais de uma vez").arg(Latin(name)));
    } else {
        s.Defined = true;
        s.DefinedOrder = int(m_functions.size());
    }
    if (isStatic)
        m_reporter.Report(W_StaticFunction, at.File, at.Line,
                          Tr("Função STATIC %1 compilada como função pública").arg(Latin(name)));
    if (m_hostNames.contains(name))
        m_reporter.Report(W_HiddenFunction, nameToken.File, nameToken.Line,
                          Tr("A função %1 do script fica oculta pela função do programa de mesmo nome").arg(Latin(name)));
    NewFunction(name, at).Static = isStatic;
}

void TScriptCodeGenerator::EndFunction()
{
    if (!m_current)
        return;
    m_current->Code.Emit(pcode::ENDPROC);
    m_current = nullptr;
}

void TScriptCodeGenerator::Quit(const TToken &at)
{
    MarkLine(at);
    TPCodeFunction &code = Code();
    // QUIT is a statement-style call of __QUIT with no arguments; Finish exempts that name from
    // the unknown-function warning.
    code.EmitSymbol(pcode::PUSHSYMNEAR, Called("__QUIT", at), 1, "__QUIT");
    code.Emit(pcode::PUSHNIL);
    code.Emit(pcode::DOSHORT, QByteArray(1, '\0'));
}

// --- Symbols -------------------------------------------------------------------------

int TScriptCodeGenerator::Symbol(const QByteArray &name)
{
    // Until Finish, a symbol's id is its position in m_symbols, and Order records it.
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

int TScriptCodeGenerator::Memvar(const QByteArray &name)
{
    const int i = Symbol(name);
    m_symbols[size_t(i)].Memvar = true;
    return i;
}

int TScriptCodeGenerator::Called(const QByteArray &name, const TToken &at)
{
    const int i = Symbol(name);
    TSymbol &s = m_symbols[size_t(i)];
    // Only the first call site is kept; it is where an unknown-function warning points.
    if (!s.Called) {
        s.Called = true;
        s.CallFile = at.File;
        s.CallLine = at.Line;
    }
    return i;
}

void TScriptCodeGenerator::Parameter(const QByteArray &name, int k, const TToken &at)
{
    if (k > 255)
        m_reporter.Fail(E_TooManyParameters, at, Tr("Função %1: mais de 255 parâmetros").arg(Latin(Code().Name)));
    // PARAMETER carries two placeholder bytes for the variable's symbol, then the parameter's
    // position as one byte.
    Code().EmitSymbol(pcode::PARAMETER, Memvar(name), 2, name, QByteArray(1, char(uint8_t(k))));
}

void TScriptCodeGenerator::MarkLine(const TToken &at)
{
    TPCodeFunction &code = Code();
    // The source is set before the marker is emitted, so the marker and the statement's
    // instructions carry the statement's file and line.
    code.SetSource(at.File, at.Line);
    if (!code.MarkLine(at.Line))
        m_reporter.Fail(E_LineTooLarge, at, Tr("Linha %1 além do limite de 65535 linhas").arg(at.Line));
}

void TScriptCodeGenerator::GenPushVar(const QByteArray &name)
{
    Code().EmitSymbol(pcode::PUSHVARIABLE, Memvar(name), 2, name);
}

void TScriptCodeGenerator::GenPopVar(const QByteArray &name)
{
    Code().EmitSymbol(pcode::POPVARIABLE, Memvar(name), 2, name);
}

void TScriptCodeGenerator::GenNumber(const TExpr &e)
{
    TPCodeFunction &code = Code();
    // The smallest form that holds the value is chosen: 0 becomes ZERO, 1 becomes ONE, -128..127
    // becomes PUSHBYTE, and -32768..32767 becomes a little-endian PUSHINT. Any other integer, and
    // every real, becomes PUSHDOUBLE.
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
    // PUSHDOUBLE takes the double's eight bytes, low byte first, then a width and a decimal count.
    // For 1234.5 with one decimal, the loop counts 4 integer digits, so the width byte is 4+1+1 =
    // 6 and the decimal byte is 1. Widths stop at 20 and decimals at 99.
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

void TScriptCodeGenerator::GenString(const QByteArray &s)
{
    // PUSHSTRSHORT holds at most 254 bytes and the closing zero; longer
    // texts are pushed in pieces and joined.
    constexpr qsizetype piece = 254;
    TPCodeFunction &code = Code();
    qsizetype at = 0;
    bool first = true;
    do {
        const QByteArray part = s.mid(at, piece);
        // The length byte counts the closing zero. A 600-byte text becomes pieces of 254, 254 and
        // 92 bytes joined by two PLUS. An empty text still pushes one piece, of length byte 1.
        code.Emit(pcode::PUSHSTRSHORT, QByteArray(1, char(uint8_t(part.size() + 1))) + part + QByteArray(1, '\0'));
        if (!first)
            code.Emit(pcode::PLUS);
        first = false;
        at += piece;
        if (code.Size() > TPCodeFunction::kMaxCodeBytes)
            return; // reported with the function
    } while (at < s.size());
}

void TScriptCodeGenerator::GenCall(const TExpr &call, bool statement)
{
    TPCodeFunction &code = Code();
    const TToken at = [&] {
        TToken t;
        t.File = call.File;
        t.Line = call.Line;
        return t;
    }();
    const int argc = int(call.Kids.size());
    // The 255 limit holds only where the call's value is used: FUNCTIONSHORT has a one-byte count.
    // A statement call with more arguments switches to DO, which has a 16-bit count.
    if (!statement && argc > 255)
        m_reporter.Fail(E_TooManyArguments, at, Tr("Função %1: chamada de %2 com mais de 255 argumentos")
                                         .arg(Latin(code.Name), Latin(call.Name)));
    // The stack gets the function's symbol, a NIL, then the arguments left to right, before the
    // call opcode.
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

void TScriptCodeGenerator::GenStore(const TExpr &target, const TExpr *value, bool keep)
{
    // The value is on the stack (value == nullptr) or generated here.
    TPCodeFunction &code = Code();
    if (value)
        Gen(*value);
    if (keep)
        code.Emit(pcode::DUPLICATE);
    // An element store needs the value below the array and the index, which are pushed after it,
    // then ARRAYPOP. With keep, the DUPLICATE leaves a copy of the value as the expression's
    // result.
    if (target.Kind == EK::Var) {
        GenPopVar(target.Name);
        return;
    }
    // Element: value, array, index -> ARRAYPOP.
    Gen(*target.Kids[0]);
    Gen(*target.Kids[1]);
    code.Emit(pcode::ARRAYPOP);
}

void TScriptCodeGenerator::GenUpdate(const TExpr &e, bool keep)
{
    // x op= v, ++x, x++: the target is read, changed and stored again.
    const TExpr &target = *e.Kids[0];
    TPCodeFunction &code = Code();
    // An element is evaluated twice, once to read it and again to store into it, so an array or
    // index with calls or assignments would run them twice; such targets are refused.
    if (target.Kind == EK::Index && !(IsPure(*target.Kids[0]) && IsPure(*target.Kids[1]))) {
        TToken at;
        at.File = e.File;
        at.Line = e.Line;
        m_reporter.Fail(E_Unsupported, at,
             Tr("Elemento cujo array ou índice chama função ou atribui não pode ser alterado com %1; use uma variável")
                 .arg(e.Kind == EK::IncDec ? (e.Op == pcode::PLUS ? QStringLiteral("++") : QStringLiteral("--"))
                                           : QStringLiteral("op=")));
    }
    Gen(target);
    const bool post = e.Kind == EK::IncDec && !e.Prefix;
    // For x++ the copy is taken before the change, so the old value stays as the result. For ++x
    // and op= the copy is taken after the operator, so the result is the new value.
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

void TScriptCodeGenerator::GenStatement(const TExpr &e)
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
        // Any other expression used as a statement is evaluated and its value dropped.
        Gen(e);
        Code().Emit(pcode::POP);
    }
}

void TScriptCodeGenerator::Gen(const TExpr &e)
{
    TPCodeFunction &code = Code();
    // Once the function is over the limit nothing more is generated; Finish reports the size once.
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
        // Layout: condition, JUMPFALSE otherwise, then-value, JUMP end, otherwise: else-value,
        // end. Labels are bound with false, since no statement starts between them and the current
        // base line still holds.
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
        // The elements are pushed in order and counted by a 16-bit little-endian operand.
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
        // For .OR. each operand is negated, so one JUMPFALSE serves both. With a .OR. b, a true a
        // becomes false and jumps to decided, which pushes TRUE. If no operand jumps, the
        // fall-through pushes FALSE.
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
        // A comma list leaves only its last value: each earlier value is popped.
        for (size_t k = 0; k < e.Kids.size(); ++k) {
            Gen(*e.Kids[k]);
            if (k + 1 < e.Kids.size())
                code.Emit(pcode::POP);
        }
        return;
    }
}

void TScriptCodeGenerator::Finish()
{
    // Symbol order: the script's functions, then the other called names,
    // then the variables, so that called names get the low numbers the
    // one-byte PUSHSYMNEAR operand can reach.
    std::vector<int> order;
    // m_functions holds every body, duplicates included, in definition order; a duplicate name
    // adds its id twice here.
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
    // Numbers over 65535 do not fit two-byte operands, so nothing is patched and no further check
    // runs.
    if (m_symbols.size() > 0x10000) {
        m_reporter.Report(E_TooManySymbols, 0, 0, Tr("Símbolos demais no script (mais de 65536)"));
        return;
    }
    if (m_checkCalls) {
        for (const TSymbol &s : m_symbols)
            if (s.Called && !s.Defined && s.Name != "__QUIT" && !m_hostNames.contains(s.Name))
                m_reporter.Report(W_UnknownFunction, s.CallFile, s.CallLine,
                       Tr("Chamada à função %1, que não é do script nem do programa").arg(Latin(s.Name)));
    }
    for (const auto &f : m_functions) {
        TPCodeFunction &code = f->Code;
        QSet<QByteArray> reported;
        for (TInstruction &i : code.Instructions()) {
            if (i.Symbol < 0)
                continue;
            const int index = finalIndex[size_t(i.Symbol)];
            // PUSHSYMNEAR has one operand byte, so only final numbers 0..255 fit. A farther called
            // name is reported once per function, and the operand is left as is.
            if (i.Op == pcode::PUSHSYMNEAR) {
                if (index > 255) {
                    const QByteArray &name = m_symbols[size_t(index)].Name;
                    if (!reported.contains(name)) {
                        reported.insert(name);
                        m_reporter.Report(E_SymbolTooFar, i.File, i.Line,
                               Tr("Função %1: a função chamada %2 fica além dos primeiros 256 símbolos")
                                   .arg(Latin(code.Name), Latin(name)));
                    }
                    continue;
                }
                i.Operands[0] = char(uint8_t(index));
            } else {
                // Every other symbol operand is a two-byte little-endian number.
                i.Operands[0] = char(index & 0xFF);
                i.Operands[1] = char((index >> 8) & 0xFF);
            }
        }
        // An oversized function is reported and its jumps are not resolved.
        if (code.Size() > TPCodeFunction::kMaxCodeBytes) {
            m_reporter.Report(E_CodeTooLarge, code.File, code.Line,
                   Tr("Função %1: o p-code passa de %2 bytes").arg(Latin(code.Name)).arg(TPCodeFunction::kMaxCodeBytes));
            continue;
        }
        // After an error a statement may have been left half compiled, with
        // jumps to nowhere: no text is written then, so they do not matter.
        const TInstruction *bad = nullptr;
        // With errors already reported, the function is not written anyway, so an unresolvable
        // jump is not reported in that case.
        if (!code.ResolveJumps(&bad) && m_reporter.Errors() == 0)
            m_reporter.Report(E_JumpTooFar, bad->File, bad->Line, Tr("Função %1: salto longo demais").arg(Latin(code.Name)));
    }
}

// --- Result --------------------------------------------------------------------------

std::vector<const TScriptCodeGenerator::TFunction *> TScriptCodeGenerator::WrittenFunctions() const
{
    // Keeps the first body of each name, in definition order, matching the first definition that
    // Finish numbered.
    std::vector<const TFunction *> written;
    QSet<QByteArray> names;
    for (const auto &f : m_functions)
        if (!names.contains(f->Code.Name)) {
            names.insert(f->Code.Name);
            written.push_back(f.get());
        }
    return written;
}

TCompiledScriptPtr TScriptCodeGenerator::Program(int32_t textLength, qsizetype bodiesStart) const
{
    auto script = std::make_shared<TCompiledScript>();
    const std::vector<const TFunction *> written = WrittenFunctions();
    for (const TFunction *f : written)
        script->AddDeclaration(Latin(f->Code.Name));
    bool first = true;
    for (const TSymbol &s : m_symbols) {
        // The third argument is true only for the first defined symbol. After Finish's ordering,
        // that is the function compiled first.
        script->AddSymbol(Latin(s.Name), s.Memvar, s.Defined && first);
        first = first && !s.Defined;
    }
    for (const TFunction *f : written) {
        // The line the machine knows after the body, as its loader follows
        // BASELINE and LINEOFFSET.
        TCompiledFunction body;
        int baseLine = 0;
        for (const TInstruction &i : f->Code.Instructions()) {
            // A body is each opcode byte followed by its operand bytes, in emission order.
            body.Code += char(i.Op) + i.Operands;
            // body.Line follows the markers as the loader does: BASELINE 100 and then LINEOFFSET 5
            // leave 105.
            if (i.Op == pcode::BASELINE && i.Operands.size() == 2) {
                baseLine = uint8_t(i.Operands.at(0)) | (uint8_t(i.Operands.at(1)) << 8);
                body.Line = baseLine;
            } else if (i.Op == pcode::LINEOFFSET && i.Operands.size() == 1) {
                body.Line = baseLine + uint8_t(i.Operands.at(0));
            }
        }
        body.Code += char(pcode::ENDPROC);
        script->AddBody(f->Code.Name, std::move(body));
    }
    script->SetTextLength(textLength, bodiesStart);
    return script;
}

} // namespace vorn::scriptc
