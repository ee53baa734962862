#pragma once
// Every main-window command is a named action ("actFileSave", ...) with its
// caption, shortcut and picture. Menus and tool bars point to the actions;
// their enabled and checked states are recomputed in one place.
//
// One key, one action: a part of the window that has its own way of doing
// a command (the comparison's Find, Compare on F9) registers it as a
// context handler; the command then runs it while the focus is inside that
// part, and the window's own way elsewhere. Code editors never keep a
// command's key for themselves: the command runs.

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>

namespace vorn {

class TActionRegistry : public QObject
{
    Q_OBJECT
public:
    explicit TActionRegistry(QObject *parent = nullptr);

    QAction *Add(const QString &name, const QString &caption, const QKeySequence &shortcut,
                 std::function<void()> run, std::function<bool()> enabled = {}, const QIcon &icon = {});
    // A check mark computed with the others.
    void SetChecked(const QString &name, std::function<bool()> checked);
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QStringList Names() const { return m_order; }
    // Recomputes every enabled and checked state.
    void UpdateActions();

    // While the focus is in `root` (or is it), the command `name` runs `run`
    // instead of its own; `enabled` answers for it there (always, when empty).
    // The innermost context wins; one that is destroyed drops out.
    void AddContextHandler(QWidget *root, const QString &name, std::function<void()> run,
                           std::function<bool()> enabled = {});
    // The actions of `root` (and of the widgets in it) whose key a command
    // also has become that command's context handlers: the key runs them
    // while the focus is in `root` (two actions on one key would both stay
    // silent). Their menu entries still show the key.
    void AdoptShortcuts(QWidget *root);
    // The command whose key this is, among the window's own ones (none: empty).
    QString CommandOfKey(const QKeySequence &keys) const;

    // A key scheme: the commands listed get these keys; the others keep
    // the keys they were added with, less any a listed command takes (one
    // key, one command). Commands added later follow it too. Empty: every
    // command with its own keys.
    void SetKeyScheme(const QHash<QString, QList<QKeySequence>> &keys);
    // The keys a command was added with.
    QKeySequence DefaultKey(const QString &name) const { return m_defaults.value(name); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ContextHandler
    {
        QPointer<QWidget> root;
        std::function<void()> run;
        std::function<bool()> enabled;
    };
    // The handler of `name` for the focused widget, if any.
    const ContextHandler *activeHandler(const QString &name) const;
    void run(const QString &name);
    void applyKeys(const QString &name);

    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_run;
    QHash<QString, std::function<bool()>> m_enabled;
    QHash<QString, std::function<bool()>> m_checked;
    QHash<QString, QList<ContextHandler>> m_contexts;
    QStringList m_order;
    QHash<QString, QKeySequence> m_defaults;
    QHash<QString, QList<QKeySequence>> m_scheme;
    QSet<QKeySequence> m_schemeTaken; // the keys the scheme gives
};

} // namespace vorn
