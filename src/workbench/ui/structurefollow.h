#pragma once
// The structure view follows the caret: of a file's declarations, listed
// with the later ones first, the nearest one at or above the caret.

#include <vector>

namespace vorn {

// `declarationLines` are 0-based lines in the order the symbol list keeps
// them for the file (later declarations first); `caretLine` is the editor's
// 1-based line. Returns the index of the nearest declaration at or above
// the caret, or -1.
int NearestDeclaration(const std::vector<int> &declarationLines, int caretLine);

} // namespace vorn
