#pragma once
// What one file built on a helper thread says, kept until the file is done:
// its rows and log lines go to the build's sink together (never mixed with
// another compiler's lines), and the commands it ran go to the build's
// recording in the order of the files, as if they had been built one after
// another.

#include "builder/batchrecorder.h"
#include "core/messagesink.h"

#include <functional>
#include <vector>

namespace vorn {

class TDeferredSink : public IMessageSink
{
    enum class Kind { Row, Classified, Error, Warning, Internal, Plain, Log, Clear };
    struct Entry
    {
        Kind kind;
        MessageRow row; // the text of the text kinds in row.text
    };

public:
    // What was said, to be handed to the build's sink by the build's thread.
    class Batch
    {
    public:
        void ReplayInto(IMessageSink &sink) const;
        bool Empty() const { return m_entries.empty(); }

    private:
        friend class TDeferredSink;
        std::vector<Entry> m_entries;
    };

    void AddMessageRow(const MessageRow &row) override;
    void AddClassifiedRow(const MessageRow &row) override;
    void AddErrorText(const QString &text) override;
    void AddWarningText(const QString &text) override;
    void AddInternalText(const QString &text) override;
    void AddPlainText(const QString &text) override;
    void AddLogLine(const QString &text) override;
    void ClearMessages() override;
    // What this part of the build counted.
    int ErrorCount() const override { return m_errors; }
    int WarningCount() const override { return m_warnings; }

    // Everything kept, in the order it came; empties.
    Batch Take();
    // Beyond this many characters kept, what was kept goes to `onFull` at
    // once: a tool that writes without end cannot exhaust memory.
    static constexpr qsizetype kFlushChars = 1024 * 1024;
    std::function<void(Batch)> onFull;

private:
    void keep(Kind kind, const MessageRow &row);

    Batch m_kept;
    qsizetype m_chars = 0;
    int m_errors = 0;
    int m_warnings = 0;
};

// The recording of one file's steps, replayed into the build's recording.
class TDeferredRecorder : public IBatchRecorder
{
public:
    // A new file: recording when the build records.
    void Begin(bool recording);
    // What the step lines of the commands recorded from now on show.
    void SetLabels(const QString &action, const QString &status);

    bool IsRecording() const override { return m_recording; }
    void StartRecording() override;
    void RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin, bool showStep) override;
    void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin) override;
    void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                           const std::optional<TRecordOrigin> &origin) override;
    void RecordOutputFolder(const QString &folder) override;
    void AddEnvironmentLine(const QString &line) override;
    void SaveRecording(const QString &fileName) override;
    void DiscardRecording() override;

    // What was recorded, to be replayed into the build's recording.
    struct Steps
    {
        std::vector<std::function<void(TBatchRecorder &)>> calls;
        void ReplayInto(TBatchRecorder &recorder) const;
    };
    Steps Take();

private:
    // Keeps `call`, to be made with the labels of now.
    void keep(std::function<void(TBatchRecorder &)> call);

    bool m_recording = false;
    QString m_action;
    QString m_status;
    Steps m_steps;
};

} // namespace vorn
