#pragma once
// The editor's completion list and parameter hint: our own popups (they do
// not take the focus; the editor hands them its keys). The list shows the
// symbols whose names begin with the word before the caret, each drawn with
// its formatted text, and narrows as the user types; the hint shows the
// parameters of the call the caret is in, the current one emphasised.

#include "textutils/completion.h"
#include "textutils/ui/formattedpainter.h"

#include <QFrame>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QListView;
class QsciScintilla;

namespace vorn {

class TCompletionModel;

class TCompletionPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TCompletionPopup(QsciScintilla *editor);
    ~TCompletionPopup() override;

    // Shows `entries` (sorted by name) for the word before the caret; false
    // (and nothing shown) when there are none.
    bool Open(std::vector<const TTagItem *> entries, const QString &word);
    // The same with entries the list keeps itself (a class's members).
    bool Open(std::vector<TTagItem> entries, const QString &word);
    void Close();
    bool IsOpen() const { return isVisible(); }
    // A key the editor got while the list is open; true when the list took it.
    bool HandleKey(QKeyEvent *event);
    // Completes with the selected entry.
    void Complete();
    QListView *View() const { return m_view; }
    // What the selected entry does, in full (the reference's one-liner);
    // hidden when the entry has no such words.
    QLabel *Note() const { return m_note; }
    int ShownCount() const;
    QString SelectedName() const;

    // After a completion: the chosen symbol (the editor shows its hint).
    std::function<void(const TTagItem &)> onCompleted;

private:
    void applyFilter();
    void placeAtCaret();
    void showNote();
    bool openEntries(const QString &word);

    QsciScintilla *m_editor;
    QListView *m_view = nullptr;
    std::unique_ptr<TCompletionModel> m_model;
    QLabel *m_note = nullptr;
    std::vector<TTagItem> m_owned;
    std::vector<const TTagItem *> m_entries;
    QString m_word;  // the word when the list opened
    QString m_typed; // typed since
};

class TParameterHint : public QFrame
{
    Q_OBJECT
public:
    explicit TParameterHint(QsciScintilla *editor);
    // Shows the hint for the caret, or hides it when there is none.
    bool Refresh(const TSymbolSource &source, const TTagItem *lastCompleted);
    // The same with the callables `find` gives (the code model's).
    bool Refresh(const TCallableLookup &find, const TTagItem *lastCompleted);
    const QString &Formatted() const { return m_formatted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QsciScintilla *m_editor;
    QString m_formatted;
    TFormattedStyle m_style;
};

// The point below the caret, on the screen, where a popup of `size` fits.
QPoint PopupPositionAtCaret(QsciScintilla *editor, const QSize &size);

} // namespace vorn
