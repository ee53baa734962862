#pragma once
// Where build messages go: rows of kind, file, line, text and tag, plus the
// raw log. The message list of the build output implements it; engines never
// write to a widget.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace vorn {

// The kind of a row is also the number of its picture in the list.
enum MessageKind : int { mkPlain = 0, mkInternal = 2, mkError = 3, mkWarning = 4, mkScriptInfo = 7 };

struct MessageRow
{
    int kind = mkPlain;
    QString file;
    int line = 0; // 1-based; 0 when the row names no line
    QString text;
    QString tag;  // the pattern that recognised the row
    bool toolFlag = false;
};

class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    // A row as it is, counting nothing.
    virtual void AddMessageRow(const MessageRow &row) = 0;
    // A row the parser classified: counted by its kind (errors and internal
    // errors, warnings), then added.
    virtual void AddClassifiedRow(const MessageRow &row) = 0;
    // Texts of a kind; errors and warnings are counted.
    virtual void AddErrorText(const QString &text) = 0;
    virtual void AddWarningText(const QString &text) = 0;
    virtual void AddInternalText(const QString &text) { AddMessageRow(MessageRow{mkInternal, {}, 0, text}); }
    virtual void AddPlainText(const QString &text) { AddMessageRow(MessageRow{mkPlain, {}, 0, text}); }
    // The raw compiler log.
    virtual void AddLogLine(const QString &text) = 0;
    virtual void ClearMessages() = 0;
    // The counters: the one place errors and warnings of a build are counted.
    virtual int ErrorCount() const = 0;
    virtual int WarningCount() const = 0;
};

// What a store of one build's rows keeps, so that a tool printing warnings
// without end cannot exhaust memory: the first rows of each kind, up to a
// number of rows and of characters. The counters of errors and warnings are
// kept apart and stay exact; where the first row is refused, the store adds
// one note row saying so.
class TRowLimit
{
public:
    static constexpr int kMaxRowsPerKind = 5000;
    static constexpr qsizetype kMaxCharsPerKind = 2 * 1024 * 1024;

    // Hands `row` to `keep` when it is kept, the note row instead when it is
    // the first one refused, and nothing after that.
    void Pass(const MessageRow &row, const std::function<void(const MessageRow &)> &keep);
    void Clear();

    static MessageRow NoteRow();
    static bool IsNoteRow(const MessageRow &row);

private:
    struct Used
    {
        int rows = 0;
        qsizetype chars = 0;
    };
    std::array<Used, 8> m_used{}; // by kind; other kinds share the last entry
    bool m_noted = false;
};

// The last lines of a build's log: as many as fit a number of lines and of
// characters; older ones go first.
class TLogTail
{
public:
    static constexpr int kMaxLines = 20000;
    static constexpr qsizetype kMaxChars = 4 * 1024 * 1024;

    void Append(const QString &line);
    void Clear();
    const QStringList &Lines() const { return m_lines; }

private:
    QStringList m_lines;
    qsizetype m_chars = 0;
};

// A plain in-memory sink with the error and warning counters; the command
// line and the tests use it, the IDE's message list builds on it.
class MessageList : public IMessageSink
{
public:
    void AddMessageRow(const MessageRow &row) override;
    void AddClassifiedRow(const MessageRow &row) override;
    void AddErrorText(const QString &text) override;
    void AddWarningText(const QString &text) override;
    void AddLogLine(const QString &text) override;
    void ClearMessages() override;

    // The rows kept (TRowLimit) and the tail of the log (TLogTail).
    const std::vector<MessageRow> &Rows() const { return m_rows; }
    const QStringList &LogLines() const { return m_log.Lines(); }
    int ErrorCount() const override { return m_errors; }
    int WarningCount() const override { return m_warnings; }
    void SetErrorCount(int n) { m_errors = n; }
    void SetWarningCount(int n) { m_warnings = n; }
    // Called for every row and every log line added, kept or not (the command
    // line prints them as they come).
    std::function<void(const MessageRow &)> onRow;
    std::function<void(const QString &)> onLog;

private:
    std::vector<MessageRow> m_rows;
    TRowLimit m_limit;
    TLogTail m_log;
    int m_errors = 0;
    int m_warnings = 0;
};

} // namespace vorn
