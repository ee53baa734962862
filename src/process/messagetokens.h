#pragma once
// A line of tool output split into tokens, as the message tables compare them.

#include <QString>
#include <QStringList>

namespace vorn {

// Splits `line` into tokens and appends five empty ones, so that t0 to t4
// always exist. Returns the number of real tokens.
//
// Word characters are digits, ASCII letters, every character from 128 up,
// and - . : @ \ _ ~ /. A blank after a blank is skipped; a quote, an opening
// parenthesis or an opening bracket makes everything up to its closer (or the
// end of the line) one token; any other separator ends the pending token and
// begins the next one. Tokens are trimmed and empty ones dropped.
int SplitMessageLine(const QString &line, QStringList &tokens);

class TMessageTokens
{
public:
    static constexpr int kEmptyTail = 5;

    explicit TMessageTokens(const QString &line);
    int Count() const { return m_count; }
    // Token i; empty beyond the list.
    const QString &operator[](int i) const;
    // Tokens from k to the end of the list, the five empty ones included,
    // each preceded by a blank.
    QString Join(int k) const;
    // Token i equals `word`, letter case ignored.
    bool Is(int i, const char *word) const;
    const QStringList &Tokens() const { return m_tokens; }

private:
    QStringList m_tokens;
    int m_count = 0;
};

// The terms of the message tables.
bool IsMessageNumber(const QString &x);   // x without ":" reads as a decimal integer
bool IsLen5(const QString &x);            // exactly five characters and not the word error
QString StripColons(const QString &x);    // x without ":"
int MessageLineNumber(const QString &x);  // the line a number token names; 0 when none

} // namespace vorn
