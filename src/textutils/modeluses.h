#pragma once
// The uses of a symbol as the window's and the language server's searches
// list them, asked of the code model's index: it reads what commands and
// #defines make of the text and answers without reading every file again.
// Where the model knows no symbol at the place (its file not analysed yet,
// a name it does not resolve), the files are searched as symbolrefs.h
// searches them.

#include "codemodel/codemodel.h"
#include "textutils/symbolrefs.h"

namespace vorn {

// The uses of the symbol at (line, column) of `file` (0-based, UTF-16
// columns), each with its line's text, by file in the order of `files`
// (others after them), then line and column.
TSymbolUses FindSymbolUsesIn(const TCodeModelSnapshot *model, const QStringList &files, const TFileTextSource &textOf,
                             const QString &file, int line, int column);

// The rename of the symbol at the place as the model sees it: its uses from
// the index (a #define's and a command's too), the clashes asked of the
// model's declarations (a function, a member, a variable where the symbol
// is seen), the refusals of PlanRename. Where the model knows no symbol
// there, PlanRename's search of the files.
TRenamePlan PlanRenameIn(const TCodeModelSnapshot *model, const QStringList &files, const TFileTextSource &textOf,
                         const QString &file, int line, int column, const QString &newName, const TLibraryFunctionLookup &library);

// The model's place (1-based line, byte column) of a 0-based UTF-16 column of `lineText`.
int ModelByteColumn(const QString &lineText, int column);

} // namespace vorn
