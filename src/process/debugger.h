#pragma once
// The lines of one editor that hold a build error. Marks are set when the
// build jumps to its first error and all go when the editor's lines move
// (inserted or deleted) or a new build starts.

#include <functional>
#include <vector>

namespace vorn {

class TDebugger
{
public:
    // After every change: the line that changed, or -1 when all marks went.
    std::function<void(TDebugger &sender, int line)> OnMarksChange;
    // Lines were inserted or deleted (old and new state are both 3).
    std::function<void(TDebugger &sender, int oldState, int newState)> OnStateChange;

    static constexpr int kMarkedLine = 2; // the flag LineState gives a marked line
    static constexpr int kLinesChanged = 3;

    // Marks a 1-based line; a line of 0 or less, or one marked already, changes nothing.
    void AddMark(int line);
    void ClearMarks();
    int LineState(int line) const;
    bool IsMarked(int line) const;
    void ResetMarks() { ClearMarks(); }
    // The editor's lines moved: the state change is raised (the editor clears the marks on it).
    void LinesChanged();
    // Ascending, without duplicates.
    const std::vector<int> &Marks() const { return m_marks; }

private:
    std::vector<int> m_marks;
};

} // namespace vorn
