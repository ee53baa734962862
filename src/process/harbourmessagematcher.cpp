#include "process/harbourmessagematcher.h"

namespace vorn {

TMessageLine::TMessageLine(const QString &line) : text(QString(line).replace(u'\t', u' ').trimmed()), tokens(line) {}

MessageRow MakeMessageRow(const char *tag, int kind, const QString &file, int line, const QString &text, bool toolFlag)
{
    MessageRow row;
    row.kind = kind;
    row.file = file.trimmed();
    row.line = line;
    row.text = text;
    row.tag = QLatin1String(tag);
    row.toolFlag = toolFlag;
    return row;
}

MatchResult THarbourMessageMatcher::Match(const TMessageLine &line, const TMessageParserContext &,
                                          MessageRow &row) const
{
    const TMessageTokens &t = line.tokens;
    const bool f1 = IsLen5(t[1]);
    const bool f3 = IsLen5(t[3]);
    const bool n1 = IsMessageNumber(t[1]);

    if (t.Is(0, "Abnormal") && t.Is(1, "end") && t.Is(2, "of") && t.Is(3, "process"))
        row = MakeMessageRow("0.Internal", mkInternal, {}, 0,
                             t.Join(0) + QStringLiteral(" (see compiler log for details)"), false);
    else if (t.Is(2, "Error") && f3 && t[0] != QLatin1String("*") && t[1] != QLatin1String("*"))
        row = MakeMessageRow("A.Harbour", mkError, t[0], MessageLineNumber(t[1]), t.Join(3), false);
    else if (t.Is(2, "Warning") && f3)
        row = MakeMessageRow("B.Harbour", mkWarning, t[0], MessageLineNumber(t[1]), t.Join(3), false);
    else if (t.Is(0, "Warning") && f1)
        row = MakeMessageRow("C.Harbour", mkWarning, t[2], MessageLineNumber(t[3]), t.Join(1), false);
    else if (t.Is(0, "Cannot") && t.Is(1, "open") && t.Is(2, "input") && t.Is(3, "file:"))
        // The file follows "input file:"; the words before it are no file name.
        row = MakeMessageRow("D.Harbour", mkError, t[4], 0, t.Join(0), false);
    else if (t.Is(0, "Cannot") && t.Is(1, "open") && t.Is(4, "assumed") && t.Is(5, "external"))
        row = MakeMessageRow("D.Harbour", mkError, t[2], 0, t.Join(0), false);
    else if (t.Is(2, "Fatal") && n1 && f3)
        row = MakeMessageRow("A.Clipper", mkError, t[0], MessageLineNumber(t[1]), t.Join(2), false);
    else if (t.Is(0, "Fatal") || t.Is(0, "Fatal:"))
        row = MakeMessageRow("B.Clipper", mkError, {}, 0, t.Join(0), false);
    else
        return MatchResult::None;
    return MatchResult::Row;
}

} // namespace vorn
