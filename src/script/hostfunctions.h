#pragma once
// The registry of host functions: routines of the program that a build script
// calls by name like any function of its own. Names ignore letter case and
// surrounding blanks. A host function hides a script function of the same
// name.
//
// A routine receives the call's arguments (index 0 first), the result value
// (nil on entry; what the routine leaves there is the call's result) and the
// calling machine. Routines never fail on missing or mistyped arguments; they
// fall back to a fixed result. A VornError thrown by a routine ends the script
// run and reaches the caller of Run unchanged.

#include "script/harbouritem.h"
#include "script/harbouritemlist.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class THarbourVM;

using THostRoutine = std::function<void(THB_ITEMLIST &args, THB_ITEM &result, THarbourVM &vm)>;

struct THB_PROCITEM
{
    QString Name; // trimmed, lower case
    THostRoutine Callback;
};

class THostFunctionRegistry
{
public:
    // A new registry already knows "*", the call of another function of the
    // running script.
    THostFunctionRegistry();

    // Registering a name again replaces its routine.
    void Register(const QString &name, THostRoutine routine);
    // None when the name is not registered.
    const THB_PROCITEM *Find(const QString &name) const;
    void Unregister(const QString &name);
    QStringList Names() const;

    static QString NormalizedName(const QString &name) { return name.trimmed().toLower(); }

private:
    QHash<QString, THB_PROCITEM> m_entries;
    QStringList m_order;
};

// The script library: the host functions that need nothing of a build
// (texts, numbers, dates, arrays, dialogs, files, folders, INI, ZIP). Built
// once, read-only after.
const THostFunctionRegistry &ScriptLibrary();

} // namespace vorn
