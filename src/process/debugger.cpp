/*
 * Keeps marked lines in a sorted vector for binary search, and calls OnMarksChange only after a
 * change that happened; LinesChanged only raises OnStateChange.
 */
#include "process/debugger.h"

#include <algorithm>

namespace vorn {

void TDebugger::AddMark(int line)
{
    if (line <= 0)
        return;
    // The insertion point keeps the order; finding the line there means it is already marked.
    const auto at = std::lower_bound(m_marks.begin(), m_marks.end(), line);
    if (at != m_marks.end() && *at == line)
        return;
    m_marks.insert(at, line);
    if (OnMarksChange)
        OnMarksChange(*this, line);
}

void TDebugger::ClearMarks()
{
    if (m_marks.empty())
        return;
    m_marks.clear();
    if (OnMarksChange)
        OnMarksChange(*this, -1);
}

bool TDebugger::IsMarked(int line) const
{
    return line > 0 && std::binary_search(m_marks.begin(), m_marks.end(), line);
}

int TDebugger::LineState(int line) const { return IsMarked(line) ? kMarkedLine : 0; }

void TDebugger::LinesChanged()
{
    if (OnStateChange)
        OnStateChange(*this, kLinesChanged, kLinesChanged);
}

} // namespace vorn
