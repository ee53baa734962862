/*
 * Builds the program's configuration and cache folders from the XDG variables or the platform
 * defaults, and turns names into file paths inside them, creating the parent folders on the way.
 */
#include "core/programfolders.h"

#include "core/datafolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

namespace {

QString fileIn(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QString();
    // The file's parent folder, including any folders inside name, is made on every call. A
    // failure of mkpath is not reported, and the path is returned anyway.
    const QString file = folder + u'/' + name;
    QDir().mkpath(QFileInfo(file).path());
    return file;
}

QString homeOf(const char *variable, QStandardPaths::StandardLocation fallback)
{
    // An unset or empty variable falls back to the platform's writable location.
    const QString home = qEnvironmentVariable(variable);
    return home.isEmpty() ? QStandardPaths::writableLocation(fallback) : home;
}

} // namespace

TProgramFolders TProgramFolders::Under(const QString &configHome, const QString &cacheHome)
{
    return {configHome + QStringLiteral("/vornstudio"), cacheHome + QStringLiteral("/vornstudio")};
}

TProgramFolders TProgramFolders::FromEnvironment()
{
    return Under(homeOf("XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation),
                 homeOf("XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation));
}

QString TProgramFolders::ConfigFile(const QString &name) const { return fileIn(config, name); }

QString TProgramFolders::CacheFile(const QString &name) const { return fileIn(cache, name); }

QString TProgramFolders::FindConfigFile(const QString &name) const
{
    return config.isEmpty() ? QString() : FindFileIgnoringCase(config, name);
}

QString ProgramSettingsFileName(const TProgramFolders &folders)
{
    return folders.ConfigFile(QStringLiteral("vornstudio.ini"));
}

} // namespace vorn
