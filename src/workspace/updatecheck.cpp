/*
 * Reads back the version file a fetch left in the cache and judges it: ReadVersionFile refuses a
 * missing or oversized file or one without a version, and UpdateVerdict and StartPageInputs
 * compare what it read with the installed version.
 */
#include "workspace/updatecheck.h"
#include "help/startpage.h"

#include "core/text.h"

#include <QFileInfo>

namespace vorn {

QString VersionFileName(const TProgramFolders &folders) { return folders.CacheFile(QStringLiteral("VornStudio.url")); }

// `ok` is cleared first, so every early return reports failure; it must not be null.
TVersionInfo ReadVersionFile(const QString &fileName, bool *ok)
{
    *ok = false;
    DecodedText text;
    if (!QFileInfo(fileName).isFile() || QFileInfo(fileName).size() > kMaxVersionFileBytes ||
        !ReadTextFile(fileName, text))
        return {};
    const TVersionInfo info = ParseVersionInfo(text.text);
    *ok = !info.version.isEmpty();
    return info;
}

TUpdateVerdict UpdateVerdict(const TVersionInfo &info, bool fileOk, const QString &installed)
{
    if (!fileOk)
        return TUpdateVerdict::Failed;
    const std::optional<bool> newer = IsNewerVersion(info.version, installed);
    // No answer from IsNewerVersion means the versions could not be compared: Failed, as for an
    // unreadable file.
    if (!newer)
        return TUpdateVerdict::Failed;
    return *newer ? TUpdateVerdict::Newer : TUpdateVerdict::Current;
}

TStartPageInputs StartPageInputs(const TProgramFolders &folders, const QString &project, const QStringList &recent)
{
    TStartPageInputs inputs;
    inputs.project = project;
    // At most the first nine recent projects.
    inputs.recent = recent.mid(0, 9);
    bool ok = false;
    const TVersionInfo info = ReadVersionFile(VersionFileName(folders), &ok);
    if (ok && IsNewerVersion(info.version).value_or(false)) {
        inputs.newVersion = info.version;
        inputs.newRelease = info.release;
    }
    return inputs;
}

} // namespace vorn
