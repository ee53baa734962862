#pragma once
// The keyword lists every highlighter of the IDE shares: the master reads the
// keyword file, every other highlighter copies the master's lists. Only the
// IDE's windows reach it; engines are given the lists they need.

#include "core/programfolders.h"
#include "textutils/synanysyn.h"

namespace vorn {

TSynAnySyn &MasterHighlighter();
// The master reads the keyword file of `folders` again (the user's copy
// there, else the shipped one); false when there is none.
bool LoadMasterKeywords(const TProgramFolders &folders);
// Writes the user's copy of the keyword file in `folders` (WriteKeywordFile)
// and makes the master read it. False with the reason when it cannot be
// written.
bool SaveKeywordFile(const TProgramFolders &folders, const QStringList &commands, const QStringList &constants,
                     const QStringList &functions, QString *error = nullptr);
// The master, its lists read first when they never were (the shipped file:
// a program reads the user's copy with LoadMasterKeywords as it starts).
const TSynAnySyn &MasterKeywords();
// Gives `highlighter` the master's lists (the master loads them first when
// it has none yet).
void LoadKeywordLists(TSynAnySyn &highlighter);
// Function names the editors highlight beside the keyword file's (the
// compiler's reference); kept apart from the master, so the keyword file
// the user edits never takes them.
void SetReferenceFunctions(const QStringList &names);

} // namespace vorn
