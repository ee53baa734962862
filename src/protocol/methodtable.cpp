#include "protocol/methodtable.h"

namespace vorn {

// The hook runs under the lock: once OnCancel({}) returned, no hook runs
// any more, and what it reaches may go.
void TCancelToken::Cancel()
{
    std::lock_guard lock(m_lock);
    if (m_cancelled.exchange(true))
        return;
    if (m_hook)
        m_hook();
}

void TCancelToken::OnCancel(std::function<void()> hook)
{
    std::lock_guard lock(m_lock);
    m_hook = std::move(hook);
    if (m_cancelled.load() && m_hook)
        m_hook();
}

const TMethodTable::Method *TMethodTable::Find(const QString &name) const
{
    const auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : &it->second;
}

QStringList TMethodTable::Capabilities() const
{
    QStringList out;
    for (const auto &[name, method] : m_methods)
        if (!method.options.capability.isEmpty())
            out << method.options.capability;
    return out;
}

QStringList TMethodTable::Names() const
{
    QStringList out;
    for (const auto &[name, method] : m_methods)
        out << name;
    return out;
}

} // namespace vorn
