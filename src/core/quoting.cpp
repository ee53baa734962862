/*
 * Builds quoted or escaped forms of names and arguments for three consumers: cmd batch lines, sh
 * scripts and the build's command splitter. Each function is pure and walks its input once.
 * BatchArgument falls back on QuoteBatchName whenever a word would not pass through cmd as it
 * stands.
 */
#include "core/quoting.h"

namespace vorn {

QString QuoteBatchName(const QString &name)
{
    QString out;
    out.reserve(name.size() + 2);
    out += u'"';
    for (const QChar c : name) {
        if (c == u'"')
            out += QStringLiteral("\"\"");
        else if (c == u'%')
            out += QStringLiteral("%%");
        else if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString EscapeBatchEcho(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%')
            out += QStringLiteral("%%");
        else if (c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^')
            out += u'^' + QString(c);
        else if (c == u'\r' || c == u'\n')
            out += u' ';
        else
            out += c;
    }
    return out;
}

QString BatchArgument(const QString &argument)
{
    // An empty argument becomes a pair of quotes, so it still counts as one word on the line.
    if (argument.isEmpty())
        return QStringLiteral("\"\"");
    for (const QChar c : argument)
        if (c.isSpace() || QStringView(u"\"&|<>^%(),;=!").contains(c) || c.unicode() < 32)
            return QuoteBatchName(argument);
    return argument;
}

QString QuoteShellArg(const QString &argument)
{
    bool plain = !argument.isEmpty();
    for (const QChar c : argument) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          QStringView(u"_@%+=:,./-").contains(c);
        if (!safe) {
            plain = false;
            break;
        }
    }
    // A first word with "=" would be read as an assignment.
    if (plain && !argument.contains(u'='))
        return argument;
    // For example, it's becomes 'it'\''s': the quote closes, an escaped quote follows, and a new
    // quote opens. An empty argument also lands here and becomes ''.
    return u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString QuoteCommandArg(const QString &argument)
{
    // For example, a"b becomes "a"""b".
    return u'"' + QString(argument).replace(u'"', QStringLiteral("\"\"\"")) + u'"';
}

} // namespace vorn
