/*
 * Builds one function's instruction list while counting the bytes each instruction will take, so
 * every instruction knows its byte offset before the code is ever laid out. Labels are bound to
 * those offsets. A backward jump to a bound label that is close enough gets a one-byte distance at
 * once; any other jump gets two zero bytes plus its label, and ResolveJumps fills those bytes in,
 * so it must run after the whole body is emitted. Line markers are encoded relative to the last
 * BASELINE that was emitted.
 */
#include "scriptc/pcodefunction.h"
#include "script/pcode.h"

namespace vorn::scriptc {

bool TPCodeFunction::Emit(uint8_t op, QByteArray operands, QByteArray comment)
{
    // Past the limit the size still grows by the would-be instruction, so callers comparing Size()
    // with kMaxCodeBytes keep seeing the overflow.
    if (m_size > kMaxCodeBytes) {
        m_size += 1 + int(operands.size());
        return false;
    }
    TInstruction i;
    i.Op = op;
    i.Operands = std::move(operands);
    // Position is the size before this instruction, i.e. its opcode's offset; jump distances are
    // measured from it.
    i.Position = m_size;
    i.File = m_file;
    i.Line = m_line;
    i.Comment = std::move(comment);
    m_size += 1 + int(i.Operands.size());
    m_code.push_back(std::move(i));
    return true;
}

void TPCodeFunction::EmitSymbol(uint8_t op, int symbol, int operandBytes, QByteArray comment, QByteArray extra)
{
    // The zero bytes are placeholders for the symbol number; the id is attached only when the
    // instruction was kept.
    if (Emit(op, QByteArray(operandBytes, '\0') + extra, std::move(comment)))
        m_code.back().Symbol = symbol;
}

int TPCodeFunction::NewLabel()
{
    m_labels.push_back(-1);
    return int(m_labels.size()) - 1;
}

void TPCodeFunction::Bind(int label, bool statementLevel)
{
    // The label takes the current byte size: the offset of whatever is emitted next.
    m_labels[size_t(label)] = m_size;
    if (statementLevel)
        m_knownBase = -1;
}

void TPCodeFunction::EmitJump(uint8_t nearOp, uint8_t farOp, int label)
{
    const int target = m_labels[size_t(label)];
    // Only a backward jump to a bound label qualifies: label at 10, size 100 gives -90, emitted as
    // byte 0xA6. Forward or unbound jumps always take the two-byte form.
    if (target >= 0 && target - m_size >= -128) {
        // Backwards to a known place: the short form fits.
        Emit(nearOp, QByteArray(1, char(uint8_t(int8_t(target - m_size)))));
        return;
    }
    if (Emit(farOp, QByteArray(2, '\0')))
        m_code.back().Label = label;
}

void TPCodeFunction::Jump(int label) { EmitJump(pcode::JUMPNEAR, pcode::JUMP, label); }

void TPCodeFunction::JumpFalse(int label) { EmitJump(pcode::JUMPFALSENEAR, pcode::JUMPFALSE, label); }

bool TPCodeFunction::MarkLine(int line)
{
    if (m_knownBase >= 0 && line >= m_knownBase && line - m_knownBase <= 255) {
        Emit(pcode::LINEOFFSET, QByteArray(1, char(uint8_t(line - m_knownBase))), QByteArray::number(line));
        return true;
    }
    if (line < 0 || line > 0xFFFF)
        return false;
    QByteArray operand;
    operand.append(char(line & 0xFF));
    operand.append(char((line >> 8) & 0xFF));
    Emit(pcode::BASELINE, operand, QByteArray::number(line));
    m_knownBase = line;
    return true;
}

bool TPCodeFunction::ResolveJumps(const TInstruction **bad)
{
    for (TInstruction &i : m_code) {
        if (i.Label < 0)
            continue;
        const int target = m_labels[size_t(i.Label)];
        // The distance is from the jump's own opcode offset, and a label that was never bound also
        // fails.
        const int distance = target - i.Position;
        if (target < 0 || distance < -32768 || distance > 32767) {
            if (bad)
                *bad = &i;
            return false;
        }
        const uint16_t d = uint16_t(int16_t(distance));
        i.Operands[0] = char(d & 0xFF);
        i.Operands[1] = char(d >> 8);
    }
    return true;
}

} // namespace vorn::scriptc
