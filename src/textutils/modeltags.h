#pragma once
// The symbol lists' items made by the code model: a file is read as the
// compiler reads it (its #includes, the standard rules, the project's
// folders and defines), and what it declares becomes the items the
// structure page, completion, hints and the symbol files show.

#include "codemodel/filemodel.h"
#include "codemodel/preprocessor.h"

#include <QByteArray>
#include <QString>

#include "textutils/tagitem.h"

#include <memory>

namespace vorn {

class TTagList;
class TCodeModelSnapshot;

// What a source of a list is read with. Lists made without options use the
// standard rules of the Harbour that is found (DefaultSourceOptions).
using TSourceOptions = std::shared_ptr<const TPPOptions>;
TSourceOptions DefaultSourceOptions();

// The list item a declaration of `file` stands for (kind ptNone for what
// the lists do not keep: variables, data members, commands).
TTagItem TagOfDeclaration(const TDeclaration &d, const QString &file, const QString &className);

// Adds to `list` the items of what `model` declares in its own file (not in
// the headers it includes).
void AddModelTags(TTagList &list, const TFileModel &model, const TNameTable &names, const QString &fileName, int32_t unitID);

// Analyses `utf8` (the text of `fileName`) and adds its items to `list`;
// returns the list's count afterwards (0 and nothing added for a file kind
// that is not read). The caller removes the file's old items first.
int ParseSourceModel(const QByteArray &utf8, TTagList &list, const QString &fileName, int32_t unitID,
                     const TSourceOptions &options);

// The model of one file read alone (no project), as a snapshot the
// project's queries can ask: as the compiler reads it, with the standard
// rules when no options are given.
std::shared_ptr<const TCodeModelSnapshot> AnalyseAlone(const QString &fileName, const QByteArray &utf8,
                                                       const TSourceOptions &options = {});

// Whether the project's model analyses a file of that name for its symbols
// (Harbour sources).
bool SourceModelReads(const QString &fileName);
// Whether a list reads a file of that name through the code model
// (Harbour sources and headers, C); others (.ppo) through the line reader.
bool SourceModelLists(const QString &fileName);

} // namespace vorn
