/*
 * Recognises gcc and clang style diagnostics and turns errors and warnings into message rows;
 * notes go to the log only.
 */
#include "process/gccmessagematcher.h"

#include <QRegularExpression>

namespace vorn {

MatchResult TGccMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &, MessageRow &row) const
{
    // e.g. "src/a.c:12:5: error: x undeclared"; the lazy file part ends at the first colon that is
    // followed by digits and a colon.
    static const QRegularExpression withPlace(QStringLiteral(
        R"(^(?<file>.+?):(?<line>\d+):(?:(?<col>\d+):)? (?<sev>fatal error|error|warning|note): (?<msg>.*)$)"));
    // A message from the driver or linker itself, e.g. "mingw32-gcc.exe: fatal error: no input
    // files".
    static const QRegularExpression driver(QStringLiteral(
        R"(^(?:\S*/)?(?:[\w.+]*-)?(?:gcc|g\+\+|cc|c\+\+|clang|clang\+\+|cc1|cc1plus|collect2)(?:-[\d.]+)?(?:\.exe)?: )"
        R"((?<sev>fatal error|error|warning|note): (?<msg>.*)$)"));

    QRegularExpressionMatch m = withPlace.match(line.text);
    const bool placed = m.hasMatch();
    if (!placed)
        m = driver.match(line.text);
    if (!m.hasMatch())
        return MatchResult::None;
    const QString sev = m.captured(QStringLiteral("sev"));
    if (sev == QLatin1String("note"))
        return MatchResult::LogOnly;
    // "fatal error" counts as an error.
    const int kind = sev == QLatin1String("warning") ? mkWarning : mkError;
    const QString msg = u' ' + m.captured(QStringLiteral("msg"));
    // C.GCC has no file or line, A.GCC has a column, and B.GCC has a file and line only.
    if (!placed)
        row = MakeMessageRow("C.GCC", kind, {}, 0, msg, true);
    else if (m.hasCaptured(QStringLiteral("col")) && !m.captured(QStringLiteral("col")).isEmpty())
        row = MakeMessageRow("A.GCC", kind, m.captured(QStringLiteral("file")),
                             MessageLineNumber(m.captured(QStringLiteral("line"))), msg, true);
    else
        row = MakeMessageRow("B.GCC", kind, m.captured(QStringLiteral("file")),
                             MessageLineNumber(m.captured(QStringLiteral("line"))), msg, true);
    return MatchResult::Row;
}

} // namespace vorn
