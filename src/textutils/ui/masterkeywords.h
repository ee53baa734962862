#pragma once
// The keyword lists every highlighter of the IDE shares: the master reads the
// keyword file, every other highlighter copies the master's lists. Only the
// IDE's windows reach it; engines are given the lists they need.

#include "textutils/synanysyn.h"

namespace vorn {

TSynAnySyn &MasterHighlighter();
// The master reads the file again; false when there is none.
bool LoadMasterKeywords();
// Writes the user's copy of the keyword file (WriteKeywordFile) and makes
// the master read it. False with the reason when it cannot be written.
bool SaveKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
                     QString *error = nullptr);
// The master, its lists read first when they never were.
const TSynAnySyn &MasterKeywords();
// Gives `highlighter` the master's lists (the master loads them first when
// it has none yet).
void LoadKeywordLists(TSynAnySyn &highlighter);

} // namespace vorn
