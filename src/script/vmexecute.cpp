// The p-code interpreter of THarbourVM: Execute, the operators and calls.

#include "script/harbourvm.h"
#include "script/pcode.h"

#include <QCoreApplication>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorn {

namespace {

// Translations use the "THarbourVM" context.
QString Tr(const char *text) { return QCoreApplication::translate("THarbourVM", text); }

bool FitsInt32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// Whole results stay integers while they fit 32 bits and become reals past that. For example,
// 2147483647 + 1 gives the real 2147483648.0. Callers compute in 64 bits, where sums and products
// of 32-bit values cannot overflow.
void SetWhole(THB_ITEM &target, int64_t v)
{
    if (FitsInt32(v))
        target.SetInteger(int32_t(v));
    else
        target.SetReal(double(v));
}

// Texts as Harbour compares them with SET EXACT OFF: up to the shorter
// length, then a longer left side is equal, a longer right side greater.
int TableTextCompare(const QByteArray &a, const QByteArray &b)
{
    // Two examples: "ABC" against "AB" compares equal on the shared "AB", and the longer left side
    // gives 0; "AB" against "ABC" gives -1. An empty right side equals any left side. The length
    // check skips memcmp when either text is empty.
    const qsizetype n = qMin(a.size(), b.size());
    const int c = n ? memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : 0;
}

// The width Harbour gives a computed number: 10 places for its whole part
// (20 past them), and the point and decimals after.
void SetComputedLength(THB_ITEM &v, int decimals)
{
    const double d = v.AsNumber();
    // The thresholds are uneven: 1e10 for positives but -1e9 for negatives. For example, 12.5 with
    // 2 decimals gets a width of 10 + 3 = 13.
    const int whole = (d >= 10000000000.0 || d <= -1000000000.0) ? 20 : 10;
    v.SetNumLength(whole + (decimals > 0 ? decimals + 1 : 0), decimals);
}

// The decimals of a number for the table rules; -1 when not known.
int KnownDecimals(const THB_ITEM &v)
{
    if (v.NumDecimals() >= 0)
        return v.NumDecimals();
    // An integer-kind value without recorded decimals counts as 0. Any other value without them
    // gives -1, which makes callers skip the width rule.
    return v.ItemType() == 'N' ? 0 : -1;
}

// Equality by the kind of the left operand. NIL equals only NIL; an array
// equals only itself.
bool Equal(const THB_ITEM &l, const THB_ITEM &r, bool tableRules)
{
    // A NIL on either side equals only another NIL.
    if (l.IsNil() || r.IsNil())
        return l.IsNil() && r.IsNil();
    switch (l.ItemType()) {
    case 'C':
        if (tableRules && r.IsText())
            return TableTextCompare(l.StrValue(), r.StrValue()) == 0;
        return l.AsText() == r.AsText();
    case 'N':
        // An integer-kind left side is compared as a double only against a real. Against any other
        // kind, both sides go through AsInteger.
        if (r.ItemType() == 'R')
            return l.AsNumber() == r.AsNumber();
        return l.AsInteger() == r.AsInteger();
    case 'L':
        return l.AsLogical() == r.AsLogical();
    case 'D':
    case 'R':
        return l.AsNumber() == r.AsNumber();
    case 'A':
        return l.SameArray(r);
    default:
        return false;
    }
}

// -1, 0, 1 by the kind of the left operand; NIL and arrays have no order.
bool Order(const THB_ITEM &l, const THB_ITEM &r, int &cmp, bool tableRules)
{
    // False means "no order", so all four comparison instructions answer .F. for NIL, arrays, NaN
    // or unlisted kinds.
    if (l.IsNil() || r.IsNil() || l.IsArray() || r.IsArray())
        return false;
    auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (l.ItemType()) {
    case 'C':
        if (tableRules && r.IsText()) {
            cmp = TableTextCompare(l.StrValue(), r.StrValue());
            return true;
        }
        cmp = sign(l.AsText(), r.AsText());
        return true;
    case 'N':
        if (r.ItemType() == 'R')
            cmp = sign(l.AsNumber(), r.AsNumber());
        else
            cmp = sign(l.AsInteger(), r.AsInteger());
        return true;
    case 'L':
        cmp = sign(l.AsInteger(), r.AsInteger());
        return true;
    case 'D':
    case 'R': {
        const double a = l.AsNumber(), b = r.AsNumber();
        // NaN on either side has no order, so every comparison with it answers .F.
        if (std::isnan(a) || std::isnan(b))
            return false;
        cmp = sign(a, b);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Runs the loaded code as the outermost level, with no parameters.
THB_ITEM THarbourVM::Run() { return Execute(m_codeBuffer, nullptr); }

THB_ITEM THarbourVM::Execute(const QByteArray &code, const THB_ITEMLIST *params)
{
    // Counts nesting across script-to-script calls. The destructor also lowers the count when an
    // error unwinds through this level.
    struct DepthGuard
    {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_depth);
    // Only the outermost level resets the step count, so the step limit covers the whole run,
    // nested calls included.
    const bool outermost = m_depth == 1;
    if (outermost)
        m_steps = 0;
    THB_ITEM result;
    try {
        ExecuteBody(code, params, result);
    } catch (const TScriptError &) {
        // A silent machine ends the whole run quietly; LastError tells why.
        if (outermost && m_silent)
            return result;
        throw;
    }
    return result;
}

// The last argument names the script function, and the ones before it become its parameters: ( 10,
// "Foo" ) runs Foo with the one parameter 10. An empty list or an unknown name leaves the result
// untouched.
void THarbourVM::CallScriptFunction(THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &vm)
{
    if (args.IsEmpty())
        return;
    const QString name = QString::fromLatin1(args.Last()->AsText());
    args.RemoveLast(1);
    if (!vm.HasFunction(name))
        return;
    // Checked before translation, so a runaway recursion fails with the depth message rather than
    // through the machine's own stack.
    if (vm.m_depth >= kMaxCallDepth)
        vm.Fail(Tr("Chamadas aninhadas demais (mais de %1) ao chamar %2 na linha %3")
                    .arg(kMaxCallDepth)
                    .arg(name)
                    .arg(vm.m_line));
    QByteArray failed;
    // Null when the function cannot be translated; m_lastError then holds the reason.
    const TCompiledFunction *f = vm.FunctionFor(name, failed);
    if (!f)
        throw TScriptError(vm.m_lastError); // silent machine: the run still ends here
    result = vm.Execute(f->Code, &args);
}

// One loop over the byte code. It uses an evaluation stack, a stack of names awaiting a call, and
// a scratch argument list. It ends at RETVALUE, at ENDPROC, at a call to __QUIT, or at the end of
// the bytes.
void THarbourVM::ExecuteBody(const QByteArray &codeToRun, const THB_ITEMLIST *params, THB_ITEM &result)
{
    // A host routine may load another script or change the entry point while
    // this code runs: the copy (shared, not duplicated) keeps its bytes alive.
    const QByteArray code = codeToRun;
    const std::vector<TCompiledSymbol> &symbols = m_script->Symbols();
    // The symbols reference points into m_script. Holding this shared pointer keeps that vector
    // alive even if a host routine replaces m_script during the run.
    const TCompiledScriptPtr keepScript = m_script;
    const auto *c = reinterpret_cast<const uint8_t *>(code.constData());
    const qsizetype len = code.size();
    qsizetype pos = 0;
    int baseLine = 0;
    THB_ITEMLIST eval;
    THB_ITEMLIST args;
    QStringList names;
    THB_ITEM work;
    uint8_t op = 0;

    // An unlisted instruction is named by its decimal number in messages.
    auto opName = [&op] {
        const QByteArray n = pcode::OpcodeName(op);
        return n.isEmpty() ? QString::number(op) : QString::fromLatin1(n);
    };
    auto need = [&](int count) {
        if (eval.Count() < count)
            Fail(Tr("P-code inválido: faltam valores na pilha para %1 na linha %2").arg(opName()).arg(m_line));
    };
    // Every operand byte must lie inside the code. For example, PUSHINT at position 8 of a 10-byte
    // code needs 8 + 1 + 2 = 11 bytes and fails.
    auto operands = [&](qsizetype bytes) {
        if (pos + 1 + bytes > len)
            Fail(Tr("P-code inválido: instrução %1 incompleta na linha %2").arg(opName()).arg(m_line));
    };
    auto u8at = [&](qsizetype at) { return c[at]; };
    // Operands are little-endian: bytes 0x34 0x12 read as 0x1234.
    auto u16at = [&](qsizetype at) { return uint16_t(c[at] | (c[at + 1] << 8)); };
    auto s16at = [&](qsizetype at) { return int16_t(u16at(at)); };
    // Returns the new slot, so PUSHMEMVARREF can mark that copy as a reference.
    auto push = [&](const THB_ITEM &v) -> THB_ITEM * {
        if (eval.Count() >= kMaxStackDepth)
            Fail(Tr("P-code inválido: pilha de avaliação excedida na linha %1").arg(m_line));
        return eval.Add(v);
    };
    auto top = [&]() -> THB_ITEM & { return *eval.Last(); };
    // at(0) is the top of the stack, at(1) the value below it.
    auto at = [&](int fromTop) -> THB_ITEM & { return *eval.Items(eval.Count() - 1 - fromTop); };
    // The index is first checked against the symbol table. It must then name a variable slot; a
    // symbol that is, for example, only a function name is refused.
    auto memvar = [&](int symbol) -> THB_ITEM & {
        if (size_t(symbol) >= symbols.size())
            Fail(Tr("P-code inválido: símbolo %1 inexistente na linha %2").arg(symbol).arg(m_line));
        THB_ITEM *v = MemvarAt(symbols[size_t(symbol)].Memvar);
        if (!v)
            Fail(Tr("O símbolo %1 não é uma variável de memória (linha %2)").arg(symbols[size_t(symbol)].Name).arg(m_line));
        return *v;
    };
    // The distance counts from the jump's own opcode, not from the byte after its operands. The
    // target must be a byte inside the code, so jumping exactly to the end is refused. Callers
    // `continue` to skip the usual advance.
    auto jump = [&](int distance) {
        const qsizetype target = pos + distance;
        if (target < 0 || target >= len)
            Fail(Tr("P-code inválido: salto para fora do código na linha %1").arg(m_line));
        pos = target;
    };
    auto textOf = [&](const THB_ITEM &v) {
        QByteArray out;
        if (!v.AsTextLimited(out, kMaxTextBytes))
            Fail(Tr("Texto maior que o limite de %1 MB na linha %2").arg(kMaxTextBytes >> 20).arg(m_line));
        return out;
    };
    // The size is checked before joining, so no oversized text is ever built.
    auto concat = [&](const QByteArray &a, const QByteArray &b) {
        if (a.size() + b.size() > kMaxTextBytes)
            Fail(Tr("Texto maior que o limite de %1 MB na linha %2").arg(kMaxTextBytes >> 20).arg(m_line));
        return a + b;
    };
    // Replaces the two operands by the work value.
    auto replaceTwo = [&] {
        eval.RemoveLast(2);
        push(work);
    };
    // Pops the pending name and runs its host routine. Returns false only for __QUIT. That call
    // ends this code, with no result, and returns to whatever ran it.
    auto call = [&](int argc, bool function) {
        if (names.isEmpty())
            Fail(Tr("P-code inválido: chamada sem nome de função na linha %1").arg(m_line));
        const QString name = names.takeLast();
        const THB_PROCITEM *entry = FindFunction(name, args);
        if (name.compare(QLatin1String("__QUIT"), Qt::CaseInsensitive) == 0)
            return false;
        if (!entry)
            Fail(Tr("Chamada à função não suportada ") + name + Tr(" solicitada na linha ") + QString::number(m_line));
        need(argc + 1);
        // The NIL pushed before the arguments moves along with them. For Foo(1, 2), the stack's
        // [NIL, 1, 2] becomes args [NIL, 1, 2], and the next line leaves [1, 2].
        eval.MoveLastToFront(argc + 1, args);
        args.Delete(0); // the NIL the compiler pushes before the arguments
        work.Clear();
        // Copied first because the routine may change the registry that holds the entry.
        const THostRoutine routine = entry->Callback; // a routine may change the registry
        if (routine)
            routine(args, work, *this);
        args.Clear();
        // A function leaves its result on the stack. A procedure (DO) ends its statement, so both
        // stacks are emptied.
        if (function) {
            push(work);
        } else {
            eval.Clear();
            names.clear();
        }
        return true;
    };

    while (pos < len) {
        ++m_steps;
        // A limit of zero or less turns the limit off.
        if (m_stepLimit > 0 && m_steps > m_stepLimit)
            Fail(Tr("Execução interrompida: limite de instruções atingido na linha %1").arg(m_line));
        // Polled only when the low 12 bits of the count are zero, that is once every 4096 steps,
        // to keep the callback's cost small.
        if (m_stopCheck && (m_steps & 4095) == 0 && m_stopCheck())
            Fail(Tr("Execução interrompida na linha %1").arg(m_line));

        op = c[pos];
        qsizetype size = 1;
        switch (op) {
        case pcode::AND:
        case pcode::OR: {
            need(2);
            // Both operands are already on the stack, so both are always evaluated.
            const bool a = at(1).AsLogical(), b = at(0).AsLogical();
            work.SetLogical(op == pcode::AND ? (a && b) : (a || b));
            replaceTwo();
            break;
        }
        case pcode::NOT:
            need(1);
            top().SetLogical(!top().AsLogical());
            break;
        case pcode::EQUAL:
        case pcode::EXACTLYEQUAL:
        case pcode::NOTEQUAL: {
            need(2);
            // With table rules, == on two texts compares the bytes exactly. So "ABC" == "AB" is
            // false even though "ABC" = "AB" is true.
            const bool eq = m_tableRules && op == pcode::EXACTLYEQUAL && at(1).IsText() && at(0).IsText()
                                ? at(1).StrValue() == at(0).StrValue()
                                : Equal(at(1), at(0), m_tableRules);
            work.SetLogical(op == pcode::NOTEQUAL ? !eq : eq);
            replaceTwo();
            break;
        }
        case pcode::LESS:
        case pcode::LESSEQUAL:
        case pcode::GREATER:
        case pcode::GREATEREQUAL: {
            need(2);
            int cmp = 0;
            bool r = false;
            if (Order(at(1), at(0), cmp, m_tableRules))
                r = op == pcode::LESS ? cmp < 0 : op == pcode::LESSEQUAL ? cmp <= 0 : op == pcode::GREATER ? cmp > 0 : cmp >= 0;
            work.SetLogical(r);
            replaceTwo();
            break;
        }
        case pcode::PLUS:
        case pcode::MINUS: {
            need(2);
            const THB_ITEM &l = at(1), &r = at(0);
            const char lt = l.ItemType(), rt = r.ItemType();
            const bool plus = op == pcode::PLUS;
            auto isNum = [](char k) { return k == 'N' || k == 'R'; };
            // Integer-kind operands are added in 64 bits. Two dates give a real. A date with a
            // number moves by whole days. A number minus a date gives a real. Any other pairing,
            // for either operator, joins the two texts.
            if (lt == 'N' && rt == 'N') {
                const int64_t a = l.IntValue(), b = r.IntValue();
                SetWhole(work, plus ? a + b : a - b);
            } else if ((isNum(lt) && isNum(rt)) || (lt == 'D' && rt == 'D')) {
                work.SetReal(plus ? l.AsNumber() + r.AsNumber() : l.AsNumber() - r.AsNumber());
            } else if (lt == 'D' && isNum(rt)) {
                work.SetDate(l.NumValue() + (plus ? 1.0 : -1.0) * r.AsInteger());
            } else if (isNum(lt) && rt == 'D') {
                if (plus)
                    work.SetDate(r.NumValue() + l.AsInteger());
                else
                    work.SetReal(l.AsNumber() - r.AsNumber());
            } else {
                work.SetText(concat(textOf(l), textOf(r)));
            }
            // The width rule applies with table rules and known decimals. For example, 1.25 + 3
            // keeps 2 decimals, giving a width of 13.
            if (m_tableRules && isNum(lt) && isNum(rt) && KnownDecimals(l) >= 0 && KnownDecimals(r) >= 0)
                SetComputedLength(work, qMax(KnownDecimals(l), KnownDecimals(r)));
            replaceTwo();
            break;
        }
        case pcode::MULT: {
            need(2);
            const THB_ITEM &l = at(1), &r = at(0);
            // Two integer-kind operands multiply in 64 bits: 65536 * 65536 gives the real
            // 4294967296.
            if (l.ItemType() == 'N' && r.ItemType() == 'N')
                SetWhole(work, int64_t(l.IntValue()) * int64_t(r.IntValue()));
            else
                work.SetReal(l.AsNumber() * r.AsNumber());
            // The decimals add up: 1.5 * 2.25 gets 3 decimals and a width of 14.
            if (m_tableRules && l.IsNumeric() && r.IsNumeric() && KnownDecimals(l) >= 0 && KnownDecimals(r) >= 0)
                SetComputedLength(work, KnownDecimals(l) + KnownDecimals(r));
            replaceTwo();
            break;
        }
        case pcode::DIVIDE: {
            need(2);
            const double d = at(0).AsNumber();
            // Division is never an error. A zero divisor gives the integer 0; any other division
            // gives a real, so 6 / 3 gives 2.0.
            if (d != 0)
                work.SetReal(at(1).AsNumber() / d);
            else
                work.SetInteger(0);
            replaceTwo();
            break;
        }
        case pcode::MODULUS: {
            need(2);
            const int32_t a = at(1).AsInteger(), b = at(0).AsInteger();
            // Both operands are taken as integers. The -1 divisor answers 0, which is the value of
            // every a % -1, without evaluating INT_MIN % -1, which overflows. The sign follows the
            // dividend: -7 % 3 gives -1.
            if (b == 0)
                Fail(Tr("Divisão por zero na linha %1").arg(m_line));
            work.SetInteger(b == -1 ? 0 : a % b);
            replaceTwo();
            break;
        }
        case pcode::POWER:
            need(2);
            work.SetReal(std::pow(at(1).AsNumber(), at(0).AsNumber()));
            replaceTwo();
            break;
        case pcode::NEGATE:
            need(1);
            if (m_tableRules && top().IsNumeric()) {
                // Harbour keeps the kind and the decimals of what it
                // negates; the width is that of a computed number.
                THB_ITEM &v = top();
                const int decimals = KnownDecimals(v);
                // INT_MIN has no 32-bit negation, so it becomes a real.
                if (v.ItemType() == 'N' && v.IntValue() != std::numeric_limits<int32_t>::min())
                    v.SetInteger(-v.IntValue());
                else
                    v.SetReal(-v.AsNumber());
                if (decimals > 0)
                    SetComputedLength(v, decimals);
                break;
            }
            // Outside table rules, every negation gives a real: -(5) gives -5.0.
            top().SetReal(-top().AsNumber());
            break;
        case pcode::INC:
            need(1);
            // Reals stay real. Every other kind goes through AsInteger and is widened to a real
            // past 32 bits.
            if (top().ItemType() == 'R')
                top().SetReal(top().NumValue() + 1);
            else
                SetWhole(top(), int64_t(top().AsInteger()) + 1);
            break;
        case pcode::ADDINT: {
            operands(2);
            size = 3;
            need(1);
            // The operand is a signed 16-bit value. A text gets its decimal digits appended, so
            // "A" with 5 gives "A5". A date moves by that many days. Kinds not listed are left
            // unchanged.
            const int n = s16at(pos + 1);
            THB_ITEM &v = top();
            switch (v.ItemType()) {
            case 'C':
                v.SetText(concat(v.StrValue(), QByteArray::number(n)));
                break;
            case 'N':
                SetWhole(v, int64_t(v.IntValue()) + n);
                break;
            case 'R':
                v.SetReal(v.NumValue() + n);
                break;
            case 'D':
                v.SetDate(v.NumValue() + n);
                break;
            default:
                break;
            }
            break;
        }
        case pcode::INSTRING: {
            need(2);
            const THB_ITEM &l = at(1), &r = at(0);
            bool found = false;
            if (l.IsText() && r.IsText()) {
                // An empty left text is never found, so "" $ "abc" is .F.
                found = !l.StrValue().isEmpty() && r.StrValue().contains(l.StrValue());
            } else if (r.IsArray()) {
                // An array is searched by the registered "ascan" routine, with the array and then
                // the value. A nonzero position means found. Without "ascan", the answer is .F.
                if (const THB_PROCITEM *ascan = HostFunctionRegistry().Find(QStringLiteral("ascan"))) {
                    const THostRoutine routine = ascan->Callback;
                    THB_ITEMLIST scanArgs;
                    scanArgs.Add(r);
                    scanArgs.Add(l);
                    THB_ITEM position;
                    if (routine)
                        routine(scanArgs, position, *this);
                    found = position.AsInteger() != 0;
                }
            }
            work.SetLogical(found);
            replaceTwo();
            break;
        }
        case pcode::LEFT:
        case pcode::RIGHT: {
            operands(2);
            size = 3;
            need(1);
            // The count is unsigned 16 bits. A non-text operand becomes the empty text.
            const int n = u16at(pos + 1);
            THB_ITEM &v = top();
            if (v.IsText())
                v.SetText(op == pcode::LEFT ? v.StrValue().left(n) : v.StrValue().right(n));
            else
                v.SetText(QByteArray());
            break;
        }
        case pcode::ARRAYPUSH: {
            need(2);
            work.Clear();
            // at(1) is the array and at(0) the index. Work is cleared first, so it is NIL unless
            // GetElement fills it.
            at(1).GetElement(at(0).AsInteger(), work);
            replaceTwo();
            break;
        }
        case pcode::ARRAYPOP: {
            // The stack holds the value, then the array, then the index on top.
            need(3);
            THB_ITEM &array = at(1);
            const THB_ITEM &value = at(2);
            // Arrays are shared, so the copy on the stack is the array the
            // variable (or the enclosing array) holds.
            if (array.IsArray() && !array.CanHold(value))
                Fail(Tr("Um array não pode conter a si mesmo (linha %1)").arg(m_line));
            array.SetElement(at(0).AsInteger(), value);
            eval.RemoveLast(3);
            break;
        }
        case pcode::ARRAYGEN: {
            operands(2);
            size = 3;
            // Takes the top n values, in stack order, as the elements; n = 0 makes an empty array.
            const int n = u16at(pos + 1);
            need(n);
            THB_ITEMLIST elements;
            eval.MoveLastToFront(n, elements);
            work.ArrayFromList(elements);
            push(work);
            break;
        }
        case pcode::PUSHNIL:
            work.Clear();
            push(work);
            break;
        case pcode::TRUE_:
        case pcode::FALSE_:
            work.SetLogical(op == pcode::TRUE_);
            push(work);
            break;
        case pcode::ZERO:
        case pcode::ONE:
            work.SetInteger(op == pcode::ONE ? 1 : 0);
            push(work);
            break;
        case pcode::PUSHBYTE:
            operands(1);
            size = 2;
            // The byte is signed, so 0xFF pushes -1.
            work.SetInteger(int8_t(u8at(pos + 1)));
            push(work);
            break;
        case pcode::PUSHINT:
            operands(2);
            size = 3;
            work.SetInteger(s16at(pos + 1));
            push(work);
            break;
        case pcode::PUSHDOUBLE: {
            operands(10);
            size = 11;
            uint64_t bits = 0;
            // Only the first eight operand bytes are read, as a little-endian double; the
            // remaining two are skipped with the instruction.
            for (int k = 7; k >= 0; --k)
                bits = (bits << 8) | c[pos + 1 + k];
            work.SetReal(std::bit_cast<double>(bits));
            push(work);
            break;
        }
        case pcode::PUSHSTRSHORT: {
            operands(1);
            // The length byte counts every following byte, and the last one is left out: n = 4
            // over "ABC" plus one more byte pushes "ABC".
            const int n = u8at(pos + 1);
            operands(1 + n);
            size = 2 + n;
            work.SetText(n > 0 ? code.mid(pos + 2, n - 1) : QByteArray());
            push(work);
            break;
        }
        case pcode::PUSHMEMVAR:
        case pcode::PUSHVARIABLE:
        case pcode::PUSHMEMVARREF: {
            operands(2);
            size = 3;
            // All three push a copy of the variable's value. The reference form also marks that
            // copy.
            THB_ITEM *v = push(memvar(u16at(pos + 1)));
            if (op == pcode::PUSHMEMVARREF)
                v->SetByRef(true);
            break;
        }
        case pcode::POPVARIABLE:
            operands(2);
            size = 3;
            need(1);
            // Assigns the top value to the variable, then drops it.
            memvar(u16at(pos + 1)).Assign(top());
            eval.RemoveLast(1);
            break;
        case pcode::POP:
            need(1);
            eval.RemoveLast(1);
            break;
        case pcode::DUPLICATE:
            need(1);
            push(top());
            break;
        case pcode::PARAMETER: {
            operands(3);
            size = 4;
            // Only a called function has parameters. The index is 1-based, and an absent one
            // clears the variable. The outermost run leaves its variables as they are.
            if (params) {
                THB_ITEM &v = memvar(u16at(pos + 1));
                const int k = u8at(pos + 3);
                if (k >= 1 && k <= params->Count())
                    v.Assign(params->Items(k - 1));
                else
                    v.Clear();
            }
            break;
        }
        case pcode::PUSHSYMNEAR: {
            operands(1);
            size = 2;
            // Only the name is kept. The call instruction that follows pops it.
            const int symbol = u8at(pos + 1);
            if (size_t(symbol) >= symbols.size())
                Fail(Tr("P-code inválido: símbolo %1 inexistente na linha %2").arg(symbol).arg(m_line));
            if (names.size() >= kMaxStackDepth)
                Fail(Tr("P-code inválido: pilha de avaliação excedida na linha %1").arg(m_line));
            names << symbols[size_t(symbol)].Name;
            break;
        }
        case pcode::FUNCTIONSHORT:
        case pcode::DOSHORT:
            operands(1);
            size = 2;
            // FUNCTIONSHORT and DOSHORT take a one-byte argument count. DO takes a 16-bit count. A
            // false return (__QUIT) ends this code at once.
            if (!call(u8at(pos + 1), op == pcode::FUNCTIONSHORT))
                return;
            break;
        case pcode::DO:
            operands(2);
            size = 3;
            if (!call(u16at(pos + 1), false))
                return;
            break;
        case pcode::JUMPNEAR:
            operands(1);
            // A signed 8-bit distance. `continue` skips the usual advance.
            jump(int8_t(u8at(pos + 1)));
            continue;
        case pcode::JUMP:
            operands(2);
            jump(s16at(pos + 1));
            continue;
        case pcode::JUMPFALSENEAR:
        case pcode::JUMPTRUENEAR:
        case pcode::JUMPFALSE: {
            // The condition is popped whether the jump is taken or not. Only JUMPFALSE has a wide
            // 16-bit distance.
            const bool wide = op == pcode::JUMPFALSE;
            operands(wide ? 2 : 1);
            size = wide ? 3 : 2;
            need(1);
            const bool value = top().AsLogical();
            eval.RemoveLast(1);
            const bool taken = op == pcode::JUMPTRUENEAR ? value : !value;
            if (taken) {
                jump(wide ? s16at(pos + 1) : int8_t(u8at(pos + 1)));
                continue;
            }
            break;
        }
        case pcode::FORTEST: {
            need(3);
            const double counter = at(2).AsNumber(), end = at(1).AsNumber(), step = at(0).AsNumber();
            // The stack holds the counter, the end and the step. A step of zero counts as
            // ascending, so the loop goes on while counter <= end.
            work.SetLogical(step >= 0 ? counter <= end : counter >= end);
            eval.RemoveLast(3);
            push(work);
            break;
        }
        // Frames reserve nothing here; their operands are only skipped.
        case pcode::FRAME:
        case pcode::SFRAME:
            operands(2);
            size = 3;
            break;
        case pcode::LARGEFRAME:
            operands(3);
            size = 4;
            break;
        case pcode::BASELINE:
            operands(2);
            size = 3;
            // Sets the base that later LINEOFFSET instructions add to.
            baseLine = u16at(pos + 1);
            m_line = baseLine;
            break;
        case pcode::LINEOFFSET:
            operands(1);
            size = 2;
            m_line = baseLine + u8at(pos + 1);
            // Every statement starts with empty stacks.
            eval.Clear();
            args.Clear();
            names.clear();
            break;
        case pcode::RETVALUE:
            need(1);
            // Copies the top value into the result and ends this code.
            result.Assign(top());
            return;
        case pcode::ENDPROC:
            return;
        // Any other byte moves one step ahead without effect.
        default:
            break;
        }
        pos += size;
    }
}

} // namespace vorn
