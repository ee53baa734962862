#pragma once
// A pick list over the top of the window: a line to type in and the rows
// that match it (fuzzy, core/fuzzymatch.h), best first. Up and Down move,
// Enter takes the row, Esc (or a click elsewhere) closes it. Quick open,
// the command palette and the workspace symbols are made of it.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vorn {

struct TQuickPickItem
{
    QString text;    // what is matched and shown
    QString detail;  // shown after it, greyed (a folder, a file and line)
    QString keys;    // shown on the right (a command's key)
    QString matchAlso; // matched when the text is not (a file's relative path)
    bool enabled = true;
    int group = 0;   // lower groups come first among equal matches
    QVariant data;
};

class TQuickPick : public QFrame
{
    Q_OBJECT
public:
    explicit TQuickPick(QWidget *window);

    // Shows the items (a placeholder in the typing line) and takes the keyboard.
    void Open(const QString &placeholder, std::vector<TQuickPickItem> items, const QString &text = QString());
    void Close();

    // What Enter takes: called with the item, after the list closed (the
    // focus is back where it was). Disabled items are not taken.
    std::function<void(const TQuickPickItem &)> accepted;

    QLineEdit *Input() const { return m_input; }
    QListWidget *List() const { return m_list; }
    // The shown rows' items, best first.
    std::vector<const TQuickPickItem *> Shown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter();
    void take();
    void place();

    QLineEdit *m_input = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    std::vector<TQuickPickItem> m_items;
    std::vector<int> m_shown;
    QPointer<QWidget> m_returnFocus; // may go while the list is open (a tab closed)
};

} // namespace vorn
