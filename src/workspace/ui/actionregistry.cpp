/*
 * Keeps the main window's commands as named QActions together with callbacks that compute their
 * enabled and checked states. Add registers an action and its optional enabled test, SetChecked
 * attaches a check test to an action already added, and UpdateActions re-evaluates every test.
 * Each triggered command calls UpdateActions itself, so states follow each command.
 */
#include "workspace/ui/actionregistry.h"

namespace vorn {

QAction *TActionRegistry::Add(const QString &name, const QString &caption, const QKeySequence &shortcut,
                              std::function<void()> run, std::function<bool()> enabled, const QIcon &icon)
{
    auto *action = new QAction(icon, caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut works in any window of the application, not only the one holding the
        // action.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (run)
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            run();
            UpdateActions();
        });
    m_actions.insert(name, action);
    m_order << name;
    // Actions added without an enabled test are never touched by UpdateActions.
    if (enabled)
        m_enabled.insert(name, std::move(enabled));
    return action;
}

void TActionRegistry::SetChecked(const QString &name, std::function<bool()> checked)
{
    // An unknown name is ignored; the check test is stored only for an action that exists.
    if (QAction *action = m_actions.value(name)) {
        action->setCheckable(true);
        m_checked.insert(name, std::move(checked));
    }
}

void TActionRegistry::UpdateActions()
{
    for (auto it = m_enabled.cbegin(); it != m_enabled.cend(); ++it)
        m_actions.value(it.key())->setEnabled(it.value()());
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it)
        m_actions.value(it.key())->setChecked(it.value()());
}

} // namespace vorn
