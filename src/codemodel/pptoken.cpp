/*
 * Turns preprocessor tokens back into source text, and decides by the compiler's reading of [
 * whether a bracket opens a string. PPAppendTokenText writes a token after its blanks: a string
 * goes between the first delimiter its text lacks, or becomes an escaped e"..." string when none
 * fits; dates and timestamps get their prefixes. PPCanQuote scans from the [ to the first ], and
 * on to the line's end when a quote is left open.
 */
#include "codemodel/pptoken.h"

namespace vorn {

namespace {

bool IsOperatorKind(TPPKind k)
{
    // The operators lie in one run of the enum, from Assign to Epsilon; the single = (Eq) is left
    // out.
    return static_cast<int>(k) >= static_cast<int>(TPPKind::Assign)
        && static_cast<int>(k) <= static_cast<int>(TPPKind::Epsilon) && k != TPPKind::Eq;
}

} // namespace

void PPAppendTokenText(QByteArray &out, const TPPToken &token, bool withSpaces, bool quote, TPPKind last)
{
    int spaces = withSpaces ? token.Spaces : 0;
    // Two operators written together would read back as another one.
    if (spaces == 0 && quote && last != TPPKind::Nul && IsOperatorKind(last) && IsOperatorKind(token.Kind))
        spaces = 1;
    if (spaces > 0)
        out.append(spaces, ' ');

    const QByteArray &v = token.Value;
    switch (token.Kind) {
    case TPPKind::String: {
        // iq keeps one bit per delimiter the text does not hold: 1 for ", 2 for ', 4 for ]. A line
        // end or NUL clears all three, and the scan stops once none is left. E.g. the text it's
        // holds ' but no ", so iq ends at 5 and the string goes out in double quotes.
        int iq = 7;
        for (qsizetype n = 0; iq && n < v.size(); ++n) {
            switch (v.at(n)) {
            case '"': iq &= ~1; break;
            case '\'': iq &= ~2; break;
            case ']': iq &= ~4; break;
            case '\n': case '\r': case '\0': iq = 0; break;
            default: break;
            }
        }
        // Without quote, a text no delimiter fits is written between [ and ], since iq is 0.
        if (iq == 0 && quote) {
            out.append("e\"");
            for (char ch : v) {
                char esc = 0;
                switch (ch) {
                case '\r': esc = 'r'; break;
                case '\n': esc = 'n'; break;
                case '\t': esc = 't'; break;
                case '\b': esc = 'b'; break;
                case '\f': esc = 'f'; break;
                case '\v': esc = 'v'; break;
                case '\a': esc = 'a'; break;
                case '\0': esc = '0'; break;
                case '"': case '\\': esc = ch; break;
                default: break;
                }
                if (esc) {
                    out.append('\\');
                    out.append(esc);
                } else {
                    out.append(ch);
                }
            }
            out.append('"');
        } else {
            const char open = (iq & 1) ? '"' : (iq & 2) ? '\'' : '[';
            out.append(open);
            out.append(v);
            out.append(open == '[' ? ']' : open);
        }
        break;
    }
    case TPPKind::Timestamp:
        // A timestamp kept as 0t... is written as it stands; any other value is wrapped as t"...".
        // Dates below do the same with 0d and d"...".
        if (v.size() >= 2 && v.at(0) == '0' && (v.at(1) == 'T' || v.at(1) == 't'))
            out.append(v);
        else
            out.append("t\"").append(v).append('"');
        break;
    case TPPKind::Date:
        if (v.size() >= 2 && v.at(0) == '0' && (v.at(1) == 'D' || v.at(1) == 'd'))
            out.append(v);
        else
            out.append("d\"").append(v).append('"');
        break;
    default:
        out.append(v);
        break;
    }
}

bool PPCanQuote(bool quote, const char *p, qsizetype len, qsizetype n, qsizetype &at, bool tabIsText)
{
    // q is the quote open in text read as code. With quote set, the first ] closes the string.
    // Without it, a control byte or DEL before the ] makes the bracket a string; so does a quote
    // still open at the ] when the rest of the line closes every quote it opens there. E.g. after
    // a name, [1] returns false.
    char q = 0;
    while (n < len) {
        if (p[n] == ']') {
            if (q && !quote) {
                qsizetype u = n + 1;
                q = 0;
                while (u < len) {
                    if (q) {
                        if (p[u] == q)
                            q = 0;
                    } else if (p[u] == '`') {
                        q = '\'';
                    } else if (p[u] == '\'' || p[u] == '"') {
                        q = p[u];
                    } else if (p[u] == '[') {
                        PPCanQuote(true, p, len, u + 1, u, tabIsText);
                    }
                    ++u;
                }
                quote = q == 0;
            }
            if (quote)
                at = n;
            return quote;
        } else if (!quote) {
            if (q) {
                if (p[n] == q)
                    q = 0;
            } else if (p[n] == '`') {
                q = '\'';
            } else if (p[n] == '\'' || p[n] == '"') {
                q = p[n];
            } else if (const unsigned char ch = static_cast<unsigned char>(p[n]); (ch < 32 && !(tabIsText && p[n] == '\t')) || ch == 127) {
                quote = true;
            }
        }
        ++n;
    }
    return false;
}

} // namespace vorn
