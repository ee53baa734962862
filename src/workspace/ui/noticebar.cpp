/*
 * Shows a message with a row of buttons in a Qt frame that starts hidden. Each ShowNotice call
 * rebuilds the buttons, and each button hides the bar before its action runs. Text reads the label
 * only while the bar is shown, and Button finds a button by its caption.
 */
#include "workspace/ui/noticebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vorn {

TNoticeBar::TNoticeBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The #NoticeBar selector matches the object name set above, so the colours apply to this
    // frame and not to its label or buttons.
    setStyleSheet(QStringLiteral("#NoticeBar { background: #FFF3C4; border: 1px solid #D9B44A; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
    m_buttons = new QHBoxLayout;
    row->addLayout(m_buttons);
    hide();
}

void TNoticeBar::ShowNotice(const QString &text, const QList<Choice> &choices)
{
    // The previous notice's buttons and their layout items are deleted first, so buttons never
    // pile up across notices.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_label->setText(text);
    for (const Choice &choice : choices) {
        auto *button = new QPushButton(choice.caption, this);
        const auto action = choice.action;
        // The action is copied into the lambda, so it outlives the choices list. Because the bar
        // hides first, an action that calls ShowNotice leaves the new notice showing.
        connect(button, &QPushButton::clicked, this, [this, action] {
            hide();
            if (action)
                action();
        });
        m_buttons->addWidget(button);
    }
    show();
}

void TNoticeBar::HideNotice() { hide(); }

// Empty while hidden, so a caller can tell from the text alone whether a notice is up.
QString TNoticeBar::Text() const { return isHidden() ? QString() : m_label->text(); }

QPushButton *TNoticeBar::Button(const QString &caption) const
{
    for (QPushButton *button : findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

} // namespace vorn
