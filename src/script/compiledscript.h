#pragma once
// A loaded build script as the machine runs it: the functions it declares,
// its symbol table and, per function, the p-code ready to run. It is built
// once (from the C text the script compiler writes, or by the compiler
// itself) and never changes afterwards, so several machines may share one
// and run it at the same time on different threads; each machine keeps its
// own memory variables.
//
// Reading the C text never fails but for its size: a function whose body
// cannot be translated (a refused instruction, p-code larger than the
// machine's buffer) is kept with the reason, and the machine reports it when
// that function is to run, as it always did.

#include "core/error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

// The error a script run or a translation ends with.
class TScriptError : public VornError
{
public:
    using VornError::VornError;
};

struct TCompiledSymbol
{
    QString Name;
    int Memvar = -1; // index among the script's memory variables, -1 for a function name
};

struct TCompiledFunction
{
    enum class TFailure { None, IllegalInstruction, TooLarge };

    // The p-code with the ENDPROC the loader appends; only ENDPROC when the
    // body could not be translated.
    QByteArray Code;
    TFailure Failure = TFailure::None;
    QString Instruction; // IllegalInstruction: its name without "HB_P_"
    // The source line the body named last (BASELINE / LINEOFFSET) before
    // its end or its failure.
    int32_t Line = 0;

    bool operator==(const TCompiledFunction &) const = default;
};

class TCompiledScript
{
public:
    // The translated p-code of one function never exceeds this many bytes.
    static constexpr int kCodeBufferSize = 5000;

    // Reads the declarations, the symbol table and every function body of
    // the C text. Throws TScriptError when the text is too large to read.
    static std::shared_ptr<const TCompiledScript> FromText(const QByteArray &text);
    // The message of that error.
    static QString TooLargeMessage();

    // Translates the body of "HB_FUNC( <upperName> )" straight from the C
    // text, looking for its header from `bodiesStart` (an offset into the
    // text). This is what FromText does once per function; `found` tells
    // whether the header was there.
    static TCompiledFunction TranslateFromText(const QByteArray &text, qsizetype bodiesStart, const QByteArray &upperName,
                                               bool *found);

    // --- Building (the loader and the script compiler) -----------------------------
    void AddDeclaration(const QString &name);
    // `first`: the symbol flagged HB_FS_FIRST. Memory variables are numbered
    // in the order they are added.
    void AddSymbol(const QString &name, bool memvar, bool first);
    // The body of "HB_FUNC( <header> )"; a later body of the same header is
    // never reached, as in the text.
    void AddBody(const QByteArray &header, TCompiledFunction function);
    void SetTextLength(int32_t length, qsizetype bodiesStart);

    // --- Reading -------------------------------------------------------------------
    const QStringList &Funcs() const { return m_funcs; }
    // Letter case and surrounding blanks ignored.
    bool HasFunction(const QString &name) const;
    const std::vector<TCompiledSymbol> &Symbols() const { return m_symbols; }
    const QStringList &MemvarNames() const { return m_memvarNames; }
    // Letter case ignored; the first variable of that name, -1 when unknown.
    int IndexOfMemvar(const QString &name) const;
    const QString &FirstSymbol() const { return m_firstSymbol; }
    // The body whose header names exactly `upperName`; none when missing.
    const TCompiledFunction *Body(const QByteArray &upperName) const;
    int32_t TextLength() const { return m_textLength; }
    qsizetype BodiesStart() const { return m_bodiesStart; }

    // Same declarations, symbols and bodies.
    bool operator==(const TCompiledScript &other) const;

private:
    QStringList m_funcs;
    QHash<QString, int> m_funcIndex; // upper-cased name -> first index
    std::vector<TCompiledSymbol> m_symbols;
    QStringList m_memvarNames;
    QHash<QString, int> m_memvarIndex; // upper-cased name -> first index
    QString m_firstSymbol;
    std::vector<QByteArray> m_headers;
    std::vector<TCompiledFunction> m_bodies;
    QHash<QByteArray, int> m_bodyIndex;
    int32_t m_textLength = 0;
    qsizetype m_bodiesStart = 0;
};

using TCompiledScriptPtr = std::shared_ptr<const TCompiledScript>;

} // namespace vorn
