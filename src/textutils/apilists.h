#pragma once
// The API lists: one symbol list per file of the data folder's API folder
// (HB_prg.txt, HB_c.txt ...), describing the library functions of the
// compilers for completion and hints. Read at start-up, read-only after.

#include "textutils/taglist.h"

#include <QString>

#include <vector>

namespace vorn {

// One list from an API file: "Name( params ) -> result" lines (a function),
// "Name( params )" lines (a procedure); blank lines and lines beginning with
// "#", "&", "*", "/" or "\" are passed over. Every entry has the key -1.
// False when the file cannot be read.
bool LoadApiList(const QString &fileName, TTagList &list);
// The same from the file's text.
void LoadApiListText(const QString &text, TTagList &list);

// Reads every *.txt of `folder` (the data folder's API folder when empty),
// replacing the lists read before.
void LoadApiLists(const QString &folder = QString());
void FreeApiLists();
// Adds `entries` to every list read whose name ends with `suffix` ("prg.txt"):
// an entry of a name the list has gives it its description, and its
// parameters and result where it has them; another is added. Done as the
// program starts, before the lists are used.
void AddToApiLists(const QString &suffix, const std::vector<TTagItem> &entries);
// The list of that name (the file's name, "HB_prg.txt"); none when not read.
const TTagList *FindApiList(const QString &name);
QStringList ApiListNames();
// Whether the API list `listName` has a routine named `name` (ignoring case):
// the list's name, to say where it is listed; empty when it has none.
QString ApiListRoutine(const QString &listName, const QString &name);

// The API list that applies to `fileName` for a project whose compiler
// definition is `definitionFile` (empty without a project): "HB_prg.txt"
// for a .prg built by Harbour, "prg.txt" without a project.
QString ApiListName(const QString &fileName, const QString &definitionFile);

} // namespace vorn
