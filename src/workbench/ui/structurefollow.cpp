#include "workbench/ui/structurefollow.h"

#include <cstddef>

namespace vorn {

int NearestDeclaration(const std::vector<int> &declarationLines, int caretLine)
{
    // Symbol lines count from 0, the caret from 1: compare on one base.
    const int caret = caretLine - 1;
    for (std::size_t i = 0; i < declarationLines.size(); ++i)
        if (declarationLines[i] <= caret)
            return static_cast<int>(i);
    return -1;
}

} // namespace vorn
