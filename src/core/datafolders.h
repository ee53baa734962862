#pragma once
// Where the program's files live. Read-only program data: $VORN_DATA_DIR, else
// <exe>/../share/vornstudio, else the executable's folder. Writable files go
// to the user's configuration and cache folders.

#include <QString>

namespace vorn {

QString ExecutableFolder();
QString DataFolder();
// Overrides the data folder (the command line's --data).
void SetDataFolder(const QString &folder);
QString ConfigFolder(); // created on first use
QString CacheFolder();  // created on first use

// The file `name` inside `folder`, matched without regard to case; the exact
// name wins when it exists. Empty when there is none.
QString FindFileIgnoringCase(const QString &folder, const QString &name);

} // namespace vorn
