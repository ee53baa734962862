#pragma once
// The C writer of the build-script compiler: writes the generated functions
// and symbols as the C text `vorn script compile` prints and the script
// machine's loader reads (function declarations, the symbol table, one
// p-code initialiser list per function). The layout is fixed: the loader
// and a golden test depend on it.

#include "scriptc/scriptcodegenerator.h"

#include <QByteArray>
#include <QString>

namespace vorn::scriptc {

class TScriptCWriter
{
public:
    explicit TScriptCWriter(const TScriptCodeGenerator &generator) : m_gen(generator) {}

    // The text for the script `sourceFile` (its name goes into the first
    // comment and the symbol table's name). `bodiesStart`: where the
    // function bodies start, past the symbol table, as the loader finds it.
    QByteArray Write(const QString &sourceFile, qsizetype *bodiesStart = nullptr) const;

private:
    const TScriptCodeGenerator &m_gen;
};

} // namespace vorn::scriptc
