/*
 * Runs the user's program as a child process with standard output and error merged. Every byte it
 * writes goes to a TTerminalLog drawn into a read-only text view, and a line edit sends typed
 * lines to the program's standard input. Start replaces any previous process and Stop ends it by
 * terminating, then killing. The finished handler writes the closing line, disables the controls
 * and emits finished. Stop sets m_stopping and Start clears it, and that flag decides whether the
 * end is reported with an exit code or as an interruption.
 */
#include "workspace/ui/outputpage.h"

#include "core/text.h"
#include "process/ui/terminallog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TOutputPage::TOutputPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OutputPage"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ProgramOutput"));
    m_text->setReadOnly(true);
    // Blocks past this count are dropped, so a program that prints without end cannot grow the
    // view without limit.
    m_text->setMaximumBlockCount(50000);
    m_text->setFont(QFont(QStringLiteral("Monospace")));
    m_log = std::make_unique<TTerminalLog>(m_text);
    m_stop = new QPushButton(tr("Parar"), this);
    m_stop->setObjectName(QStringLiteral("btnStopProgram"));
    m_stop->setEnabled(false);
    m_state = new QLabel(this);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("ProgramInput"));
    m_input->setPlaceholderText(tr("Entrada do programa: Enter envia a linha, Ctrl+D encerra a entrada"));
    m_input->setEnabled(false);
    // The filter lets eventFilter see Ctrl+D before the line edit handles the key itself.
    m_input->installEventFilter(this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_state);
    row->addWidget(m_input, 1);
    row->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addLayout(row);
    connect(m_stop, &QPushButton::clicked, this, &TOutputPage::Stop);
    connect(m_input, &QLineEdit::returnPressed, this, &TOutputPage::sendInput);
}

bool TOutputPage::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+D on an empty line: the end of the program's input, as in a terminal.
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier && m_input->text().isEmpty() &&
            IsRunning()) {
            // Closing the write channel gives the program end-of-file on its standard input. The
            // line is disabled because nothing more can be sent.
            m_process->closeWriteChannel();
            m_input->setEnabled(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TOutputPage::sendInput()
{
    if (!IsRunning())
        return;
    const QString line = m_input->text();
    m_input->clear();
    if (m_log->DrivesScreen()) {
        // Enter as a terminal sends it; the program shows what it reads.
        m_process->write(line.toUtf8() + '\r');
        return;
    }
    // A program that reads lines: the line as a terminal would echo it.
    m_process->write(line.toUtf8() + '\n');
    m_log->Echo(line);
}

TOutputPage::~TOutputPage()
{
    // Stopping here waits for the program to end before the page and its child QProcess are
    // destroyed.
    if (IsRunning())
        Stop();
}

bool TOutputPage::Start(const QString &program, const QStringList &arguments, const QString &folder)
{
    if (IsRunning())
        Stop();
    // On the first run m_process is null, and delete then does nothing. Otherwise the previous
    // process has already stopped, and deleting it also drops its connections to this page.
    delete m_process;
    m_log->Reset();
    // Cleared so the coming run's end is reported with its exit code unless Stop is called again.
    m_stopping = false;
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(folder);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Its input is the page's input line (a program that reads it waits for
    // the user, as in a terminal).
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        readOutput(); // the last screen stays as it is
        // Stopped by the user: whatever code the program chose on its way out.
        if (status == QProcess::NormalExit && !m_stopping)
            appendLine(tr("O programa terminou com o código %1.").arg(code));
        else
            appendLine(tr("O programa foi interrompido."));
        m_state->setText(QString());
        m_stop->setEnabled(false);
        m_input->setEnabled(false);
        // Emits -1 whenever the exit was not normal, such as a crash or a kill. A terminated
        // program that still exits normally reports its own code.
        Q_EMIT finished(status == QProcess::NormalExit ? code : -1);
    });
    // Echoed like a shell prompt: program make with arguments -j and 4 shows "$ make -j 4", and
    // with no arguments no trailing space is added.
    appendLine(QStringLiteral("$ ") + program +
               (arguments.isEmpty() ? QString() : QStringLiteral(" ") + arguments.join(u' ')));
    m_process->start();
    // Waits up to ten seconds for the start. On failure the reason goes on the page and the input
    // line stays disabled.
    if (!m_process->waitForStarted(10000)) {
        appendLine(tr("O programa não pôde ser executado: %1").arg(m_process->errorString()));
        m_stop->setEnabled(false);
        return false;
    }
    m_state->setText(tr("Em execução: %1").arg(QFileInfo(program).fileName()));
    m_stop->setEnabled(true);
    m_input->setEnabled(true);
    return true;
}

void TOutputPage::Stop()
{
    if (!IsRunning())
        return;
    m_stopping = true;
    // terminate asks the program to end. If it is still running after two seconds it is killed and
    // waited on for two more, so Stop blocks for about four seconds at most.
    m_process->terminate();
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QString TOutputPage::Text() const { return m_text->toPlainText(); }

void TOutputPage::readOutput()
{
    // Reads everything available in one call and hands the bytes to the log, which decides how
    // they appear.
    if (m_process)
        m_log->Feed(m_process->readAllStandardOutput());
}

void TOutputPage::appendLine(const QString &line) { m_log->AppendLine(line); }

} // namespace vorn
