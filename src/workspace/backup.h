#pragma once
// Numbered backups of a file before it is overwritten, kept in a hidden
// "__history" folder beside it: name.~1~, name.~2~, ...

#include <QString>
#include <QStringList>

namespace vorn {

// Copies `path` into its backup folder under the next number and keeps at
// most `limit` + 1 backups of it. False when the folder cannot be made or
// the copy fails; older backups are then left as they were.
bool MakeBackup(const QString &path, int limit);
// The backups of a file, oldest first.
QStringList BackupsOf(const QString &path);

} // namespace vorn
