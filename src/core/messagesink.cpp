/*
 * MessageList is the in-memory sink. Each row has its file trimmed and goes to onRow, then through
 * TRowLimit, which keeps rows per kind up to a row and character cap and adds a single note row at
 * the first refusal. Counters are raised before the limit is applied, so they stay exact. Log
 * lines go into TLogTail, which drops the oldest. ClearMessages resets all of these, so a later
 * build can get its own note row.
 */
#include "core/messagesink.h"

#include <QCoreApplication>

namespace vorn {

namespace {
const QString kRowLimitTag = QStringLiteral("Vorn.Limit");
}

void TRowLimit::Pass(const MessageRow &row, const std::function<void(const MessageRow &)> &keep)
{
    // Kinds outside 0..7 (say -1 or 9) count in the last entry, which mkScriptInfo also uses.
    Used &used = m_used[size_t(row.kind >= 0 && row.kind < int(m_used.size()) ? row.kind : int(m_used.size()) - 1)];
    const qsizetype chars = row.file.size() + row.text.size() + row.tag.size();
    if (used.rows < kMaxRowsPerKind && used.chars + chars <= kMaxCharsPerKind) {
        ++used.rows;
        used.chars += chars;
        keep(row);
    } else if (!m_noted) {
        m_noted = true;
        keep(NoteRow());
    }
}

void TRowLimit::Clear()
{
    m_used = {};
    m_noted = false;
}

MessageRow TRowLimit::NoteRow()
{
    return MessageRow{mkPlain, {}, 0,
                      QCoreApplication::translate("vorn", "Mensagens demais: parte delas não é listada (os "
                                                          "contadores de erros e advertências seguem completos)."),
                      kRowLimitTag};
}

bool TRowLimit::IsNoteRow(const MessageRow &row) { return row.kind == mkPlain && row.tag == kRowLimitTag; }

void TLogTail::Append(const QString &line)
{
    m_lines << line;
    m_chars += line.size();
    // The size check keeps the newest line even when it alone exceeds kMaxChars.
    while (m_lines.size() > 1 && (m_lines.size() > kMaxLines || m_chars > kMaxChars)) {
        m_chars -= m_lines.constFirst().size();
        m_lines.removeFirst();
    }
}

void TLogTail::Clear()
{
    m_lines.clear();
    m_chars = 0;
}

void MessageList::AddMessageRow(const MessageRow &row)
{
    MessageRow r = row;
    r.file = r.file.trimmed();
    if (onRow)
        onRow(r);
    // onRow has already seen the row, whether or not the limit keeps it.
    m_limit.Pass(r, [this](const MessageRow &kept) { m_rows.push_back(kept); });
}

void MessageList::AddClassifiedRow(const MessageRow &row)
{
    // Internal errors count as errors.
    if (row.kind == mkError || row.kind == mkInternal)
        ++m_errors;
    else if (row.kind == mkWarning)
        ++m_warnings;
    AddMessageRow(row);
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
    m_log.Append(text);
    if (onLog)
        onLog(text);
}

void MessageList::ClearMessages()
{
    m_rows.clear();
    m_limit.Clear();
    m_log.Clear();
    m_errors = 0;
    m_warnings = 0;
}

} // namespace vorn
