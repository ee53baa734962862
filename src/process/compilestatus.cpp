/*
 * Holds what the compile window shows and lets the build change it from any thread. The label and
 * progress setters and MarkEnded post themselves again to the object's own thread, so changed and
 * ended are emitted only there. Cancel works from any thread through an atomic flag that lets
 * exactly one call win. Prepare resets the state for a new build but keeps the clock when
 * StartClock already started it.
 */
#include "process/compilestatus.h"

#include "core/messagesink.h"
#include "process/processcontext.h"

#include <QCoreApplication>
#include <QThread>

namespace vorn {

TCompileStatus::TCompileStatus(IMessageSink *messages, QObject *parent) : QObject(parent), m_messages(messages)
{
    m_clock.start();
}

void TCompileStatus::Prepare(const QString &projectName, const QString &compilerName, const QString &outputFile,
                             int progressMax)
{
    m_projectName = projectName;
    m_compilerName = compilerName;
    m_outputFile = outputFile;
    m_action.clear();
    m_status.clear();
    m_progress = 0;
    // A negative maximum becomes 0.
    m_progressMax = qMax(0, progressMax);
    m_canceled.store(false);
    m_ended = false;
    if (m_processes)
        m_processes->ResetCancel();
    // When StartClock ran for this build, its earlier start time is kept.
    if (!m_clockStarted)
        m_clock.start();
    Q_EMIT changed();
}

// The labels may be set by a build on a worker thread; they change in the window's thread.
void TCompileStatus::SetActionText(const QString &text)
{
    // The posted lambda calls the setter again on the owning thread, where it takes the direct
    // path; the text is captured by value.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, text] { SetActionText(text); }, Qt::QueuedConnection);
        return;
    }
    m_action = text;
    Q_EMIT changed();
}

void TCompileStatus::SetStatusText(const QString &text)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, text] { SetStatusText(text); }, Qt::QueuedConnection);
        return;
    }
    m_status = text;
    Q_EMIT changed();
}

void TCompileStatus::SetProgressPosition(int position)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, position] { SetProgressPosition(position); }, Qt::QueuedConnection);
        return;
    }
    m_progress = position;
    Q_EMIT changed();
}

bool TCompileStatus::Cancel()
{
    bool expected = false;
    // Only the call that turns false into true goes on; a concurrent or later call returns false
    // without a second message.
    if (!m_canceled.compare_exchange_strong(expected, true))
        return false;
    // The message goes to the given sink, else to the context's sink; the child is asked to end
    // only when a context is set.
    if (m_messages)
        m_messages->AddErrorText(QCoreApplication::translate("vorn", "Processo cancelado pelo usuário"));
    else if (m_processes)
        m_processes->Sink().AddErrorText(QCoreApplication::translate("vorn", "Processo cancelado pelo usuário"));
    if (m_processes)
        m_processes->RequestCancel();
    Q_EMIT canceled();
    return true;
}

void TCompileStatus::MarkEnded()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { MarkEnded(); }, Qt::QueuedConnection);
        return;
    }
    m_ended = true;
    // Lets the next Prepare restart the clock unless StartClock runs first.
    m_clockStarted = false;
    Q_EMIT ended();
}

QString TCompileStatus::FormatDuration(qint64 ms)
{
    // Negative times count as zero and hours do not wrap: 3725000 ms is 3725 s, shown as 1:02:05.
    const qint64 s = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString TCompileStatus::ElapsedText() const
{
    return QStringLiteral("Decorrido: ") + FormatDuration(ElapsedMs());
}

} // namespace vorn
