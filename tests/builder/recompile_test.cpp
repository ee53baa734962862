/*
 * Checks three builder helpers against tables of cases. QuoteForShell leaves plain values alone
 * and single-quotes any value holding shell syntax. MarkByCompiler turns a typed list of compiler
 * names into one check per caption, matching whole names only. NewPresetID gives an ID that stays
 * the same for the same input and moves to the next free number when its hash is already taken.
 */
#include "builder/presetids.h"
#include "builder/recompile.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Recompile, ValuesQuotedForTheShellOnlyWhenNeeded)
{
    // Each pair is the input and then the expected output. The third case shows that + , : @ % = -
    // and . need no quoting. In it's, the quote is closed, escaped and then reopened.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ana/proj/bin/app", "/home/ana/proj/bin/app"},
        {"HB_0992", "HB_0992"},
        {"a+b,c:d@e%f=g-h.i", "a+b,c:d@e%f=g-h.i"},
        {"x;rm -rf ~", "'x;rm -rf ~'"},
        {"$(touch x)", "'$(touch x)'"},
        {"it's", "'it'\\''s'"},
        {"two words", "'two words'"},
        {"", ""},
    };
    for (const auto &[value, quoted] : cases)
        EXPECT_EQ(QuoteForShell(QString::fromUtf8(value)), QString::fromUtf8(quoted)) << value;
}

TEST(Recompile, MarkingByCompilerTakesWholeNames)
{
    const QStringList captions = {QStringLiteral("xHB 1.2"), QStringLiteral("xHB 0.99"), QStringLiteral("HB 3.0"),
                                  QStringLiteral("GCC")};
    // The proposal names each compiler once, in caption order, with the version dropped, so the
    // two xHB captions give a single xHB.
    EXPECT_EQ(MarkByCompilerProposal(captions), QStringLiteral("xHB,HB,GCC")) << "HB is no part of xHB";
    struct Case
    {
        const char *answer;
        std::vector<bool> checks;
    };
    // Answers split on ';' or ', ' and match without regard to case. 'x' marks nothing because
    // only whole names count. Each vector holds one flag per caption, in caption order.
    const Case cases[] = {
        {"xhb;hb", {true, true, true, false}},
        {"xhb, hb", {true, true, true, false}},
        {"HB", {false, false, true, false}},
        {"x", {false, false, false, false}},
        {"gcc", {false, false, false, true}},
        {"", {false, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkByCompiler(captions, QString::fromUtf8(c.answer)), c.checks) << c.answer;
}

TEST(PresetIDs, TheHashUnlessTakenThenTheNextFreeNumber)
{
    // "HB 120" and "HB 201" give the same hash.
    const QString def = QStringLiteral("/usr/share/vornstudio/scripts/Harbour.xCompiler");
    QSet<QString> taken;
    const QString first = NewPresetID(def, QStringLiteral("HB 120"), taken);
    EXPECT_EQ(NewPresetID(def, QStringLiteral("HB 120"), taken), first) << "stable";
    taken.insert(first);
    const QString second = NewPresetID(def, QStringLiteral("HB 201"), taken);
    EXPECT_NE(second, first);
    // "HB 201" hashes to the same number as "HB 120", whose ID is now taken, so it gets the next
    // number, one above the first.
    EXPECT_EQ(second.toLongLong(), first.toLongLong() + 1);
    taken.insert(second);
    const QString third = NewPresetID(def, QStringLiteral("HB 021"), taken);
    EXPECT_FALSE(taken.contains(third));
}
