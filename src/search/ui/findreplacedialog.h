#pragma once
// The find and replace dialog of the program's text views (the code editors,
// the comparison): the text, the replacement, the options the caller offers,
// the direction, and the button it was closed with. Its words are the
// caller's (a TFindDialogLook), so each window keeps its own; the search runs
// in the caller, on its own kind of text.

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorn {

// A text box with a history searches what is typed: its completer matches
// only in the same letter case, so Return never swaps "HB_RETC" for an
// earlier "hb_retc" (the box looks its items up the way its completer does).
void KeepTypedText(QComboBox *box);

enum class TFindOption { CaseSensitive, WholeWords, FromCaret, SelectionOnly, Regex, Prompt };

// What the dialog edits: the caller fills it, and finds the choices in it
// once the dialog was confirmed.
struct TFindFields
{
    QString text;
    QString replacement;
    bool backwards = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool fromCaret = false;
    bool selectionOnly = false;
    bool regex = false;
    bool prompt = false; // ask before each replacement
};

// How a caller's dialog looks and what it offers.
struct TFindDialogLook
{
    struct Mode
    {
        QString objectName;
        QString caption;
        QString okText;
    };
    Mode find, replace;
    // The caption again, large on a white band above the fields.
    bool heading = false;
    QString textLabel, replacementLabel;
    // The texts as editable lists (their items are the caller's to fill and
    // keep), in a fixed-width font; else plain text boxes.
    bool histories = false;
    QString textObjectName, replacementObjectName;
    QString optionsTitle;
    // The boxes offered, in their order; Prompt is shown when replacing only.
    std::vector<std::pair<TFindOption, QString>> options;
    QString directionTitle, forwardsText, backwardsText;
    QString okObjectName;
    // "Replace all" (when replacing); empty: the caller has none.
    QString replaceAllText;
};

class TFindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindReplaceDialog(const TFindDialogLook &look, QWidget *parent = nullptr);

    enum class Closed { Cancel, Find, ReplaceOne, ReplaceAll };
    // Shows the dialog for finding or replacing with `fields`; unless it was
    // cancelled they then hold the choices (and a history list has its text
    // on top).
    Closed Run(bool replace, TFindFields &fields);

    // The text boxes (a list's own box when histories are kept).
    QLineEdit *Text() const;
    QLineEdit *Replacement() const;
    // The lists; null without histories.
    QComboBox *TextHistory() const { return m_textList; }
    QComboBox *ReplacementHistory() const { return m_replacementList; }
    // Null when the look does not offer it.
    QCheckBox *Option(TFindOption option) const;
    QRadioButton *Forwards() const { return m_forwards; }
    QRadioButton *Backwards() const { return m_backwards; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *AllButton() const { return m_all; }
    // Closes as a button would (tests; the buttons do the same).
    void Close(Closed how);

private:
    QWidget *makeField(bool histories, const QString &objectName, QComboBox *&list, QLineEdit *&edit);
    void read(const TFindFields &fields);
    void write(TFindFields &fields);

    TFindDialogLook m_look;
    bool m_replacing = false;
    QLabel *m_heading = nullptr;
    QFormLayout *m_fields = nullptr;
    QComboBox *m_textList = nullptr, *m_replacementList = nullptr;
    QLineEdit *m_textEdit = nullptr, *m_replacementEdit = nullptr;
    QWidget *m_replacementRow = nullptr;
    std::vector<std::pair<TFindOption, QCheckBox *>> m_options;
    QRadioButton *m_forwards = nullptr, *m_backwards = nullptr;
    QPushButton *m_ok = nullptr, *m_all = nullptr;
    Closed m_closed = Closed::Cancel;
};

} // namespace vorn
