/*
 * Splits tool output lines into tokens and gives the message tables their small tests on tokens.
 * TMessageTokens keeps the split list, whose five empty trailing tokens let matchers index past
 * the real ones without checks.
 */
#include "process/messagetokens.h"

namespace vorn {

namespace {

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 128)
        return true; // UTF-8 names and the ANSI letters stay inside their token
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    switch (u) {
    case '-': case '.': case ':': case '@': case '\\': case '_': case '~': case '/':
        return true;
    default:
        return false;
    }
}

QChar closerOf(QChar c)
{
    switch (c.unicode()) {
    case '"': return u'"';
    case '\'': return u'\'';
    case '(': return u')';
    case '[': return u']';
    default: return QChar();
    }
}

} // namespace

int SplitMessageLine(const QString &line, QStringList &tokens)
{
    tokens.clear();
    QString text = line;
    text.replace(u'\t', u' ');
    // The appended blank ends the last token inside the loop.
    text = text.trimmed() + u' ';

    QString pending;
    auto endToken = [&] {
        const QString t = pending.trimmed();
        if (!t.isEmpty())
            tokens << t;
        pending.clear();
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (isWordChar(c)) {
            pending += c;
            continue;
        }
        // A lone blank becomes the pending text and is trimmed off the next word. Any other
        // separator also stays pending and is glued to the word characters after it, so "a,b"
        // gives "a" and ",b". In "f.c(12): error" the result is "f.c", "12", ":", "error".
        if (c == u' ' && i > 0 && text.at(i - 1) == u' ')
            continue;
        const QChar closer = closerOf(c);
        if (!closer.isNull()) {
            endToken();
            qsizetype j = i + 1;
            while (j < n && text.at(j) != closer)
                ++j;
            // Text between opener and closer is one token. An unclosed opener takes the rest of
            // the line, and an empty pair yields no token.
            pending = text.mid(i + 1, j - i - 1);
            endToken();
            i = j; // the closer (or the end) is consumed
            continue;
        }
        endToken();
        pending = c;
    }
    endToken();
    // The count is taken before the empty tail, so Count() reports only real tokens.
    const int count = int(tokens.size());
    for (int k = 0; k < TMessageTokens::kEmptyTail; ++k)
        tokens << QString();
    return count;
}

TMessageTokens::TMessageTokens(const QString &line) { m_count = SplitMessageLine(line, m_tokens); }

const QString &TMessageTokens::operator[](int i) const
{
    static const QString empty;
    return i >= 0 && i < m_tokens.size() ? m_tokens.at(i) : empty;
}

QString TMessageTokens::Join(int k) const
{
    QString out;
    // With tokens "a" and "b", Join(1) gives " b" followed by five blanks; a negative k starts at
    // 0.
    for (qsizetype i = qMax(0, k); i < m_tokens.size(); ++i)
        out += u' ' + m_tokens.at(i);
    return out;
}

bool TMessageTokens::Is(int i, const char *word) const
{
    return (*this)[i].compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsMessageNumber(const QString &x)
{
    bool ok = false;
    // Colons are removed first, so "12:" counts as a number, while "" and "::" do not.
    StripColons(x).toInt(&ok, 10);
    return ok;
}

bool IsLen5(const QString &x)
{
    return x.size() == 5 && x.compare(QLatin1String("error"), Qt::CaseInsensitive) != 0;
}

QString StripColons(const QString &x)
{
    QString s = x;
    s.remove(u':');
    return s;
}

int MessageLineNumber(const QString &x)
{
    bool ok = false;
    const int v = StripColons(x).toInt(&ok, 10);
    // Zero, negative or unreadable numbers all give 0, the value meaning no line.
    return ok && v > 0 ? v : 0;
}

} // namespace vorn
