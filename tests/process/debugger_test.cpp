/*
 * Checks the line marks of TDebugger: AddMark keeps them sorted, ignores repeats and lines below
 * 1, and calls OnMarksChange only for a line it adds; ClearMarks reports -1 once and nothing on an
 * empty list; LinesChanged hands OnStateChange the state 3 as both old and new.
 */
#include "process/debugger.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Debugger, MarksStaySortedAndReportOnlyChanges)
{
    TDebugger marks;
    std::vector<int> reported;
    marks.OnMarksChange = [&](TDebugger &, int line) { reported.push_back(line); };
    for (int line : {7, 3, 5, 5, 0, -2})
        marks.AddMark(line);
    EXPECT_EQ(marks.Marks(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(reported, (std::vector<int>{7, 3, 5})) << "a line marked again, or below 1, raises nothing";
    EXPECT_EQ(marks.LineState(5), TDebugger::kMarkedLine);
    EXPECT_EQ(marks.LineState(4), 0);
    EXPECT_EQ(marks.LineState(0), 0);
    EXPECT_FALSE(marks.IsMarked(-1));

    reported.clear();
    marks.ClearMarks();
    marks.ClearMarks();
    EXPECT_EQ(reported, (std::vector<int>{-1})) << "cleared once; an empty list raises nothing";
    EXPECT_TRUE(marks.Marks().empty());
}

TEST(Debugger, LinesChangedRaisesTheStateChange)
{
    TDebugger marks;
    std::vector<std::pair<int, int>> states;
    marks.OnStateChange = [&](TDebugger &, int oldState, int newState) { states.emplace_back(oldState, newState); };
    marks.LinesChanged();
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{3, 3}}));
}
