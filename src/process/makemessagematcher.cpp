/*
 * Reads make's "***" lines. One that names a makefile and a line becomes an "A.Make" error row at
 * that place, and one from the make program itself becomes a "B.Make" row. A failed-command
 * summary from the program is sent to the log only.
 */
#include "process/makemessagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult TMakeMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // The file part holds no colon, so a line is taken only when the text up to ":<digits>: *** "
    // contains no other colon.
    static const QRegularExpression placed(
        QStringLiteral(R"(^(?<file>[^:*]+?):(?<line>\d+): \*\*\* (?<msg>.*)$)"));
    static const QRegularExpression tool(QStringLiteral(
        R"(^(?:\S*[/\\])?(?:g?make|mingw32-make|gmake)(?:\.exe)?(?:\[\d+\])?: \*\*\* (?<msg>.*)$)"));
    // Tested against the text after "*** ", e.g. "[all] Error 1" or "[x.o] Interrupt".
    static const QRegularExpression failedCommand(QStringLiteral(R"(^\[[^\]]*\] Error \d+|^\[[^\]]*\] Interrupt)"));

    QRegularExpressionMatch m = placed.match(line.text);
    if (m.hasMatch()) {
        row = MakeMessageRow("A.Make", mkError, m.captured(QStringLiteral("file")),
                             MessageLineNumber(m.captured(QStringLiteral("line"))),
                             u' ' + m.captured(QStringLiteral("msg")), true);
        return MatchResult::Row;
    }
    m = tool.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    const QString msg = m.captured(QStringLiteral("msg"));
    // Returning LogOnly keeps this summary out of the rows.
    if (failedCommand.match(msg).hasMatch())
        return MatchResult::LogOnly;
    row = MakeMessageRow("B.Make", mkError, {}, 0, u' ' + msg, true);
    return MatchResult::Row;
}

} // namespace vorn
