#pragma once
// The p-code of one script function while it is being compiled: a list of
// instructions whose jumps point to labels and whose symbol operands point to
// symbol ids; both are resolved when the function is complete.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace vorn::scriptc {

struct TInstruction
{
    uint8_t Op = 0;
    QByteArray Operands;
    int Position = 0; // byte offset of the opcode in the function
    int Label = -1;   // jumps: the target label
    int Symbol = -1;  // symbol operands: the compiler's symbol id
    int File = 0;     // source position of the statement, for messages
    int Line = 0;
    QByteArray Comment;
};

class TPCodeFunction
{
public:
    // A function's p-code (with its final ENDPROC) must fit the machine's
    // buffer, which also takes the ENDPROC the loader appends.
    static constexpr int kMaxCodeBytes = 4999;

    QByteArray Name; // upper case
    int File = 0;
    int Line = 0;

    int Size() const { return m_size; }
    const std::vector<TInstruction> &Instructions() const { return m_code; }
    std::vector<TInstruction> &Instructions() { return m_code; }

    // Where following instructions come from.
    void SetSource(int file, int line)
    {
        m_file = file;
        m_line = line;
    }

    // Past the size limit instructions are only counted (the function is
    // refused anyway), so that no source can make the list grow without end.
    // Returns whether the instruction was kept.
    bool Emit(uint8_t op, QByteArray operands = {}, QByteArray comment = {});
    void EmitSymbol(uint8_t op, int symbol, int operandBytes, QByteArray comment, QByteArray extra = {});

    int NewLabel();
    // `statementLevel`: control may arrive here from statements compiled
    // under another base line, so the next line marker must be a BASELINE.
    void Bind(int label, bool statementLevel);
    bool IsBound(int label) const { return m_labels[size_t(label)] >= 0; }
    // An unconditional (JUMP) or conditional (JUMPFALSE) jump.
    void Jump(int label);
    void JumpFalse(int label);

    // Marks the start of a statement on `line`; returns false when the line
    // does not fit the 16-bit BASELINE operand.
    bool MarkLine(int line);

    // Fills in jump distances. Returns false (with the instruction) when a
    // distance does not fit its operand.
    bool ResolveJumps(const TInstruction **bad);

private:
    void EmitJump(uint8_t nearOp, uint8_t farOp, int label);

    std::vector<TInstruction> m_code;
    std::vector<int> m_labels; // position, -1 while unbound
    int m_size = 0;
    int m_knownBase = -1;
    int m_file = 0;
    int m_line = 0;
};

} // namespace vorn::scriptc
