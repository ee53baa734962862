/*
 * Holds the program's named commands as QActions owned by the registry and decides which code each
 * one runs. Each command has a global run and enabled function from Add, plus per-widget-tree
 * context handlers from AddContextHandler or AdoptShortcuts. activeHandler picks the innermost
 * tree holding the focus, and run and UpdateActions prefer it over the global function. Keys come
 * from the scheme, or else from the default given to Add. The event filter keeps code editors from
 * swallowing those keys.
 */
#include "workbench/ui/actionregistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vorn {

TActionRegistry::TActionRegistry(QObject *parent) : QObject(parent)
{
    if (qApp) {
        qApp->installEventFilter(this);
        // What the commands do follows the focus.
        connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
    }
}

QAction *TActionRegistry::Add(const QString &name, const QString &caption, const QKeySequence &shortcut,
                              std::function<void()> run, std::function<bool()> enabled, const QIcon &icon)
{
    auto *action = new QAction(icon, caption, this);
    action->setObjectName(name);
    // The default is stored before applyKeys, which falls back to it when the scheme has no entry
    // for the name.
    m_defaults.insert(name, shortcut);
    if (!shortcut.isEmpty())
        action->setShortcutContext(Qt::ApplicationShortcut);
    m_actions.insert(name, action);
    applyKeys(name);
    if (run)
        m_run.insert(name, std::move(run));
    // Triggering always goes through run(name), so the context handler that is active at that
    // moment wins over the global function.
    connect(action, &QAction::triggered, this, [this, name] { this->run(name); });
    m_order << name;
    if (enabled)
        m_enabled.insert(name, std::move(enabled));
    return action;
}

void TActionRegistry::run(const QString &name)
{
    if (const ContextHandler *handler = activeHandler(name)) {
        const auto go = handler->run; // the handler may go with what it runs
        go();
    } else if (const auto it = m_run.constFind(name); it != m_run.cend()) {
        const auto go = it.value();
        go();
    }
    UpdateActions();
}

void TActionRegistry::SetChecked(const QString &name, std::function<bool()> checked)
{
    if (QAction *action = m_actions.value(name)) {
        action->setCheckable(true);
        m_checked.insert(name, std::move(checked));
    }
}

void TActionRegistry::UpdateActions()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // Priority goes to the focused context handler, then the global enabled function. A
        // command with only context handlers is enabled exactly when a global run exists. A
        // handler without an enabled function counts as enabled, and actions matching none of
        // these keep their state.
        if (const ContextHandler *handler = activeHandler(it.key()))
            it.value()->setEnabled(!handler->enabled || handler->enabled());
        else if (const auto enabled = m_enabled.constFind(it.key()); enabled != m_enabled.cend())
            it.value()->setEnabled(enabled.value()());
        else if (m_contexts.contains(it.key()))
            it.value()->setEnabled(m_run.contains(it.key())); // only a context's: off elsewhere
    }
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it)
        m_actions.value(it.key())->setChecked(it.value()());
}

void TActionRegistry::AddContextHandler(QWidget *root, const QString &name, std::function<void()> run,
                                        std::function<bool()> enabled)
{
    if (!root || !m_actions.contains(name))
        return;
    QList<ContextHandler> &handlers = m_contexts[name];
    // Handlers whose root is gone, or that share this root, are dropped, so each live root keeps
    // one handler per command and the latest one wins.
    handlers.removeIf([root](const ContextHandler &h) { return !h.root || h.root == root; });
    handlers.append({root, std::move(run), std::move(enabled)});
}

const TActionRegistry::ContextHandler *TActionRegistry::activeHandler(const QString &name) const
{
    const auto it = m_contexts.constFind(name);
    if (it == m_contexts.cend())
        return nullptr;
    const QWidget *focus = QApplication::focusWidget();
    const ContextHandler *best = nullptr;
    for (const ContextHandler &h : it.value()) {
        if (!h.root || !focus || !(h.root == focus || h.root->isAncestorOf(focus)))
            continue;
        // Among roots holding the focus, a deeper one replaces its ancestor, so the innermost tree
        // wins. With no focus widget there is no active handler.
        if (!best || best->root->isAncestorOf(h.root))
            best = &h;
    }
    return best;
}

