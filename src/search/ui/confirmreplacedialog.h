#pragma once
// "Replace this occurrence?", asked during a replace run: replace it, skip
// it, replace it and every one after it, or stop. Its words and buttons are
// the caller's (a TConfirmReplaceLook).

#include <QDialog>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace vorn {

enum class TReplaceAnswer { Cancel, Skip, Replace, ReplaceAll };

struct TConfirmReplaceLook
{
    QString objectName;
    QString caption;
    QSize size;
    // The question mark beside the question.
    bool icon = false;
    // The question, "%1" the occurrence; empty: none.
    QString question;
    QString questionObjectName;
    // Rows naming the occurrence and its replacement; empty: none.
    QString occurrenceLabel, replacementLabel;
    // The buttons in their order; the first is the default.
    std::vector<std::pair<TReplaceAnswer, QString>> answers;
};

class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(const TConfirmReplaceLook &look, QWidget *parent = nullptr);
    // Fills the question; without `allowAll` only replacing this one or
    // stopping are offered.
    void Prepare(const QString &occurrence, const QString &replacement = QString(), bool allowAll = true);
    // Puts the box beside the occurrence (at `x`, from `topY` to `bottomY`)
    // inside `area` (the text view on screen): below it while it is in the
    // upper two thirds, else above it.
    void PlaceBeside(const QRect &area, int x, int topY, int bottomY);
    // Cancel when the box is closed without an answer.
    TReplaceAnswer Ask();
    void Answered(TReplaceAnswer answer);

    QLabel *Question() const { return m_question; }
    // Null when the look has no such button.
    QPushButton *Button(TReplaceAnswer answer) const;

private:
    QString m_questionText;
    QLabel *m_question = nullptr;
    QLabel *m_occurrence = nullptr, *m_replacement = nullptr;
    std::vector<std::pair<TReplaceAnswer, QPushButton *>> m_buttons;
    TReplaceAnswer m_answer = TReplaceAnswer::Cancel;
};

} // namespace vorn
