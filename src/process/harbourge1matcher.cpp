/*
 * Recognizes Harbour's GCC-like "-ge1" diagnostic lines and turns each into a row tagged
 * "E.Harbour", holding the file, the line number and a leading blank, then the code, then the
 * message.
 */
#include "process/harbourge1matcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult THarbourGe1Matcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?<file>.+?):(?<line>\d+): (?<sev>error|warning) (?<code>[EWF]\d{4})(?: +(?<msg>.*))?$)"));
    const QRegularExpressionMatch m = re.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    // The pattern allows only "error" or "warning", so anything that is not "warning" here is an
    // error.
    const int kind = m.captured(QStringLiteral("sev")) == QLatin1String("warning") ? mkWarning : mkError;
    // Example: "foo.prg:12: error E0030  Syntax error" gives " E0030 Syntax error", because the "
    // +" before the message takes both blanks.
    QString msg = u' ' + m.captured(QStringLiteral("code"));
    if (!m.captured(QStringLiteral("msg")).isEmpty())
        msg += u' ' + m.captured(QStringLiteral("msg"));
    row = MakeMessageRow("E.Harbour", kind, m.captured(QStringLiteral("file")),
                         MessageLineNumber(m.captured(QStringLiteral("line"))), msg, false);
    return MatchResult::Row;
}

} // namespace vorn
