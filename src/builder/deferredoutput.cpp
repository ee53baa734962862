/*
 * Buffers what one helper-thread step says and records, so the build's thread can replay it later
 * in one piece. TDeferredSink stores each call as a Kind tag plus a MessageRow and counts errors
 * and warnings as they arrive; Take hands the entries over as a Batch, whose ReplayInto makes the
 * same calls on the real sink. TDeferredRecorder stores each recorder call as a closure carrying
 * the action and status labels current at that moment, and Steps::ReplayInto runs them on a
 * TBatchRecorder in order. Begin resets the kept steps and decides whether Record calls are kept.
 */
#include "builder/deferredoutput.h"

namespace vorn {

void TDeferredSink::keep(Kind kind, const MessageRow &row)
{
    m_kept.m_entries.push_back({kind, row});
    // Only the three strings are counted, as a rough size: text of 30 characters, a file of 10 and
    // an empty tag add 40.
    m_chars += row.text.size() + row.file.size() + row.tag.size();
    // Flushing needs onFull to be set; Take resets the count, so the next flush comes only after
    // another kFlushChars characters.
    if (m_chars > kFlushChars && onFull)
        onFull(Take());
}

void TDeferredSink::AddMessageRow(const MessageRow &row) { keep(Kind::Row, row); }

void TDeferredSink::AddClassifiedRow(const MessageRow &row)
{
    // Internal rows count as errors here, while AddInternalText below counts nothing.
    if (row.kind == mkError || row.kind == mkInternal)
        ++m_errors;
    else if (row.kind == mkWarning)
        ++m_warnings;
    keep(Kind::Classified, row);
}

void TDeferredSink::AddErrorText(const QString &text)
{
    ++m_errors;
    // Text-only calls are kept as a row with only the kind and text set, so the replay can pass
    // row.text back.
    keep(Kind::Error, MessageRow{mkError, {}, 0, text});
}

void TDeferredSink::AddWarningText(const QString &text)
{
    ++m_warnings;
    keep(Kind::Warning, MessageRow{mkWarning, {}, 0, text});
}

void TDeferredSink::AddInternalText(const QString &text) { keep(Kind::Internal, MessageRow{mkInternal, {}, 0, text}); }
void TDeferredSink::AddPlainText(const QString &text) { keep(Kind::Plain, MessageRow{mkPlain, {}, 0, text}); }
void TDeferredSink::AddLogLine(const QString &text) { keep(Kind::Log, MessageRow{mkPlain, {}, 0, text}); }
// A clear is stored as an entry, so the real sink is cleared at the same point of the replay; the
// counts here are not reset.
void TDeferredSink::ClearMessages() { keep(Kind::Clear, MessageRow{}); }

TDeferredSink::Batch TDeferredSink::Take()
{
    Batch out;
    // The swap leaves m_kept empty. Error and warning counts are not reset, so they cover the
    // whole file across flushes.
    out.m_entries.swap(m_kept.m_entries);
    m_chars = 0;
    return out;
}

void TDeferredSink::Batch::ReplayInto(IMessageSink &sink) const
{
    for (const Entry &e : m_entries) {
        switch (e.kind) {
        // Each entry calls the sink method of the same kind, so the receiving sink does its own
        // counting.
        case Kind::Row: sink.AddMessageRow(e.row); break;
        case Kind::Classified: sink.AddClassifiedRow(e.row); break;
        case Kind::Error: sink.AddErrorText(e.row.text); break;
        case Kind::Warning: sink.AddWarningText(e.row.text); break;
        case Kind::Internal: sink.AddInternalText(e.row.text); break;
        case Kind::Plain: sink.AddPlainText(e.row.text); break;
        case Kind::Log: sink.AddLogLine(e.row.text); break;
        case Kind::Clear: sink.ClearMessages(); break;
        }
    }
}

void TDeferredRecorder::Begin(bool recording)
{
    m_recording = recording;
    // Steps kept but not yet taken are dropped, so Take must come before the next Begin.
    m_steps = Steps{};
}

void TDeferredRecorder::SetLabels(const QString &action, const QString &status)
{
    m_action = action;
    m_status = status;
}

void TDeferredRecorder::keep(std::function<void(TBatchRecorder &)> call)
{
    // The labels are captured by value, so a later SetLabels does not change steps already kept;
    // each replayed step clears its labels afterwards.
    m_steps.calls.push_back([action = m_action, status = m_status, call = std::move(call)](TBatchRecorder &r) {
        r.SetStepLabels(action, status);
        call(r);
        r.ClearStepLabels();
    });
}

void TDeferredRecorder::StartRecording()
{
    m_recording = true;
    // Also turns recording on, so this file's later Record calls are kept.
    keep([](TBatchRecorder &r) { r.StartRecording(); });
}

void TDeferredRecorder::RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin,
                                      bool showStep)
{
    // While not recording, the call is dropped at once rather than kept for replay.
    if (m_recording)
        keep([=](TBatchRecorder &r) { r.RecordCommand(commandLine, origin, showStep); });
}

void TDeferredRecorder::RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin)
{
    if (m_recording)
        keep([=](TBatchRecorder &r) { r.RecordShellLine(line, origin); });
}

void TDeferredRecorder::RecordFileCommand(const QString &batchLine, const QString &shellLine,
                                          const std::optional<TRecordOrigin> &origin)
{
    if (m_recording)
        keep([=](TBatchRecorder &r) { r.RecordFileCommand(batchLine, shellLine, origin); });
}

void TDeferredRecorder::RecordOutputFolder(const QString &folder)
{
    if (m_recording)
        keep([=](TBatchRecorder &r) { r.RecordOutputFolder(folder); });
}

void TDeferredRecorder::AddEnvironmentLine(const QString &line)
{
    // Kept whether or not recording is on, like the start, save and discard calls.
    keep([=](TBatchRecorder &r) { r.AddEnvironmentLine(line); });
}

void TDeferredRecorder::SaveRecording(const QString &fileName)
{
    m_recording = false;
    keep([=](TBatchRecorder &r) { r.SaveRecording(fileName); });
}

void TDeferredRecorder::DiscardRecording()
{
    m_recording = false;
    keep([](TBatchRecorder &r) { r.DiscardRecording(); });
}

TDeferredRecorder::Steps TDeferredRecorder::Take()
{
    Steps out = std::move(m_steps);
    // Reset so the recorder starts the next file with no steps.
    m_steps = Steps{};
    return out;
}

void TDeferredRecorder::Steps::ReplayInto(TBatchRecorder &recorder) const
{
    for (const auto &call : calls)
        call(recorder);
}

} // namespace vorn
