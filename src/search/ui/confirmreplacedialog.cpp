/*
 * Builds and runs the modal question asked before each replacement of a replace run. The
 * constructor lays out what the look asks for: an optional question icon, a question label, the
 * rows for the occurrence and its replacement, and one button per answer in the look's order.
 * Prepare fills those texts for one occurrence and switches Skip and ReplaceAll on or off.
 * PlaceBeside moves the box next to the occurrence. Ask runs the box modally and returns the
 * answer that Answered recorded, so one box can be asked again for each occurrence.
 */
#include "search/ui/confirmreplacedialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

// m_questionText keeps the question with its "%1" unfilled, because Prepare rebuilds the label's
// text from it for every occurrence.
TConfirmReplaceDialog::TConfirmReplaceDialog(const TConfirmReplaceLook &look, QWidget *parent)
    : QDialog(parent), m_questionText(look.question)
{
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    if (look.icon) {
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
        top->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    // These labels exist only when the look has text for them; otherwise the members stay null,
    // and Prepare checks for that before filling them.
    if (!look.question.isEmpty()) {
        m_question = new QLabel(this);
        m_question->setObjectName(look.questionObjectName);
        m_question->setWordWrap(true);
        texts->addWidget(m_question);
    }
    if (!look.occurrenceLabel.isEmpty()) {
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(look.occurrenceLabel, this), 0, 0);
        m_occurrence = new QLabel(this);
        grid->addWidget(m_occurrence, 0, 1);
        grid->addWidget(new QLabel(look.replacementLabel, this), 1, 0);
        m_replacement = new QLabel(this);
        grid->addWidget(m_replacement, 1, 1);
        texts->addLayout(grid);
    }
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    for (const auto &[answer, caption] : look.answers) {
        auto *button = new QPushButton(caption, this);
        // A plain copy of the answer, so the lambda captures a value it can keep.
        const TReplaceAnswer a = answer;
        connect(button, &QPushButton::clicked, this, [this, a] { Answered(a); });
        // m_buttons is empty only for the first button, so only that button becomes the default.
        button->setDefault(m_buttons.empty());
        buttons->addWidget(button);
        m_buttons.emplace_back(answer, button);
    }
    layout->addLayout(buttons);
    resize(look.size);
}

QPushButton *TConfirmReplaceDialog::Button(TReplaceAnswer answer) const
{
    for (const auto &[a, button] : m_buttons)
        if (a == answer)
            return button;
    return nullptr;
}

void TConfirmReplaceDialog::Prepare(const QString &occurrence, const QString &replacement, bool allowAll)
{
    if (m_question)
        m_question->setText(m_questionText.arg(occurrence));
    if (m_occurrence) {
        m_occurrence->setText(occurrence);
        m_replacement->setText(replacement);
    }
    // Button returns null for an answer the look has no button for, so a look without Skip or
    // ReplaceAll is left as it is.
    for (TReplaceAnswer a : {TReplaceAnswer::Skip, TReplaceAnswer::ReplaceAll})
        if (QPushButton *button = Button(a))
            button->setEnabled(allowAll);
    // Focus goes to the first button each time, so the keyboard answers with the default.
    if (!m_buttons.empty())
        m_buttons.front().second->setFocus();
}

void TConfirmReplaceDialog::PlaceBeside(const QRect &area, int x, int topY, int bottomY)
{
    // Example: area.left() 0, area width 300, box width 360 gives x = 0 - 30 = -30, so the box is
    // centred over the area. A narrower box is only pulled left when its right edge would pass
    // area.right().
    const int w = area.width(), h = area.height();
    if (width() >= w)
        x = area.left() - (width() - w) / 2;
    else if (x + width() > area.right())
        x = area.right() - width();
    // Example: area.top() 100 and height 600 give a threshold of 500. An occurrence whose bottomY
    // is 520 puts the box 4 pixels above topY; one whose bottomY is 300 puts it 4 pixels below.
    const int y = bottomY > area.top() + int(std::lround(h * 2.0 / 3.0)) ? topY - height() - 4 : bottomY + 4;
    move(x, y);
}

void TConfirmReplaceDialog::Answered(TReplaceAnswer answer)
{
    // The answer is stored before the dialog closes, so that exec() in Ask has returned by the
    // time Ask reads it; Cancel rejects and every other answer accepts.
    m_answer = answer;
    if (answer == TReplaceAnswer::Cancel)
        reject();
    else
        accept();
}

TReplaceAnswer TConfirmReplaceDialog::Ask()
{
    // The reset makes a box closed without any button (Esc or the title bar) report Cancel, and
    // stops an earlier answer from being reused.
    m_answer = TReplaceAnswer::Cancel;
    exec();
    return m_answer;
}

} // namespace vorn
