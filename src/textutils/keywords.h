#pragma once
// The program's keyword file: the user's edited copy or the one shipped with
// the program. The IDE's highlighters share one reading of it (the master,
// textutils/ui/masterkeywords.h); the command line reads it for its command.

#include "core/programfolders.h"
#include "textutils/synanysyn.h"

namespace vorn {

// The keyword file in use: the user's edited copy (in the configuration
// folder of `folders`) when there is one, else the one shipped with the
// program; found whatever the case of its name.
QString KeywordFileName(const TProgramFolders &folders);
// Gives `words` the lists of the keyword file in use; false when there is none.
bool LoadProgramKeywords(const TProgramFolders &folders, TSynAnySyn &words);
// Writes the user's copy of the keyword file ("[Commands]", "[Constants]",
// "[Functions]", every line upper-cased, blank lines left out). False with
// the reason when it cannot be written.
bool WriteKeywordFile(const TProgramFolders &folders, const QStringList &commands, const QStringList &constants,
                      const QStringList &functions, QString *error = nullptr);

} // namespace vorn
