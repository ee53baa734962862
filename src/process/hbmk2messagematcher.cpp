/*
 * Turns hbmk2's own "Error:" and "Warning:" lines into rows with no file or line. The tool name
 * may carry a path, ".exe", a bracketed name or a " #n" counter.
 */
#include "process/hbmk2messagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult THbmk2MessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // "hbmk2: Error: ...", "hbmk2[app]: Warning: ...", "hbmk2 #2: Error: ..."
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:\S*[/\\])?hbmk2(?:\.exe)?(?:\[[^\]]*\])?(?: #\d+)?: (?<sev>Error|Warning): (?<msg>.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    // The pattern ignores letter case, so the severity is compared the same way, and "WARNING"
    // also counts as a warning.
    const bool warning = m.captured(QStringLiteral("sev")).compare(QLatin1String("warning"), Qt::CaseInsensitive) == 0;
    row = MakeMessageRow(warning ? "B.hbmk2" : "A.hbmk2", warning ? mkWarning : mkError, {}, 0,
                         u' ' + m.captured(QStringLiteral("msg")), false);
    return MatchResult::Row;
}

} // namespace vorn
