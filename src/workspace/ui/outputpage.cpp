#include "workspace/ui/outputpage.h"

#include "core/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {
// A program that never ends a line still shows its text past this size.
constexpr qsizetype kLongestPendingLine = 4096;
} // namespace

TOutputPage::TOutputPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OutputPage"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ProgramOutput"));
    m_text->setReadOnly(true);
    m_text->setMaximumBlockCount(50000);
    m_text->setFont(QFont(QStringLiteral("Monospace")));
    m_stop = new QPushButton(tr("Parar"), this);
    m_stop->setObjectName(QStringLiteral("btnStopProgram"));
    m_stop->setEnabled(false);
    m_state = new QLabel(this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_state, 1);
    row->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addLayout(row);
    connect(m_stop, &QPushButton::clicked, this, &TOutputPage::Stop);
}

TOutputPage::~TOutputPage()
{
    if (IsRunning())
        Stop();
}

bool TOutputPage::Start(const QString &program, const QStringList &arguments, const QString &folder)
{
    if (IsRunning())
        Stop();
    delete m_process;
    m_pending.clear();
    m_stopping = false;
    m_text->clear();
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setWorkingDirectory(folder);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(false); });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        readOutput(true);
        // Stopped by the user: whatever code the program chose on its way out.
        if (status == QProcess::NormalExit && !m_stopping)
            appendLine(tr("O programa terminou com o código %1.").arg(code));
        else
            appendLine(tr("O programa foi interrompido."));
        m_state->setText(QString());
        m_stop->setEnabled(false);
        Q_EMIT finished(status == QProcess::NormalExit ? code : -1);
    });
    appendLine(QStringLiteral("$ ") + program +
               (arguments.isEmpty() ? QString() : QStringLiteral(" ") + arguments.join(u' ')));
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        appendLine(tr("O programa não pôde ser executado: %1").arg(m_process->errorString()));
        m_stop->setEnabled(false);
        return false;
    }
    m_state->setText(tr("Em execução: %1").arg(program));
    m_stop->setEnabled(true);
    return true;
}

void TOutputPage::Stop()
{
    if (!IsRunning())
        return;
    m_stopping = true;
    m_process->terminate();
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QString TOutputPage::Text() const { return m_text->toPlainText(); }

void TOutputPage::readOutput(bool flush)
{
    if (!m_process)
        return;
    m_pending += m_process->readAllStandardOutput();
    qsizetype start = 0;
    for (qsizetype end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1) {
        QByteArray line = m_pending.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        appendLine(DecodeOutsideText(line));
    }
    m_pending.remove(0, start);
    if (!m_pending.isEmpty() && (flush || m_pending.size() > kLongestPendingLine)) {
        appendLine(DecodeOutsideText(m_pending));
        m_pending.clear();
    }
}

void TOutputPage::appendLine(const QString &line) { m_text->appendPlainText(line); }

} // namespace vorn
