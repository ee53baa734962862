#pragma once
// The find bar under a code editor: what is typed is found as it is typed,
// from where the caret was when the bar opened; Enter goes to the next
// occurrence, Shift+Enter to the one before, Esc closes the bar and gives
// the keyboard back to the text. Case and whole words are toggles; the
// find dialog keeps the other options (a button opens it).

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QsciScintilla;

namespace vorn {

class TFindBar : public QWidget
{
    Q_OBJECT
public:
    TFindBar(QsciScintilla *editor, QWidget *parent);

    // Shows the bar with `text` (the selection, when one is given) and takes
    // the keyboard; the search starts at the caret.
    void Open(const QString &text = QString());
    void Close();
    // The next (or previous) occurrence; false when there is none.
    bool FindNext(bool backwards);

    QLineEdit *Input() const { return m_input; }
    QToolButton *CaseButton() const { return m_case; }
    QToolButton *WordButton() const { return m_word; }
    // Whether the text is in the editor (false also with no text).
    bool Found() const { return m_found; }

    // The full find dialog (the "..." button), with the bar's text.
    std::function<void(const QString &)> moreOptions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void incremental();
    bool findFrom(int position, bool forward);
    void showFound(bool found);
    void remember();

    QsciScintilla *m_editor = nullptr;
    QLineEdit *m_input = nullptr;
    QToolButton *m_case = nullptr;
    QToolButton *m_word = nullptr;
    QLabel *m_status = nullptr;
    int m_anchor = 0; // where the typing searches from
    bool m_found = false;
};

} // namespace vorn
