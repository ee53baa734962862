#pragma once
// What only the whole project can tell of a file: calls that pass more
// arguments than the project's function names (W0016, worded as the
// compiler words its own count warnings), functions of the project nothing
// calls, and calls of functions nobody declares (hints).
//
// Each check stays silent where the project could call a function in a way
// the model cannot see: a routine that reads any number of arguments, one
// named in a string (a macro, hb_ExecFromArray) or in C code, the runtime's
// start, INIT and EXIT routines.

#include "codemodel/filemodel.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

namespace vorn {

class TCodeModelSnapshot;

// The functions a program may call without declaring them: the runtime's
// libraries, the program's API lists, the language reference (folded names).
struct TKnownFunctions
{
    QSet<QByteArray> Names;
    // The runtime's libraries were read: a name missing from the set is
    // unknown. Without them unknown calls are not named at all.
    bool HasLibraries = false;
};

// The names of the Harbour functions (HB_FUN_<NAME>) the static libraries
// under `libFolder` export, read from each archive's symbol table; empty
// when no archive could be read.
QSet<QByteArray> HarbourLibraryFunctions(const QString &libFolder);
// The same from one archive's bytes (a GNU or BSD `ar` symbol table).
void AddArchiveFunctions(const QByteArray &archive, QSet<QByteArray> &names);

// The runtime's functions of the Harbour whose include folder is
// `includeFolder` (its libraries beside it, in ../lib), with `more` (the
// names the API lists and the reference hold).
std::shared_ptr<const TKnownFunctions> HarbourKnownFunctions(const QString &includeFolder, const QStringList &more);

// What the checks ask of the whole project, gathered once per snapshot.
struct TProjectIndex
{
    // The declarations a call of a name may reach outside its own file.
    struct TTarget
    {
        bool Declared = false;
        bool Counted = true; // every one a function or procedure of known parameters
        int Most = -1;       // the most parameters among them
        void Add(const TDeclaration &d);
    };
    QHash<TNameId, TTarget> Globals;
    QSet<TNameId> Referenced; // named other than by a call: @Name(), REQUEST
    QSet<TNameId> Used;       // named anywhere but in its declaration
    QSet<uint32_t> TextNames; // the words of strings and C code (TextNameHash)
};
std::shared_ptr<const TProjectIndex> BuildProjectIndex(const TCodeModelSnapshot &snapshot);

// The project's diagnostics of the file `path` (warnings and hints);
// `index` from BuildProjectIndex (made here when none is given).
std::vector<TCodeDiagnostic> ProjectDiagnostics(const TCodeModelSnapshot &snapshot, const QString &path,
                                                const TKnownFunctions *known, const TProjectIndex *index = nullptr);

} // namespace vorn
