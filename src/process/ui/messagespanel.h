#pragma once
// The compiler's two pages in the bottom panel: the messages (a click goes
// to the line; errors and warnings can each be hidden) and the log with
// its error and warning counters.

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QTreeView;
class QWidget;

namespace vorn {

class TMessageListModel;

class TMessagesPanel : public QObject
{
    Q_OBJECT
public:
    TMessagesPanel(TMessageListModel *messages, QWidget *parent);

    QWidget *MessagesPage() const { return m_messagesPage; }
    QWidget *LogPage() const { return m_logPage; }
    QTreeView *View() const { return m_view; }

private:
    TMessageListModel *m_messages;
    QWidget *m_messagesPage = nullptr;
    QWidget *m_logPage = nullptr;
    QTreeView *m_view = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QLineEdit *m_errorCount = nullptr;
    QLineEdit *m_warningCount = nullptr;
};

} // namespace vorn
