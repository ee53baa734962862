#include "core/messagesink.h"

namespace vorn {

void MessageList::AddMessageRow(const MessageRow &row)
{
    MessageRow r = row;
    r.file = r.file.trimmed();
    m_rows.push_back(r);
    if (onRow)
        onRow(m_rows.back());
}

void MessageList::AddErrorText(const QString &text)
{
    ++m_errors;
    AddMessageRow(MessageRow{mkError, {}, 0, text});
}

void MessageList::AddWarningText(const QString &text)
{
    ++m_warnings;
    AddMessageRow(MessageRow{mkWarning, {}, 0, text});
}

void MessageList::AddLogLine(const QString &text)
{
    m_log << text;
    if (onLog)
        onLog(text);
}

void MessageList::ClearMessages()
{
    m_rows.clear();
    m_log.clear();
    m_errors = 0;
    m_warnings = 0;
}

namespace {
IMessageSink *g_sink = nullptr;
}

IMessageSink &MessageSink()
{
    static MessageList fallback;
    return g_sink ? *g_sink : fallback;
}

void SetMessageSink(IMessageSink *sink) { g_sink = sink; }

} // namespace vorn
