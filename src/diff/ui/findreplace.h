#pragma once
// The find and replace dialogs of the comparison views, and the window that
// asks before each replacement.

#include "diff/linesearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorn {

class TFindForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFindForm(QWidget *parent = nullptr);

    enum class Closed { Cancel, Ok, ReplaceOne, ReplaceAll };
    // "Find text" / "Replace text" on the settings; on confirmation they are
    // updated (the replacement and the prompt with them) and the button is told.
    Closed RunFind(TLineSearch &search);
    Closed RunReplace(TLineSearch &search, QString &replacement, bool &prompt);

    QLineEdit *Pattern() const { return m_pattern; }
    QLineEdit *Replacement() const { return m_replacement; }
    QCheckBox *CaseSensitive() const { return m_case; }
    QCheckBox *WholeWords() const { return m_whole; }
    QCheckBox *Prompt() const { return m_prompt; }
    QRadioButton *Forwards() const { return m_forwards; }
    QRadioButton *Backwards() const { return m_backwards; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *AllButton() const { return m_all; }
    // Closes as a button would (tests; the buttons do the same).
    void Close(Closed how);

private:
    void prepare(const TLineSearch &search, bool replace);
    void store(TLineSearch &search) const;

    QLineEdit *m_pattern = nullptr;
    QLineEdit *m_replacement = nullptr;
    QLabel *m_replacementLabel = nullptr;
    QCheckBox *m_case = nullptr, *m_whole = nullptr, *m_prompt = nullptr;
    QRadioButton *m_forwards = nullptr, *m_backwards = nullptr;
    QPushButton *m_ok = nullptr, *m_all = nullptr, *m_cancel = nullptr;
    Closed m_closed = Closed::Cancel;
};

// "Replace ...": replace this match, skip it, replace all, or stop.
class TReplaceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReplaceForm(QWidget *parent = nullptr);
    enum class Answer { Replace, Skip, All, Cancel };
    // `allowAll`: Skip and All are offered (the replace dialog ended with "Replace All").
    Answer Ask(const QString &pattern, const QString &replacement, bool allowAll, const QPoint &at);
    void Answered(Answer answer);
    QPushButton *SkipButton() const { return m_skip; }
    QPushButton *AllButton() const { return m_all; }

private:
    QLabel *m_pattern = nullptr, *m_replacement = nullptr;
    QPushButton *m_ok = nullptr, *m_skip = nullptr, *m_all = nullptr, *m_cancel = nullptr;
    Answer m_answer = Answer::Cancel;
};

} // namespace vorn
