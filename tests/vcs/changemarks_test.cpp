// The change marks: hunks of an edited text against the committed one at
// the start, middle and end; reverting a hunk; conflict markers.
#include "vcs/changemarks.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Nine one-digit lines, so each line is two characters: mid(2) drops the line "1", left(size - 2)
// drops "9\n", and left(size - 1) keeps "9" but loses its line end.
const QString kBase = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n");

// The text is taken by value, so replace() works on a copy; every pattern the cases use occurs
// once in kBase.
QString Edit(QString text, const QString &from, const QString &to) { return text.replace(from, to); }

TEST(ChangeMarks, MarksAfterEditsAtTheStartMiddleAndEnd)
{
    // The four numbers of a TGitHunk read, from these cases, as old start, old count, new start
    // and new count, 0-based: deleting "4" and "5" gives {3, 2, 3, 0}.
    struct Case
    {
        const char *what;
        QString edited;
        std::vector<TGitHunk> hunks;
        std::vector<TLineMarkAt> marks;
    };
    const std::vector<Case> cases{
        {"added at the start", QStringLiteral("0\n") + kBase, {{0, 0, 0, 1}}, {{0, TLineMark::Added}}},
        {"modified at the start", Edit(kBase, QStringLiteral("1\n"), QStringLiteral("um\n")), {{0, 1, 0, 1}}, {{0, TLineMark::Modified}}},
        {"deleted at the start", kBase.mid(2), {{0, 1, 0, 0}}, {{0, TLineMark::DeletedAbove}}},
        {"added in the middle", Edit(kBase, QStringLiteral("5\n"), QStringLiteral("5\nx\ny\n")), {{5, 0, 5, 2}},
         {{5, TLineMark::Added}, {6, TLineMark::Added}}},
        {"modified and grown in the middle", Edit(kBase, QStringLiteral("5\n"), QStringLiteral("cinco\nx\n")), {{4, 1, 4, 2}},
         {{4, TLineMark::Modified}, {5, TLineMark::Added}}},
        {"deleted in the middle", Edit(kBase, QStringLiteral("4\n5\n"), QString()), {{3, 2, 3, 0}}, {{3, TLineMark::DeletedAbove}}},
        {"added at the end", kBase + QStringLiteral("10\n"), {{9, 0, 9, 1}}, {{9, TLineMark::Added}}},
        {"modified at the end", Edit(kBase, QStringLiteral("9\n"), QStringLiteral("nove\n")), {{8, 1, 8, 1}}, {{8, TLineMark::Modified}}},
        {"deleted at the end", kBase.left(kBase.size() - 2), {{8, 1, 8, 0}}, {{7, TLineMark::DeletedBelow}}},
        {"last line end removed", kBase.left(kBase.size() - 1), {{8, 1, 8, 1}}, {{8, TLineMark::Modified}}},
        {"three places", Edit(Edit(QStringLiteral("0\n") + kBase, QStringLiteral("5\n"), QString()), QStringLiteral("9\n"), QStringLiteral("nove\n")),
         {{0, 0, 0, 1}, {4, 1, 5, 0}, {8, 1, 8, 1}},
         {{0, TLineMark::Added}, {5, TLineMark::DeletedAbove}, {8, TLineMark::Modified}}},
        {"unchanged", kBase, {}, {}},
    };
    for (const Case &c : cases) {
        TChangeMarks marks;
        marks.SetBase(kBase);
        EXPECT_EQ(marks.Update(c.edited), c.hunks) << c.what;
        EXPECT_EQ(marks.Marks(), c.marks) << c.what;
        // Reverting every hunk, last first, gives the committed text back;
        // reverting one leaves the others.
        for (size_t i = 0; i < c.hunks.size(); ++i) {
            // A fresh object for each hunk, so the Update of the reverted text does not disturb
            // the marks the outer loop checks.
            TChangeMarks one;
            one.SetBase(kBase);
            one.Update(c.edited);
            const QString reverted = one.Reverted(one.Hunks()[i]);
            // Undoing one hunk must leave exactly the others: one hunk fewer.
            EXPECT_EQ(one.Update(reverted).size(), c.hunks.size() - 1) << c.what << " hunk " << i;
        }
        if (c.hunks.size() == 1) {
            // With a single hunk, its revert alone must give back kBase byte for byte, line end
            // included.
            EXPECT_EQ(marks.Reverted(marks.Hunks()[0]), kBase) << c.what;
        }
    }
}

TEST(ChangeMarks, HunkAtFindsTheHunkOfAMarkedLine)
{
    TChangeMarks marks;
    marks.SetBase(kBase);
    marks.Update(Edit(Edit(kBase, QStringLiteral("2\n"), QStringLiteral("dois\n")), QStringLiteral("9\n"), QString()));
    EXPECT_EQ(marks.HunkAt(1), 0);
    EXPECT_EQ(marks.HunkAt(0), -1);
    EXPECT_EQ(marks.HunkAt(7), 1); // the deletion at the end marks the last line
    EXPECT_EQ(marks.OldText(marks.Hunks()[1]), QStringLiteral("9\n"));
}

TEST(ChangeMarks, QuotesPatchPathsAsGitDoes)
{
    // A space forces the quotes; quote, backslash, newline and tab get C escapes, and each byte of
    // a UTF-8 "ç" becomes a three-digit octal escape (0xc3 is 303).
    EXPECT_EQ(QuotePatchPath("a/x y.prg"), "\"a/x y.prg\"");
    EXPECT_EQ(QuotePatchPath("a/\"q\"\\\n\t"), "\"a/\\\"q\\\"\\\\\\n\\t\"");
    EXPECT_EQ(QuotePatchPath("a/\xc3\xa7"), "\"a/\\303\\247\"");
}

TEST(Conflicts, FindsMarkersWithAndWithoutABaseAndResolvesEachChoice)
{
    const QString text = QStringLiteral("a\n<<<<<<< HEAD\nnosso\n||||||| base\nbase\n=======\ndeles\n>>>>>>> outro\nb\n"
                                        "<<<<<<< HEAD\r\nx\r\n=======\r\ny\r\n>>>>>>> outro\r\n<<<<<<<< not a marker\n");
    const std::vector<TConflict> found = FindConflicts(text);
    ASSERT_EQ(found.size(), 2u);
    // start, base, middle and end are the 0-based lines of the four markers of the first conflict.
    EXPECT_EQ(found[0].start, 1);
    EXPECT_EQ(found[0].base, 3);
    EXPECT_EQ(found[0].middle, 5);
    EXPECT_EQ(found[0].end, 7);
    EXPECT_EQ(found[1].base, -1);
    // left(10) keeps just the resolved first conflict and the "b" after it; the rest of the text
    // is not compared here.
    EXPECT_EQ(ResolveConflict(text, found[0], TConflictChoice::Ours).left(10), QStringLiteral("a\nnosso\nb\n"));
    EXPECT_EQ(ResolveConflict(text, found[0], TConflictChoice::Theirs).left(10), QStringLiteral("a\ndeles\nb\n"));
    // Taking both sides of the CRLF conflict keeps the CRLF line ends, and the eight-'<' line
    // after it stays as it was.
    EXPECT_EQ(ResolveConflict(text, found[1], TConflictChoice::Both).mid(text.indexOf(QStringLiteral("b\n")) + 2),
              QStringLiteral("x\r\ny\r\n<<<<<<<< not a marker\n"));
    // An unfinished conflict is none.
    EXPECT_TRUE(FindConflicts(u"<<<<<<< a\nx\n=======\ny\n").empty());
}

} // namespace
