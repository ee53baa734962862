/*
 * Sorts one line of classic tool output into a message row by testing token patterns in a fixed
 * order, where the first that fits wins. Each match fills the row with a rule tag, a kind, a file,
 * a line number and a text. A line that fits no pattern is left to other matchers.
 */
#include "process/classictoolmatcher.h"

namespace vorn {

MatchResult TClassicToolMatcher::Match(const TMessageLine &line, const TMessageParserContext &context,
                                       MessageRow &row) const
{
    const TMessageTokens &t = line.tokens;
    // These flags are computed once up front, so the chain below can test them in any combination.
    const bool f1 = IsLen5(t[1]);
    const bool n3 = IsMessageNumber(t[3]);
    const bool n2 = IsMessageNumber(t[2]);
    const bool error = t.Is(0, "Error");
    const bool errorAny = error || t.Is(0, "Error:");
    const bool warningAny = t.Is(0, "Warning") || t.Is(0, "Warning:");

    if (error && f1 && n3)
        row = MakeMessageRow("A.BCC", mkError, t[2], MessageLineNumber(t[3]), t[1] + t.Join(4), true);
    else if (error && t[1].size() == 6 && t[1].endsWith(u':') && !n3)
        row = MakeMessageRow("A2.BCC", mkError, {}, 0, StripColons(t[1]) + u' ' + t.Join(2), true);
    else if (error && f1)
        row = MakeMessageRow("A.BCC", mkError, t[2], 0, t[1] + t.Join(4), true);
    else if (t.Is(0, "Error:") && t.Is(1, "Unresolved") && t.Is(2, "external"))
        row = MakeMessageRow("B.BCC", mkError, context.outputFile, 0, t.Join(1), true);
    else if (t.Is(0, "Duplicate") && t.Is(1, "resource:"))
        row = MakeMessageRow("B2.BCC", mkError, {}, 0, t.Join(0), true);
    else if (errorAny && n3 && n2)
        row = MakeMessageRow("C.BCC", mkError, t[1], MessageLineNumber(t[2]), t.Join(4), true);
    else if (t.Is(0, "Fatal") && t.Is(1, "Error") && !n3 && !n2)
        row = MakeMessageRow("D.BCC", mkError, {}, 0, t.Join(2), true);
    else if (warningAny && n3)
        row = MakeMessageRow("F.BCC", mkWarning, t[2], MessageLineNumber(t[3]), t.Join(1), true);
    else if (warningAny && t.Is(1, "Public") && t.Is(2, "symbol"))
        row = MakeMessageRow("G.BCC", mkWarning, {}, 0, t.Join(1), true);
    else if (t.Is(0, "PORC:") && t[3] == QLatin1String(":"))
        row = MakeMessageRow("H.PORC", mkError, t[1], MessageLineNumber(t[2]), t.Join(4), true);
    else if (t.Is(0, "BLINKER") && t[1] == QLatin1String(":") && t[3] == QLatin1String(":"))
        row = MakeMessageRow("I.BLINKER", mkError, {}, 0, t.Join(4), true);
    else if (t.Is(0, "BLINKER") && t[3] == QLatin1String(":"))
        row = MakeMessageRow("J.BLINKER", mkError, t[4], 0, t.Join(7), true);
    else if (warningAny)
        row = MakeMessageRow("L.TLIB", mkWarning, {}, 0, t.Join(1), true);
    else if (errorAny)
        row = MakeMessageRow("M.BCC", mkError, {}, 0, t.Join(1), true);
    else
        return MatchResult::None;
    // Only a matching branch writes `row`; for None it is left as it was.
    return MatchResult::Row;
}

} // namespace vorn
