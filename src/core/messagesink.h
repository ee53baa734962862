#pragma once
// Where build messages go: rows of kind, file, line, text and tag, plus the
// raw log. The message list of the build output implements it; engines never
// write to a widget.

#include <QString>
#include <QStringList>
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
    // Texts of a kind; errors and warnings are counted.
    virtual void AddErrorText(const QString &text) = 0;
    virtual void AddWarningText(const QString &text) = 0;
    virtual void AddInternalText(const QString &text) { AddMessageRow(MessageRow{mkInternal, {}, 0, text}); }
    virtual void AddPlainText(const QString &text) { AddMessageRow(MessageRow{mkPlain, {}, 0, text}); }
    // The raw compiler log.
    virtual void AddLogLine(const QString &text) = 0;
    virtual void ClearMessages() = 0;
};

// A plain in-memory sink with the error and warning counters; the command
// line and the tests use it, the IDE's message list builds on it.
class MessageList : public IMessageSink
{
public:
    void AddMessageRow(const MessageRow &row) override;
    void AddErrorText(const QString &text) override;
    void AddWarningText(const QString &text) override;
    void AddLogLine(const QString &text) override;
    void ClearMessages() override;

    const std::vector<MessageRow> &Rows() const { return m_rows; }
    const QStringList &LogLines() const { return m_log; }
    int ErrorCount() const { return m_errors; }
    int WarningCount() const { return m_warnings; }
    void SetErrorCount(int n) { m_errors = n; }
    void SetWarningCount(int n) { m_warnings = n; }
    // Called for every row and every log line added (the command line prints them).
    std::function<void(const MessageRow &)> onRow;
    std::function<void(const QString &)> onLog;

private:
    std::vector<MessageRow> m_rows;
    QStringList m_log;
    int m_errors = 0;
    int m_warnings = 0;
};

// The process-wide sink. Until a front end sets one, an in-memory list is used.
IMessageSink &MessageSink();
void SetMessageSink(IMessageSink *sink);

} // namespace vorn
