#pragma once
// A program's output shown as a terminal would show it, in a text view:
// lines that scrolled off the screen are final, the screen below them is
// shown anew as the program redraws it (a Harbour program's terminal driver
// draws a screen even into a pipe). Lines of the page's own (the command,
// the exit code, an answer) go below what the program wrote.

#include <QByteArray>
#include <QString>
#include <memory>

class QPlainTextEdit;

namespace vorn {

class TTerminalScreen;

class TTerminalLog
{
public:
    explicit TTerminalLog(QPlainTextEdit *view);
    ~TTerminalLog();

    // A new program: an empty view and a blank screen.
    void Reset();
    // The program's bytes.
    void Feed(const QByteArray &bytes);
    // What the user typed, as a terminal echoes a line.
    void Echo(const QString &line);
    // A line of the page's own, after everything shown so far.
    void AppendLine(const QString &line);
    // Whether the program drives the screen (it wrote terminal sequences).
    bool DrivesScreen() const { return m_drivesScreen; }

private:
    void show(const QByteArray &bytes);
    void removeLiveLines();

    QPlainTextEdit *m_view;
    std::unique_ptr<TTerminalScreen> m_screen;
    int m_liveLines = 0; // the screen's lines at the end of the view
    bool m_drivesScreen = false;
};

} // namespace vorn
