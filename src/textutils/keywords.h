#pragma once
// The keyword lists every highlighter shares: the master reads the keyword
// file, every other highlighter copies the master's lists.

#include "textutils/synanysyn.h"

namespace vorn {

// The keyword file in use: the user's edited copy when there is one, else
// the one shipped with the program; found whatever the case of its name.
QString KeywordFileName();
TSynAnySyn &MasterHighlighter();
// The master reads the file again; false when there is none.
bool LoadMasterKeywords();
// Gives `highlighter` the master's lists (the master loads them first when
// it has none yet).
void LoadKeywordLists(TSynAnySyn &highlighter);

} // namespace vorn
