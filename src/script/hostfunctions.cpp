/*
 * Keeps routines in a hash keyed by the trimmed, lower-case name, next to a list of names in
 * first-registration order that Names returns. Replacing a routine keeps its place in that list;
 * unregistering drops the name from both. ScriptLibrary fills one registry through
 * RegisterHostLibrary on its first call and returns that same instance every time.
 */
#include "script/hostfunctions.h"
#include "script/harbourvm.h"
#include "script/hostlibrary.h"

namespace vorn {

THostFunctionRegistry::THostFunctionRegistry()
{
    // Maps "*" to the machine's own script-function call.
    Register(QStringLiteral("*"), &THarbourVM::CallScriptFunction);
}

void THostFunctionRegistry::Register(const QString &name, THostRoutine routine)
{
    const QString key = NormalizedName(name);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->Callback = std::move(routine);
        return;
    }
    m_entries.insert(key, THB_PROCITEM{key, std::move(routine)});
    m_order << key;
}

const THB_PROCITEM *THostFunctionRegistry::Find(const QString &name) const
{
    auto it = m_entries.constFind(NormalizedName(name));
    return it == m_entries.constEnd() ? nullptr : &*it;
}

void THostFunctionRegistry::Unregister(const QString &name)
{
    const QString key = NormalizedName(name);
    m_entries.remove(key);
    m_order.removeAll(key);
}

QStringList THostFunctionRegistry::Names() const { return m_order; }

const THostFunctionRegistry &ScriptLibrary()
{
    static const THostFunctionRegistry library = [] {
        THostFunctionRegistry registry;
        RegisterHostLibrary(registry);
        return registry;
    }();
    return library;
}

} // namespace vorn
