#pragma once
// Completion, the parameter hint and the hover answered from the code
// model: what the window's editor, `vorn lsp` and `vorn complete` offer at
// a place, made here once so the three give one answer.
//
// Completion at the caret: the locals, parameters, statics, memvars and
// fields of the routine, the file's statics and #defines, the project's
// functions, procedures and classes, then the API list's functions (with
// the reference's one-liners), for a word begun; with no word begun the
// same names in scope but the API list's, at most kEmptyWordCompletions of
// them (the routine's and the file's first); after ":" the members of
// the classes (after "::" of the method's class and its parents). One
// row per name and kind, sorted by name without regard to case (equal
// names keep that order: the model's first).

#include "codemodel/codemodel.h"
#include "textutils/completion.h"
#include "textutils/modeltags.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// How many names completion offers when no word is begun.
constexpr size_t kEmptyWordCompletions = 1000;

// The list item of a completion candidate: routines, classes and #defines
// as the lists show them; a variable as a ptNone item whose Scope says its
// kind ("LOCAL", "PARAMETER"...); a data member as a ptNone item with its
// class.
TTagItem TagOfCandidate(const TCompletionCandidate &candidate);

// What a hover says of a declaration the model found: a variable's (or
// data member's) declaring line as Harbour code, a routine's or class's
// entry as the lists show it.
struct THoverPart
{
    QString text;
    bool harbourCode = false; // the source's own line
};
using TLineOf = std::function<QString(const QString &file, int line)>; // 0-based line
THoverPart ModelHoverPart(const TSymbolInfo &info, const TLineOf &lineOf);

// The model's answers for one file of a snapshot. Items it hands out
// (a hint's symbol) live as long as it does.
class TModelSymbols
{
public:
    TModelSymbols(std::shared_ptr<const TCodeModelSnapshot> model, const QString &path, const TTagList *api);

    // Whether the model holds the file.
    bool Knows() const;
    // The rows for the caret before UTF-16 column `column` of 0-based line
    // `line`, sorted by name; the first `limit` of them (a list shown in
    // part needs no rows made for the rest).
    std::vector<TTagItem> Completions(int line, const QString &lineText, int column, size_t limit = SIZE_MAX) const;
    // The callables of a name: a STATIC routine of this file alone, else the
    // project's routines, else the API list's.
    TCallable Callable(const QString &name);
    // The hint of the call the caret is in (see ParamHint).
    std::optional<TParamHint> Hint(const QString &lineToCaret, const TTagItem *lastCompleted = nullptr);
    // What the name at a place is declared as (0-based line, UTF-16 column).
    std::vector<TSymbolInfo> DeclarationsAt(int line, const QString &lineText, int column) const;

private:
    // The members a message offers: to the object itself (`self`), those of
    // the method's class and its parents; else every class's.
    std::vector<TCompletionCandidate> members(int line, int byteColumn, const QString &word, bool self) const;

    std::shared_ptr<const TCodeModelSnapshot> m_model;
    QString m_path;
    const TTagList *m_api;
    std::deque<TTagItem> m_held;
};

} // namespace vorn
