#pragma once
// The tokens of Harbour source as the compiler's preprocessor sees them:
// one logical line at a time (continued lines joined, comments dropped),
// each token with its kind, its text, the blanks before it and where it
// came from.

#include <QByteArray>

#include <memory>
#include <vector>

namespace vorn {

enum class TPPKind : unsigned char {
    Nul,
    Keyword, MacroVar, MacroText, Text, Other,
    Backslash, Pipe, Dot, Comma, Eoc, Eol, Hash, Directive,
    String, Number, Date, Timestamp, Logical,
    LeftPB, RightPB, LeftSB, RightSB, LeftCB, RightCB,
    Reference, Ampersand, Send, Alias,
    Assign, PlusEq, MinusEq, MultEq, DivEq, ModEq, ExpEq,
    Inc, Dec, Not, Or, And, Equal, Eq, Lt, Gt, Le, Ge, Ne, In,
    Plus, Minus, Mult, Div, Mod, Power, Epsilon,
    // Markers of rules (match side, then result side).
    MRegular, MList, MRestrict, MWild, MExtExp, MName, MOptional,
    RRegular, RStrDump, RStrStd, RStrSmart, RBlock, RLogical, RNul, ROptional, RDynVal
};

struct TPPToken
{
    TPPKind Kind = TPPKind::Nul;
    // A match marker of a rule's pattern that is not a restricted one
    // (two optional clauses in a row need words to tell them apart).
    bool MatchMarker = false;
    QByteArray Value;
    int Spaces = 0;
    // Where the token came from: the file's number in the preprocessor's
    // list of files, its 1-based line and column.
    int File = -1;
    int Line = 0;
    int Column = 0;
    // Rules: the marker's number (1-based, 0 for none) and the tokens of an
    // optional clause or the words of a restricted marker.
    int Index = 0;
    std::shared_ptr<std::vector<TPPToken>> Sub;
};

using TPPTokens = std::vector<TPPToken>;

inline bool PPIsOperatorFrom(TPPKind k, TPPKind from)
{
    return static_cast<int>(k) >= static_cast<int>(from);
}

// The token's text as it is written back: strings with the quotes that fit
// their text (`quote`: an escaped e"..." string when none does), dates and
// timestamps with their prefixes.
void PPAppendTokenText(QByteArray &out, const TPPToken &token, bool withSpaces, bool quote, TPPKind last);

// Whether the `[` just before p[n] opens a string (Clipper's rule, which
// the compiler keeps): it does when a `]` closes it before the line's end
// and what follows reads as code; `at` gets the `]`'s place. `tabIsText`:
// a tab counts as text (else as the other characters below 32 do, which
// make the brackets a string).
bool PPCanQuote(bool quote, const char *p, qsizetype len, qsizetype n, qsizetype &at, bool tabIsText = false);

} // namespace vorn
