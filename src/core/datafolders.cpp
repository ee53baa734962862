/*
 * Finds the executable's and the data folder and looks files up without regard to case. The data
 * folder is tried in a fixed order: SetDataFolder's folder, then VORN_DATA_DIR, then
 * ../share/vornstudio beside the executable when it is a directory, then the executable's folder.
 */
#include "core/datafolders.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

namespace {
QString g_dataOverride;
} // namespace

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the running program's resolved link is read and its last path
    // part, the file name, is dropped.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

void SetDataFolder(const QString &folder) { g_dataOverride = folder; }

QString DataFolder()
{
    if (!g_dataOverride.isEmpty())
        return QDir(g_dataOverride).absolutePath();
    const QString env = qEnvironmentVariable("VORN_DATA_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    const QString exe = ExecutableFolder();
    const QString shared = QDir::cleanPath(exe + QStringLiteral("/../share/vornstudio"));
    if (QFileInfo(shared).isDir())
        return shared;
    return exe;
}

QString FindFileIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Hidden and system entries are listed too; the first name in the listing that matches,
    // ignoring case, wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

} // namespace vorn
