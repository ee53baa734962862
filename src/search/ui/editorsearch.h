#pragma once
// Find and replace in a code editor: the search state kept for the program's
// run, the find and replace dialogs (with their histories in the settings
// file), the search itself on the editor's text, and the question before
// each replacement.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QsciScintilla;

namespace vorn {

class PrivateProfile;

struct TSearchState
{
    bool SearchBackwards = false;
    bool SearchCaseSensitive = false;
    bool SearchFromCaret = false;
    bool SearchSelectionOnly = false;
    bool SearchWholeWords = false;
    bool SearchRegex = false;
    QString SearchText;
    QString SearchTextHistory;
    QString ReplaceText;
    QString ReplaceTextHistory;
    bool ContinueFromCaret = false;
};
TSearchState &SearchState();

// The answer to "replace this occurrence?".
enum class TReplaceAnswer { Cancel, Skip, Replace, ReplaceAll };

class TTextSearchDialog : public QDialog
{
    Q_OBJECT
public:
    // `settings`: where the histories are read and written (the program settings file).
    TTextSearchDialog(bool replace, const QString &settingsFile, QWidget *parent = nullptr);
    ~TTextSearchDialog() override;
    QComboBox *SearchText() const { return m_search; }
    QComboBox *ReplaceText() const { return m_replace; }
    QCheckBox *CaseSensitive() const { return m_case; }
    QCheckBox *WholeWords() const { return m_words; }
    QCheckBox *FromCursor() const { return m_fromCursor; }
    QCheckBox *SelectedOnly() const { return m_selected; }
    QCheckBox *RegularExpression() const { return m_regex; }
    QRadioButton *Backwards() const { return m_up; }
    // Copies the controls into the search state (and the lists' order).
    void Store();

private:
    void writeHistory();
    bool m_isReplace;
    QString m_settingsFile;
    QComboBox *m_search = nullptr;
    QComboBox *m_replace = nullptr;
    QCheckBox *m_case = nullptr, *m_words = nullptr, *m_fromCursor = nullptr, *m_selected = nullptr, *m_regex = nullptr;
    QRadioButton *m_down = nullptr, *m_up = nullptr;
};

class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget *parent = nullptr);
    // Fills the question and places the box beside the occurrence.
    void PrepareShow(const QRect &editorRect, int x, int topY, int bottomY, const QString &searchText);
    TReplaceAnswer Ask();
    QLabel *Question() const { return m_question; }

private:
    QLabel *m_question = nullptr;
    TReplaceAnswer m_answer = TReplaceAnswer::Cancel;
};

// Runs the search (or the replace run) on `editor` with the search state;
// false when nothing was found (the beep and the box were shown). `confirm`
// answers for each occurrence of a replace run (the box when empty).
using TConfirm = std::function<TReplaceAnswer(const QString &matched, int line, int column)>;
bool SearchAgain(QsciScintilla *editor, bool replace, bool backwards, bool fromDialog, const TConfirm &confirm = {});

// The find or replace dialog for `editor`; false when cancelled.
bool ShowSearchDialog(QsciScintilla *editor, bool replace, bool findFromBeginDoc, const QString &settingsFile,
                      const TConfirm &confirm = {}, const std::function<void(TTextSearchDialog &)> &shown = {});

} // namespace vorn
