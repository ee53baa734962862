#pragma once
// Renaming a file in its own folder, and the project unit that names it.

#include <QString>

namespace vorn {

class TProject;

enum class RenameResult {
    Renamed,
    SameName, // the same name, maybe in another letter case: nothing to do
    Refused,  // not a plain name in the same folder
    Failed,   // the file could not be moved (a file of that name exists, no right, ...)
};

struct RenameOutcome
{
    RenameResult result = RenameResult::Failed;
    QString newPath;
    QString error; // for Refused and Failed
};

// Moves `path` to `newName` beside it. Never overwrites: an existing target fails.
RenameOutcome RenameFileInFolder(const QString &path, const QString &newName);

// Renames the file and, when `project` holds it, its unit (the symbols follow);
// the project is saved then. `projectError` tells when that save failed.
RenameOutcome RenameFileOfProject(const QString &path, const QString &newName, TProject *project,
                                  QString *projectError = nullptr);

} // namespace vorn
