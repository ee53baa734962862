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
// Writes the user's copy of the keyword file ("[Commands]", "[Constants]",
// "[Functions]", every line upper-cased, blank lines left out) and makes the
// master read it. False with the reason when it cannot be written.
bool SaveKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
                     QString *error = nullptr);
// Gives `highlighter` the master's lists (the master loads them first when
// it has none yet).
void LoadKeywordLists(TSynAnySyn &highlighter);

} // namespace vorn
