#pragma once
// Every main-window command is a named action ("actFileSave", ...) with its
// caption, shortcut and picture. Menus and tool bars point to the actions;
// their enabled and checked states are recomputed in one place.

#include <QAction>
#include <QHash>
#include <functional>

namespace vorn {

class TActionRegistry : public QObject
{
    Q_OBJECT
public:
    explicit TActionRegistry(QObject *parent = nullptr) : QObject(parent) {}

    QAction *Add(const QString &name, const QString &caption, const QKeySequence &shortcut,
                 std::function<void()> run, std::function<bool()> enabled = {}, const QIcon &icon = {});
    // A check mark computed with the others.
    void SetChecked(const QString &name, std::function<bool()> checked);
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QStringList Names() const { return m_order; }
    // Recomputes every enabled and checked state.
    void UpdateActions();

private:
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<bool()>> m_enabled;
    QHash<QString, std::function<bool()>> m_checked;
    QStringList m_order;
};

} // namespace vorn
