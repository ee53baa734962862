#pragma once
// The update check: the maker's version page fetched over HTTPS into
// "VornStudio.url" in the user's cache folder (workspace/versionfetch.h,
// the IDE's only), and read back.

#include "core/programfolders.h"
#include "core/version.h"
#include "workspace/toolcommands.h"

namespace vorn {

// The largest version page kept, and read back.
inline constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

// <cache>/VornStudio.url
QString VersionFileName(const TProgramFolders &folders);
// The version file's entries; `ok` false when the file is missing or holds no version.
TVersionInfo ReadVersionFile(const QString &fileName, bool *ok);

// What the update check tells the user, from the version file after a fetch.
enum class TUpdateVerdict { Failed, Current, Newer };
// A fetch that failed keeps the earlier file, which is then what is read.
TUpdateVerdict UpdateVerdict(const TVersionInfo &info, bool fileOk, const QString &installed = QLatin1String(kProgramVersion));

// The start page's inputs with the newest version of the last update check
// (the version file of `folders`), when it is newer than this one.
struct TStartPageInputs;
TStartPageInputs StartPageInputs(const TProgramFolders &folders, const QString &project, const QStringList &recent);

} // namespace vorn
