#pragma once
// What completion, the parameter hint and the declaration search find in
// the symbol lists, as functions the editor and `vorn complete` share.

#include "textutils/symbolrefs.h"
#include "textutils/taglist.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// Where a file's symbols are looked for: its project's list or its own,
// and the API list that applies to it.
struct TSymbolSource
{
    const TTagList *list = nullptr;
    const TTagList *api = nullptr;
    QString fileName;
};

// The word that ends at `column` of `line` (letters, digits and "_").
QString WordBefore(const QString &line, int column);
// The word around `column` (the identifier the caret is in or at).
QString WordAt(const QString &line, int column);

// The symbols whose name begins with `word`: static ones only of this file,
// the list's from its last item to its first, then the API list's; sorted
// by name without regard to case (equal names keep that order).
std::vector<const TTagItem *> CompletionEntries(const TSymbolSource &source, const QString &word);

// What completing with `symbol` inserts after its name: "()" with the caret
// between them, unless it is a constant or the next non-blank character
// after the caret is "(" already.
struct TCompletionTail
{
    QString text;
    int caretOffset = 0; // from the end of the name
};
TCompletionTail CompletionTail(const TTagItem &symbol, const QString &restOfLine);

// The callable symbols named `name`: a static one of this file wins alone.
struct TCallable
{
    const TTagItem *first = nullptr;
    int hits = 0;
};
TCallable FindCallable(const TSymbolSource &source, const QString &name);

// The hint for the caret at the end of `lineToCaret`: the call the caret is
// in (strings skipped, inner calls without a symbol passed over) and the
// parameter the caret is at (commas of the call's own level only).
struct TParamHint
{
    const TTagItem *symbol = nullptr;
    QString name;
    int index = 0;
    int hits = 0;
};
std::optional<TParamHint> ParamHint(const TSymbolSource &source, const QString &lineToCaret,
                                    const TTagItem *lastCompleted = nullptr);
// The same with the callables found by `find` (the code model's, see
// modelcompletion.h).
using TCallableLookup = std::function<TCallable(const QString &name)>;
std::optional<TParamHint> ParamHint(const TCallableLookup &find, const QString &lineToCaret,
                                    const TTagItem *lastCompleted = nullptr);

// A message being typed before the caret: "::na" or "Self:na" (to the
// object itself), "o:na" (to an object of a class not known here).
struct TSendBefore
{
    bool send = false;
    bool self = false;
    QString word; // typed so far (may be empty)
};
TSendBefore SendBefore(const QString &lineToCaret);

// What a message completes with (names beginning with the typed word): to
// the object itself, the members of `ownClass` and of its parents that
// `classes` declare; to another object (or when the own class is not
// known), every class's methods and data. Never plain or C functions.
// Methods are ptMethod items, data ptNone ones, each with its class; sorted
// by name without regard to case, one entry per class and name.
std::vector<TTagItem> MemberEntries(const QList<TClassInfo> &classes, const TSendBefore &send, const QString &ownClass);

// The declarations of `name` (exact, static ones only of this file, no API).
std::vector<const TTagItem *> DeclarationsOf(const TSymbolSource &source, const QString &name);
// Those of them a name of that role means: a member's are methods, a
// function's anything but methods (a function and a method of one name are
// different symbols).
std::vector<const TTagItem *> DeclarationsOf(const TSymbolSource &source, const QString &name, TNameRole role);
// The 1-based line the caret goes to for a declaration: its own line.
int DeclarationLine(const TTagItem &symbol);

} // namespace vorn
