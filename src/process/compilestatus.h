#pragma once
// The state of the compile window during one build: project, compiler and
// output, the action and status labels, the progress bar, the elapsed time
// and the cancel request. The parser moves the labels and the progress bar
// (from any thread); the window shows them.

#include "process/buildprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>

namespace vorn {

class IMessageSink;
class TProcessContext;

class TCompileStatus : public QObject, public IBuildProgress
{
    Q_OBJECT
public:
    // Cancel rows go to `messages` (the build's sink when null).
    explicit TCompileStatus(IMessageSink *messages = nullptr, QObject *parent = nullptr);
    // The children of this build: a cancel ends them, a new build clears it.
    void SetProcessContext(TProcessContext *context) { m_processes = context; }

    // At the start of a build: names, labels emptied, progress 0 of `progressMax`, clock started.
    void Prepare(const QString &projectName, const QString &compilerName, const QString &outputFile,
                 int progressMax);

    QString ProjectName() const { return m_projectName; }
    QString CompilerName() const { return m_compilerName; }
    QString OutputFile() const { return m_outputFile; }
    QString ActionText() const { return m_action; }
    QString StatusText() const { return m_status; }
    int ProgressPosition() const { return m_progress; }
    int ProgressMax() const { return m_progressMax; }

    void SetActionText(const QString &text) override;
    void SetStatusText(const QString &text) override;
    void SetProgressPosition(int position) override;

    // The user's cancel: the first call adds the error "Processo cancelado pelo
    // usuário" and asks the running child to end; later calls do nothing.
    // Returns whether this call cancelled.
    bool Cancel();
    bool Canceled() const { return m_canceled.load(); }

    // The build has ended (the window closes).
    void MarkEnded();
    bool Ended() const { return m_ended; }

    // A build begins: the elapsed time counts from here (the window opens
    // before the build knows its project and compiler).
    void StartClock()
    {
        m_clock.start();
        m_clockStarted = true;
    }
    qint64 ElapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    // "Decorrido: 0:01:05": the time since the start as a duration.
    QString ElapsedText() const;
    static QString FormatDuration(qint64 ms);

Q_SIGNALS:
    void changed();
    void ended();
    void canceled();

private:
    TProcessContext *m_processes = nullptr;
    IMessageSink *m_messages;
    QString m_projectName = QCoreApplication::translate("CompileStatus", "Preparando compilação....");
    QString m_compilerName;
    QString m_outputFile;
    QString m_action = QCoreApplication::translate("CompileStatus", "Concluído.");
    QString m_status;
    int m_progress = 0;
    int m_progressMax = 100;
    std::atomic<bool> m_canceled{false};
    bool m_ended = false;
    QElapsedTimer m_clock;
    // StartClock was called for the build under way (Prepare keeps its time).
    bool m_clockStarted = false;
};

} // namespace vorn