void TActionRegistry::AdoptShortcuts(QWidget *root)
{
    if (!root)
        return;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        for (QAction *own : widget->actions()) {
            const QKeySequence keys = own->shortcut();
            // Only keys already bound to an application-wide command are taken over; other
            // shortcuts of the widget stay as they are.
            const QString command = keys.isEmpty() ? QString() : CommandOfKey(keys);
            if (command.isEmpty())
                continue;
            // Through the guarded pointer, both functions do nothing, or report disabled, once the
            // widget's action is deleted.
            const QPointer<QAction> action(own);
            AddContextHandler(root, command, [action] {
                if (action && action->isEnabled())
                    action->trigger();
            }, [action] { return action && action->isEnabled(); });
            // Clearing the widget's own shortcut leaves the key to the command's action alone, and
            // the command reaches this action through the context handler.
            own->setShortcut(QKeySequence());
            // The menu entry keeps showing the key.
            if (!own->text().contains(u'\t'))
                own->setText(own->text() + u'\t' + keys.toString(QKeySequence::NativeText));
        }
    }
    UpdateActions();
}

void TActionRegistry::SetKeyScheme(const QHash<QString, QList<QKeySequence>> &keys)
{
    m_scheme = keys;
    // Taken keys are collected over the whole scheme, so a default key that the scheme gives to
    // any command is withheld from its own command.
    m_schemeTaken.clear();
    for (const QList<QKeySequence> &list : keys)
        for (const QKeySequence &k : list)
            m_schemeTaken.insert(k);
    for (const QString &name : std::as_const(m_order))
        applyKeys(name);
}

void TActionRegistry::applyKeys(const QString &name)
{
    QAction *action = m_actions.value(name);
    if (!action)
        return;
    QList<QKeySequence> keys;
    // A scheme entry replaces the default, even when it is an empty list. If the scheme binds
    // Ctrl+S elsewhere and has no entry for this command, its default Ctrl+S is left off.
    if (const auto it = m_scheme.constFind(name); it != m_scheme.cend())
        keys = it.value();
    else if (const QKeySequence own = m_defaults.value(name); !own.isEmpty() && !m_schemeTaken.contains(own))
        keys << own;
    // The keys the editor does itself (Undo, Copy ...) keep their own context.
    if (!keys.isEmpty() && action->shortcutContext() != Qt::WidgetShortcut)
        action->setShortcutContext(Qt::ApplicationShortcut);
    action->setShortcuts(keys);
}

QString TActionRegistry::CommandOfKey(const QKeySequence &keys) const
{
    // When two application-wide commands share a key, the first registered is returned.
    for (const QString &name : m_order) {
        const QAction *action = m_actions.value(name);
        if (action->shortcutContext() == Qt::ApplicationShortcut && action->shortcuts().contains(keys))
            return name;
    }
    return QString();
}

bool TActionRegistry::eventFilter(QObject *watched, QEvent *event)
{
    // A code editor claims every key it has a binding for, and a command's
    // key would then do the editor's thing (Ctrl+Shift+T copying the line
    // instead of opening the templates) or nothing at all. Its claim on the
    // key of an enabled command is turned down: the command runs. The keys
    // the editor does itself (Ctrl+Z, Ctrl+C, ...) are no window-wide keys.
    if (event->type() != QEvent::ShortcutOverride || !watched->inherits("QsciScintillaBase"))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == 0 || key->key() == Qt::Key_unknown)
        return false;
    // The keypad flag is removed so that a keypad key matches the same command as the main key.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    const QString command = CommandOfKey(pressed);
    if (command.isEmpty() || !m_actions.value(command)->isEnabled())
        return false;
    // Ignoring the override denies the editor the key, so the application shortcut fires;
    // returning true keeps the editor from seeing the event.
    key->ignore();
    return true;
}

} // namespace vorn
