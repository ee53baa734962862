#pragma once
// The "Saída" page of the bottom panel: the user's program run with its
// standard output and error shown as they come, the exit code at the end,
// a Stop button, and an input line whose lines go to the program's standard
// input. Used when no terminal window is wanted or found.

#include <QProcess>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vorn {

class TTerminalLog;

class TOutputPage : public QWidget
{
    Q_OBJECT
public:
    explicit TOutputPage(QWidget *parent = nullptr);
    ~TOutputPage() override;

    // Clears the page and starts `program` with `arguments` in `folder`.
    // False (with the reason on the page) when it cannot start.
    bool Start(const QString &program, const QStringList &arguments, const QString &folder);
    bool IsRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }
    // Ends the running program (terminate, then kill) and waits for it.
    void Stop();
    QString Text() const;
    QPushButton *StopButton() const { return m_stop; }
    // What the user types for the program: Enter sends the line (as a
    // terminal would: a program that drives the screen gets Enter's "\r",
    // one that reads lines gets the line and "\n"); Ctrl+D on an empty line
    // ends the program's input.
    QLineEdit *InputLine() const { return m_input; }

Q_SIGNALS:
    void finished(int exitCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readOutput();
    void sendInput();
    void appendLine(const QString &line);

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_stop = nullptr;
    QLineEdit *m_input = nullptr;
    QLabel *m_state = nullptr;
    QProcess *m_process = nullptr;
    std::unique_ptr<TTerminalLog> m_log;
    bool m_stopping = false;
};

} // namespace vorn
