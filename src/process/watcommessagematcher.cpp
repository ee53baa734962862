/*
 * Recognises Open Watcom diagnostic lines with one regular expression and turns errors and
 * warnings into message rows, while Note lines are kept for the log only and anything else is left
 * to other matchers.
 */
#include "process/watcommessagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult TWatcomMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    static const QRegularExpression watcom(QStringLiteral(
        R"(^(?:(?<file>.+?)\((?<line>\d+)\): )?(?<sev>Error|Warning|Note)! (?<code>[A-Z]\d+): ?(?<msg>.*)$)"));
    const QRegularExpressionMatch m = watcom.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    const QString sev = m.captured(QStringLiteral("sev"));
    if (sev == QLatin1String("Note"))
        return MatchResult::LogOnly;
    // The "file(line): " prefix is optional, so a line without it, as wlink writes, has an empty
    // file capture and gets the unplaced kind.
    const bool placed = !m.captured(QStringLiteral("file")).isEmpty();
    row = MakeMessageRow(placed ? "A.Watcom" : "B.Watcom", sev == QLatin1String("Warning") ? mkWarning : mkError,
                         m.captured(QStringLiteral("file")), MessageLineNumber(m.captured(QStringLiteral("line"))),
                         u' ' + m.captured(QStringLiteral("code")) + QStringLiteral(": ") + m.captured(QStringLiteral("msg")),
                         true);
    return MatchResult::Row;
}

} // namespace vorn
