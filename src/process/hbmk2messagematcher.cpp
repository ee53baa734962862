#include "process/hbmk2messagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult THbmk2MessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    static const QRegularExpression re(QStringLiteral(R"(^(?:\S*[/\\])?hbmk2(?:\.exe)?: Error: (?<msg>.*)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    row = MakeMessageRow("A.hbmk2", mkError, {}, 0, u' ' + m.captured(QStringLiteral("msg")), false);
    return MatchResult::Row;
}

} // namespace vorn
