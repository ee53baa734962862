#pragma once
// The program's keyword file: the user's edited copy or the one shipped with
// the program. The IDE's highlighters share one reading of it (the master,
// textutils/ui/masterkeywords.h); the command line reads it for its command.

#include "textutils/synanysyn.h"

namespace vorn {

// The keyword file in use: the user's edited copy when there is one, else
// the one shipped with the program; found whatever the case of its name.
QString KeywordFileName();
// Gives `words` the lists of the keyword file in use; false when there is none.
bool LoadProgramKeywords(TSynAnySyn &words);
// Writes the user's copy of the keyword file ("[Commands]", "[Constants]",
// "[Functions]", every line upper-cased, blank lines left out). False with
// the reason when it cannot be written.
bool WriteKeywordFile(const QStringList &commands, const QStringList &constants, const QStringList &functions,
                      QString *error = nullptr);

} // namespace vorn
