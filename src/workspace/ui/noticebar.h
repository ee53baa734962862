#pragma once
// A strip above a document with a message and a few buttons: how a tab
// tells about its file (binary, changed or removed on disk) without a modal
// box that would stop the user in the middle of typing.

#include <QFrame>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vorn {

class TNoticeBar : public QFrame
{
    Q_OBJECT
public:
    explicit TNoticeBar(QWidget *parent = nullptr);

    // Shows `text` with the given buttons (caption and what it does; the bar
    // hides itself before the action runs).
    struct Choice
    {
        QString caption;
        std::function<void()> action;
    };
    void ShowNotice(const QString &text, const QList<Choice> &choices);
    void HideNotice();
    QString Text() const;
    // The button with this caption, for tests and keyboard users.
    QPushButton *Button(const QString &caption) const;

private:
    QLabel *m_label = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace vorn
