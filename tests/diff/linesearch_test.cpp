// Finding text line by line in the comparison views.
#include "diff/linesearch.h"

#include <gtest/gtest.h>

using namespace vorn;

// Each case starts a search at (line, column) and expects the first hit's line and column; a found
// line of -1 means no match, and then the column is not checked.
TEST(LineSearch, ForwardBackwardAndWholeWords)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        int line, column;
        TLineSearch search;
        int foundLine, foundColumn; // -1: nothing
    };
    // The lambdas fill TLineSearch positionally: the pattern, then cs, then whole, then true for a
    // forward search (backward passes false and never sets cs).
    auto forward = [](const char *p, bool whole = false, bool cs = false) {
        return TLineSearch{QString::fromUtf8(p), cs, whole, true};
    };
    auto backward = [](const char *p, bool whole = false) { return TLineSearch{QString::fromUtf8(p), false, whole, false}; };
    // Traced examples: in "aaa" from column 1, "aa" is found at column 1, so a match may begin at
    // the caret even though one at column 0 overlaps it; in "xx cat" backward from column 6, "cat"
    // at column 3 counts because it ends exactly at the caret.
    const Case cases[] = {
        {"from the caret", {"abab"}, 0, 1, forward("ab"), 0, 2},
        {"a match at the caret overlapping an earlier one", {"aaa"}, 0, 1, forward("aa"), 0, 1},
        {"next lines from their start", {"x", "yab"}, 0, 1, forward("ab"), 1, 1},
        {"no wrap-around", {"ab", "x"}, 1, 0, forward("ab"), -1, -1},
        {"whole words skip a word's inside", {"concat cat"}, 0, 0, forward("cat", true), 0, 7},
        {"the underscore is a boundary", {"cat_1"}, 0, 0, forward("cat", true), 0, 0},
        {"accented letters are word characters", {"ação a"}, 0, 0, forward("a", true), 0, 5},
        {"digits of other scripts too", {"a٣ a"}, 0, 0, forward("a", true), 0, 3},
        {"case folds beyond ASCII", {"xx AÇÃO"}, 0, 0, forward("ação"), 0, 3},
        {"case sensitive", {"ABC abc"}, 0, 0, forward("abc", false, true), 0, 4},
        {"backwards finds a match ending at the caret", {"xx cat"}, 0, 6, backward("cat"), 0, 3},
        {"backwards: the last match before the caret", {"cat cat cat"}, 0, 8, backward("cat"), 0, 4},
        {"backwards: earlier lines' last match", {"ab ab", "zz"}, 1, 1, backward("ab"), 0, 3},
        {"backwards from a line's start", {"ab", "ab"}, 1, 0, backward("ab"), 0, 0},
        {"backwards whole words", {"cat concat"}, 0, 10, backward("cat", true), 0, 0},
        {"empty pattern", {"abc"}, 0, 0, forward(""), -1, -1},
        {"caret past the last line", {"abc"}, 3, 0, forward("a"), -1, -1},
    };
    for (const Case &c : cases) {
        const TLineMatch m = FindInLines(c.lines, c.line, c.column, c.search);
        EXPECT_EQ(m.line, c.foundLine) << c.name;
        // A miss carries no meaningful column, so only the line is compared then.
        if (c.foundLine >= 0)
            EXPECT_EQ(m.column, c.foundColumn) << c.name;
    }
}

TEST(LineSearch, MatchesOfALineDoNotOverlap)
{
    // Matching resumes after each hit, so "aa" in "aaaa" gives 0 and 2 rather than 0, 1 and 2.
    EXPECT_EQ(MatchesInLine(QStringLiteral("aaaa"), TLineSearch{QStringLiteral("aa")}), (QList<int>{0, 2}));
    // With whole words on, the "cat" inside "concat" (column 7) is dropped, leaving 0 and 11.
    EXPECT_EQ(MatchesInLine(QStringLiteral("cat concat cat"), TLineSearch{QStringLiteral("cat"), false, true}),
              (QList<int>{0, 11}));
    // Arguments that reach past the end of the three-character text must give false.
    EXPECT_FALSE(IsWholeWordAt(QStringLiteral("abc"), 2, 5)) << "out of the text";
}
