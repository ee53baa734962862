#pragma once
// Where the program's own files live. Read-only program data: $VORN_DATA_DIR,
// else <exe>/../share/vornstudio, else the executable's folder. The user's
// writable files go to the folders a program is given (core/programfolders.h).

#include <QString>

namespace vorn {

QString ExecutableFolder();
QString DataFolder();
// Overrides the data folder (the command line's --data).
void SetDataFolder(const QString &folder);

// The file `name` inside `folder`, matched without regard to case; the exact
// name wins when it exists. Empty when there is none.
QString FindFileIgnoringCase(const QString &folder, const QString &name);

} // namespace vorn
