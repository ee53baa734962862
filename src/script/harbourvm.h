#pragma once
// The script machine: one per compiler definition. It runs a loaded script
// (TCompiledScript: declarations, symbols and the p-code of each function,
// read once from the C text the script compiler produces or handed over by
// the compiler) and keeps the script's memory variables. The loaded script is
// shared read-only: several machines may run the same one at once, each on
// its own thread with its own variables.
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
#include "script/compiledscript.h"
#include "script/harbouritem.h"
#include "script/harbouritemlist.h"
#include "script/hostfunctions.h"
#include "script/scripthost.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class THarbourVM
{
public:
    // The translated p-code of one function never exceeds this.
    static constexpr int kCodeBufferSize = TCompiledScript::kCodeBufferSize;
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
    // Reads the declarations, the symbol table and every function of the C
    // text once; the memory variables start empty.
    void Load(const QByteArray &text);
    // Runs a script already loaded (by another machine, or by the compiler).
    void Load(TCompiledScriptPtr script);
    const TCompiledScriptPtr &Script() const { return m_script; }
    // Puts the p-code of the function (blank: the EntryPoint, else the
    // function flagged first) into `buffer`. On failure the buffer holds only
    // ENDPROC.
    bool ParseFunction(QByteArray &buffer, const QString &name);

    const QString &EntryPoint() const { return m_entryPoint; }
    // Puts the function into CodeBuffer when the name differs from the
    // current one. After a failure EntryPoint is empty and CodeBuffer holds
    // only ENDPROC. Returns whether the entry point is ready to run.
    bool SetEntryPoint(const QString &name);
    const QByteArray &CodeBuffer() const { return m_codeBuffer; }

    const QStringList &Funcs() const { return m_script->Funcs(); }
    bool HasFunction(const QString &name) const { return m_script->HasFunction(name); }
    int SymbolCount() const { return static_cast<int>(m_script->Symbols().size()); }
    QString SymbolName(int i) const;
    // Index in the memory variables, -1 when the symbol is no variable (or i
    // is out of range).
    int SymbolMemvar(int i) const;
    const QString &FirstSymbol() const { return m_script->FirstSymbol(); }

    const QString &LastError() const { return m_lastError; }
    void SetLastError(const QString &text)
    {
        m_lastError = text;
        m_errorLine = m_line;
    }
    // LastError with the place it happened, for a reader who has more than
    // one script: "<Source>(<line>) <LastError>", the source named as it was
    // given (a relative path stays relative); LastError alone without a
    // source, empty without an error.
    QString LastErrorWithSource() const;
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
    // The memory variables of `source` (a machine loaded with the same
    // script), as values of this machine's own.
    void CopyMemvarsFrom(const THarbourVM &source);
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

    // Table rules, for the key and FOR expressions of a table's indexes (off
    // for build scripts, whose operators stay as they are): texts compare as
    // Harbour compares them with SET EXACT OFF (`=`, `!=`, `<`, `>` stop at
    // the end of the right-hand text; `==` compares every byte), a negation
    // keeps the kind of the number, and unary `-`, `+`, `-`, `*` give their
    // result the width and decimals Harbour gives a computed number when the
    // operands' decimals are known (Str() with one argument needs them).
    void SetTableRules(bool on) { m_tableRules = on; }
    bool TableRules() const { return m_tableRules; }

    // --- Host functions ------------------------------------------------------------
    // The script library (texts, files, ZIP, ...) unless another table is
    // given: a build gives its own, which adds the build's functions.
    const THostFunctionRegistry &HostFunctionRegistry() const;
    void SetHostFunctions(const THostFunctionRegistry *registry) { m_hostFunctions = registry; }
    // Whoever runs the script: what its host functions act on. A machine
    // without one given has one of its own.
    TScriptHost &Host() const { return m_host ? *m_host : *m_ownHost; }
    void SetHost(TScriptHost *host) { m_host = host; }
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
    // The host's sink unless another one is given.
    void SetMessageSink(IMessageSink *sink) { m_sink = sink; }

    // Ends the current run (or translation) with `message` as LastError.
    [[noreturn]] void Fail(const QString &message);

private:
    bool TranslationFailed(QByteArray &buffer, const QString &message);
    // The function's p-code, or none with LastError set (and thrown unless
    // the machine is Silent).
    const TCompiledFunction *FunctionFor(const QString &name, QByteArray &buffer);
    void ExecuteBody(const QByteArray &code, const THB_ITEMLIST *params, THB_ITEM &result);

    TCompiledScriptPtr m_script; // never null
    QString m_entryPoint;
    std::vector<THB_ITEM> m_memvars; // one per name of the script's MemvarNames
    QString m_lastError;
    int32_t m_errorLine = 0; // m_line when LastError was set
    int32_t m_offset = 0;
    int32_t m_length = 0;
    int32_t m_line = 0;
    QString m_source;
    bool m_silent = false;
    QByteArray m_codeBuffer;

    int m_depth = 0;
    int64_t m_steps = 0;
    int64_t m_stepLimit = 0;
    bool m_tableRules = false;
    std::function<bool()> m_stopCheck;
    const THostFunctionRegistry *m_hostFunctions = nullptr;
    TScriptHost *m_host = nullptr;
    std::unique_ptr<TScriptHost> m_ownHost;
    IMessageSink *m_sink = nullptr;
};

} // namespace vorn
