#pragma once
// The script machine: one per compiler definition. It reads the C text the
// script compiler produces (function declarations, the symbol table and one
// p-code initialiser list per function), keeps the script's memory variables,
// translates a function back into p-code bytes when it is to run, and runs it.
//
// Typical use by the build:
//     vm.Load(text);
//     vm.ClearMemvars(); vm.SetMemvarText("cFile", ...);
//     if (vm.HasFunction("Prepare") && vm.SetEntryPoint("Prepare"))
//         ok = vm.Run().AsLogical();
//     ... vm.LastError()
//
// Errors (a missing function, a refused instruction, a call of an unknown
// function, malformed p-code) set LastError. Unless the machine is Silent
// they are also thrown as VornError with the same text; a Silent machine ends
// the failing operation quietly.

#include "core/error.h"
#include "core/messagesink.h"
#include "script/harbouritem.h"
#include "script/harbouritemlist.h"
#include "script/hostfunctions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

// The error a script run or a translation ends with.
class TScriptError : public VornError
{
public:
    using VornError::VornError;
};

class THarbourVM
{
public:
    // The translated p-code of one function never exceeds this.
    static constexpr int kCodeBufferSize = 5000;
    // Script functions calling script functions: deeper calls end the run.
    static constexpr int kMaxCallDepth = 256;
    // Values on the evaluation stack of one function.
    static constexpr int kMaxStackDepth = 1 << 16;
    // Texts the interpreter builds (concatenation, ADDINT) stay below this.
    static constexpr qsizetype kMaxTextBytes = qsizetype(64) * 1024 * 1024;

    THarbourVM();
    ~THarbourVM();
    THarbourVM(const THarbourVM &) = delete;
    THarbourVM &operator=(const THarbourVM &) = delete;

    // --- Loading and translation -------------------------------------------------
    void Reset();
    // Reads the declarations and the symbol table; the text is kept for the
    // translations that follow.
    void Load(const QByteArray &text);
    // Translates the function (blank: the EntryPoint, else the function flagged
    // first) into `buffer`. On failure the buffer holds only ENDPROC.
    bool ParseFunction(QByteArray &buffer, const QString &name);

    const QString &EntryPoint() const { return m_entryPoint; }
    // Translates the function into CodeBuffer when the name differs from the
    // current one. After a failure EntryPoint is empty and CodeBuffer holds
    // only ENDPROC. Returns whether the entry point is ready to run.
    bool SetEntryPoint(const QString &name);
    const QByteArray &CodeBuffer() const { return m_codeBuffer; }

    const QStringList &Funcs() const { return m_funcs; }
    bool HasFunction(const QString &name) const;
    int SymbolCount() const { return static_cast<int>(m_symbols.size()); }
    QString SymbolName(int i) const;
    // Index in the memory variables, -1 when the symbol is no variable (or i
    // is out of range).
    int SymbolMemvar(int i) const;
    const QString &FirstSymbol() const { return m_firstSymbol; }

    const QString &LastError() const { return m_lastError; }
    void SetLastError(const QString &text) { m_lastError = text; }
    int32_t OffSet() const { return m_offset; }
    int32_t Length() const { return m_length; }
    int32_t Line() const { return m_line; }
    const QString &Source() const { return m_source; }
    void SetSource(const QString &source) { m_source = source; }
    bool Silent() const { return m_silent; }
    void SetSilent(bool silent) { m_silent = silent; }

    // --- Memory variables ----------------------------------------------------------
    int MemvarCount() const { return static_cast<int>(m_memvars.size()); }
    QString MemvarName(int i) const;
    THB_ITEM *MemvarAt(int i);
    // Letter case ignored; the first variable of that name. -1 / none when unknown.
    int IndexOfMemvar(const QString &name) const;
    THB_ITEM *Memvar(const QString &name);
    bool SetMemvarText(const QString &name, const QByteArray &text);
    bool SetMemvarLogical(const QString &name, bool flag);
    // Lines "name=value" (no "=": empty value); values are stored as UTF-8.
    bool SetMemvarsFromList(const QStringList &lines);
    bool GetMemvarLogical(const QString &name) const;
    void ClearMemvars();
    // Index of the first variable whose value has the identity n, or -1.
    int FindMemvarByIdentity(int64_t n) const;

    // --- Running -------------------------------------------------------------------
    // Runs CodeBuffer without parameters; the result belongs to the caller.
    THB_ITEM Run();
    // Runs translated p-code. With `params` (even an empty list) PARAMETERS
    // statements read them; without, they change nothing.
    THB_ITEM Execute(const QByteArray &code, const THB_ITEMLIST *params);
    // Nesting of Execute calls right now (0 outside a run).
    int CallDepth() const { return m_depth; }

    // A run stops with an error after this many instructions (0: no limit).
    void SetStepLimit(int64_t steps) { m_stepLimit = steps; }
    int64_t StepLimit() const { return m_stepLimit; }
    // Asked every few thousand instructions; returning true ends the run
    // (the user cancelled the build).
    void SetStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }

    // --- Host functions ------------------------------------------------------------
    // The process-wide registry unless another one is given (tests).
    THostFunctionRegistry &HostFunctionRegistry() const;
    void SetHostFunctions(THostFunctionRegistry *registry) { m_hostFunctions = registry; }
    // The routine a call of `name` runs: the host function of that name, else
    // for a function of the script the routine "*", with a value holding the
    // name put first in `args`. None when neither exists.
    const THB_PROCITEM *FindFunction(const QString &name, THB_ITEMLIST &args) const;
    // The routine "*": runs the script function named by the last argument
    // with the arguments before it.
    static void CallScriptFunction(THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &vm);

    // --- Messages --------------------------------------------------------------------
    // Host functions add rows through here: the row names Source and Line.
    void AddMessage(int kind, const QString &text);
    // The process-wide sink unless another one is given.
    void SetMessageSink(IMessageSink *sink) { m_sink = sink; }

    // Ends the current run (or translation) with `message` as LastError.
    [[noreturn]] void Fail(const QString &message);

private:
    struct TSymbol
    {
        QString Name;
        int Memvar = -1;
    };
    struct TMemvar
    {
        QString Name;
        THB_ITEM Value;
    };

    QByteArray ReadLine();
    bool TranslationFailed(QByteArray &buffer, const QString &message);
    void ExecuteBody(const QByteArray &code, const THB_ITEMLIST *params, THB_ITEM &result);

    QString m_entryPoint;
    std::vector<TSymbol> m_symbols;
    std::vector<TMemvar> m_memvars;
    QHash<QString, int> m_memvarIndex; // upper-cased name -> first index
    QStringList m_funcs;
    QHash<QString, int> m_funcIndex; // upper-cased name
    QString m_lastError;
    int32_t m_offset = 0;
    int32_t m_length = 0;
    int32_t m_line = 0;
    QString m_source;
    bool m_silent = false;
    QByteArray m_text;
    int32_t m_bodiesStart = 0;
    QString m_firstSymbol;
    QByteArray m_codeBuffer;

    int m_depth = 0;
    int64_t m_steps = 0;
    int64_t m_stepLimit = 0;
    std::function<bool()> m_stopCheck;
    THostFunctionRegistry *m_hostFunctions = nullptr;
    IMessageSink *m_sink = nullptr;
};

} // namespace vorn
