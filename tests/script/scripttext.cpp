/*
 * Builds the C text of a compiled script for tests, in a fixed order: a declaration for each added
 * function plus QOUT, a symbol table whose flags come from the Symbol, Memvar and Function calls,
 * and one p-code initialiser per function. Symbol indices are handed out in first-use order. The
 * free helpers each spell one instruction as comma-terminated tokens, which callers join and pass
 * to Function.
 */
#include "scripttext.h"

#include <cstring>

namespace vorn::test {

int TScriptText::Symbol(const QString &name)
{
    // The search is linear and case-sensitive, so a repeated name gets back its first index, while
    // "Main" and "MAIN" become two symbols.
    for (size_t i = 0; i < m_symbols.size(); ++i)
        if (m_symbols[i].name == name)
            return int(i);
    m_symbols.push_back(TSym{name});
    return int(m_symbols.size()) - 1;
}

int TScriptText::Memvar(const QString &name)
{
    const int i = Symbol(name);
    m_symbols[size_t(i)].memvar = true;
    return i;
}

void TScriptText::Function(const QString &name, const QByteArray &tokens)
{
    // The symbol keeps the case it was given, while the declaration and the body use the
    // upper-cased name. Calling this twice with one name adds one symbol but two bodies.
    m_symbols[size_t(Symbol(name))].function = true;
    m_functions.emplace_back(name.toUpper(), tokens);
}

QByteArray TScriptText::Text() const
{
    QByteArray t = "/*\n * Compiled build script\n */\n\n#include \"hbvmpub.h\"\n#include \"hbinit.h\"\n\n";
    for (const auto &f : m_functions)
        t += "HB_FUNC( " + f.first.toLatin1() + " );\n";
    t += "HB_FUNC_EXTERN( QOUT );\n\n";
    t += "HB_INIT_SYMBOLS_BEGIN( hb_vm_SymbolInit_TEST )\n";
    bool first = true;
    for (const TSym &s : m_symbols) {
        QByteArray flags = "HB_FS_PUBLIC";
        // FIRST goes to the earliest function in symbol order, not to the first Function call. For
        // example, after Symbol("X") and then Function("Main"), MAIN at index 1 gets FIRST.
        if (s.function && first) {
            flags += " | HB_FS_FIRST";
            first = false;
        }
        if (s.function)
            flags += " | HB_FS_LOCAL";
        if (s.memvar)
            flags += " | HB_FS_MEMVAR";
        t += "{ \"" + s.name.toLatin1() + "\", {" + flags + "}, {NULL}, NULL },\n";
    }
    t += "HB_INIT_SYMBOLS_END( hb_vm_SymbolInit_TEST )\n\n";
    for (const auto &f : m_functions) {
        t += "HB_FUNC( " + f.first.toLatin1() + " )\n{\n   static const BYTE pcode[] =\n   {\n\t";
        t += f.second;
        t += "\n   };\n\n   hb_vmExecute( pcode, symbols );\n}\n\n";
    }
    return t;
}

QByteArray Op(const char *name) { return "HB_P_" + QByteArray(name) + ", "; }

QByteArray PushByte(int n) { return Byte("PUSHBYTE", n); }

QByteArray PushInt(int n) { return Word("PUSHINT", n); }

QByteArray PushDouble(double x)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &x, 8);
    QByteArray t = Op("PUSHDOUBLE");
    for (unsigned char b : bytes)
        t += QByteArray::number(b) + ", ";
    return t + "10, 2, ";
}

QByteArray PushStr(const QByteArray &s)
{
    // The length operand counts the closing 0 token, so PushStr("ab") gives "HB_P_PUSHSTRSHORT, 3,
    // 'a', 'b', 0, ".
    QByteArray t = Op("PUSHSTRSHORT") + QByteArray::number(s.size() + 1) + ", ";
    for (char ch : s)
        t += "'" + QByteArray(1, ch) + "', ";
    return t + "0, ";
}

QByteArray Word(const char *name, int operand)
{
    // The operand is masked to 16 bits and written low byte first: 300 gives "44, 1, " and -1
    // gives "255, 255, ".
    const unsigned v = unsigned(operand) & 0xFFFFu;
    return Op(name) + QByteArray::number(v & 0xFF) + ", " + QByteArray::number(v >> 8) + ", ";
}

// Only the low 8 bits are kept, so -1 becomes 255.
QByteArray Byte(const char *name, int operand) { return Op(name) + QByteArray::number(unsigned(operand) & 0xFFu) + ", "; }

QByteArray Line(int line) { return Word("BASELINE", line); }

QByteArray LineOffset(int k) { return Byte("LINEOFFSET", k); }

} // namespace vorn::test
