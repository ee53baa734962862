#pragma once
// Builds compiled-script C text for tests: declarations, a symbol table and
// one p-code initialiser list per function, written as the script compiler
// writes them, plus helpers that spell instructions as initialiser tokens.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace vorn::test {

class TScriptText
{
public:
    // Index of the symbol, added when new. The first function added is
    // flagged as the program's first function.
    int Symbol(const QString &name);
    int Memvar(const QString &name);
    // A function with its initialiser tokens (see the helpers below).
    void Function(const QString &name, const QByteArray &tokens);
    QByteArray Text() const;

private:
    struct TSym
    {
        QString name;
        bool memvar = false;
        bool function = false;
    };
    std::vector<TSym> m_symbols;
    std::vector<std::pair<QString, QByteArray>> m_functions;
};

// Initialiser tokens of single instructions.
QByteArray Op(const char *name); // "HB_P_<name>, "
QByteArray PushByte(int n);
QByteArray PushInt(int n);
QByteArray PushDouble(double x);
QByteArray PushStr(const QByteArray &s);
QByteArray Word(const char *name, int operand); // an instruction with a 16-bit operand
QByteArray Byte(const char *name, int operand); // an instruction with an 8-bit operand
QByteArray Line(int line);                     // HB_P_BASELINE
QByteArray LineOffset(int k);                  // HB_P_LINEOFFSET

} // namespace vorn::test
