/*
 * Recognises Microsoft-style compiler diagnostics, cl and linker command-line diagnostics, and LNK
 * linker messages, tried in that order. Each builds a row tagged A.MSVC, C.MSVC or B.MSVC with the
 * tool flag set. Notes are LogOnly, and any other line is None.
 */
#include "process/msvcmessagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult TMsvcMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // "f.c(12) : error C2065: ...", clang-cl's "f.c(12,5) :  error: ..." and
    // clang's -fdiagnostics-format=msvc "f.c(12,5): error: ..." (no code).
    static const QRegularExpression compiler(QStringLiteral(
        R"(^(?<file>.+?)\((?<line>\d+)(?:,\d+(?:-\d+)?)?\) ?: +(?:(?<sev>fatal error|error|warning)(?: (?<code>[A-Z]+\d+))?|(?<note>note)) ?:(?<msg>.*)$)"));
    // "cl : Command line warning D9002 : ignoring unknown option '-x'"
    static const QRegularExpression commandLine(QStringLiteral(
        R"(^(?:\S*[/\\])?(?:cl|clang-cl|link|lld-link)(?:\.exe)? : Command line (?<sev>error|warning) (?<code>D\d+) ?:(?<msg>.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    // With a code the text is " C2065:" plus the message. Without one it is the message alone,
    // keeping its leading blank: "f.c(12,5): error: x" gives " x".
    auto withCode = [](const QRegularExpressionMatch &m) {
        const QString code = m.captured(QStringLiteral("code"));
        return code.isEmpty() ? m.captured(QStringLiteral("msg"))
                              : u' ' + code + u':' + m.captured(QStringLiteral("msg"));
    };
    static const QRegularExpression linker(QStringLiteral(
        R"(^(?<file>.+?) : (?<sev>fatal error|error|warning) (?<code>LNK\d+) ?:(?<msg>.*)$)"));

    QRegularExpressionMatch m = compiler.match(line.text);
    if (m.hasMatch()) {
        // Notes belong to this family but only go to the log.
        if (!m.captured(QStringLiteral("note")).isEmpty())
            return MatchResult::LogOnly;
        // Severity is compared exactly, so "fatal error" and "error" both become errors. A column,
        // if present, is dropped and only the line is kept.
        const int kind = m.captured(QStringLiteral("sev")) == QLatin1String("warning") ? mkWarning : mkError;
        row = MakeMessageRow("A.MSVC", kind, m.captured(QStringLiteral("file")),
                             MessageLineNumber(m.captured(QStringLiteral("line"))), withCode(m), true);
        return MatchResult::Row;
    }
    m = commandLine.match(line.text);
    if (m.hasMatch()) {
        // The command-line pattern ignores letter case, so its severity is compared without case
        // too.
        const int kind = m.captured(QStringLiteral("sev")).compare(QLatin1String("warning"), Qt::CaseInsensitive) == 0
                             ? mkWarning : mkError;
        row = MakeMessageRow("C.MSVC", kind, {}, 0, withCode(m), true);
        return MatchResult::Row;
    }
    m = linker.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    // The linker names an object or the program, never a source to jump to.
    const int kind = m.captured(QStringLiteral("sev")) == QLatin1String("warning") ? mkWarning : mkError;
    QString msg = u' ' + m.captured(QStringLiteral("code")) + u':' + m.captured(QStringLiteral("msg"));
    const QString where = m.captured(QStringLiteral("file")).trimmed();
    // "main.obj : error LNK2019: x" gives " LNK2019: x (main.obj)". When the name is LINK itself,
    // nothing is appended.
    if (where.compare(QLatin1String("LINK"), Qt::CaseInsensitive) != 0)
        msg += QStringLiteral(" (") + where + u')';
    row = MakeMessageRow("B.MSVC", kind, {}, 0, msg, true);
    return MatchResult::Row;
}

} // namespace vorn
