#include "process/ui/terminallog.h"

#include "process/terminalscreen.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vorn {

namespace {
// The screen a program's terminal driver assumes on a pipe; wide enough
// that plain lines are not wrapped.
constexpr int kScreenRows = 24;
constexpr int kScreenColumns = 1000;
} // namespace

TTerminalLog::TTerminalLog(QPlainTextEdit *view) : m_view(view) { Reset(); }

TTerminalLog::~TTerminalLog() = default;

void TTerminalLog::Reset()
{
    m_view->clear();
    m_screen = std::make_unique<TTerminalScreen>(kScreenRows, kScreenColumns);
    m_liveLines = 0;
    m_drivesScreen = false;
}

void TTerminalLog::Feed(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (bytes.contains('\x1b'))
        m_drivesScreen = true;
    show(bytes);
}

void TTerminalLog::Echo(const QString &line) { show(line.toUtf8() + "\r\n"); }

void TTerminalLog::show(const QByteArray &bytes)
{
    m_screen->Feed(bytes);
    removeLiveLines();
    for (const QString &line : m_screen->TakeScrolled())
        m_view->appendPlainText(line);
    const QStringList live = m_screen->ScreenLines();
    for (const QString &line : live)
        m_view->appendPlainText(line);
    m_liveLines = int(live.size());
}

void TTerminalLog::AppendLine(const QString &line)
{
    // What the program wrote stays as it was last shown; the program's next
    // bytes start below this line.
    m_liveLines = 0;
    m_screen = std::make_unique<TTerminalScreen>(kScreenRows, kScreenColumns);
    m_view->appendPlainText(line);
}

void TTerminalLog::removeLiveLines()
{
    QTextDocument *document = m_view->document();
    if (m_liveLines <= 0)
        return;
    if (m_liveLines >= document->blockCount()) {
        m_view->clear();
        m_liveLines = 0;
        return;
    }
    const QTextBlock first = document->findBlockByNumber(document->blockCount() - m_liveLines);
    QTextCursor cursor(document);
    cursor.setPosition(first.position() - 1); // the line break before them too
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_liveLines = 0;
}

} // namespace vorn
