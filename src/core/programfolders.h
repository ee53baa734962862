#pragma once
// The user's folders of the program: the configuration folder (the settings
// file, the profiles, the user's copies of the program's files) and the
// cache folder (what can be made again: the start page, the version page,
// the symbol caches). A program finds them once where it starts and hands
// them to what it makes; windows, tools and engines are given them and never
// look them up themselves.

#include <QString>

namespace vorn {

struct TProgramFolders
{
    QString config;
    QString cache;

    // The program's folders inside a configuration home and a cache home
    // ("<home>/vornstudio").
    static TProgramFolders Under(const QString &configHome, const QString &cacheHome);
    // The folders the user's environment gives: $XDG_CONFIG_HOME and
    // $XDG_CACHE_HOME, else the platform's (~/.config, ~/.cache). Only the
    // programs' entry points ask.
    static TProgramFolders FromEnvironment();

    // `name` (it may hold folders: "Profiles/x.xbd") in the configuration or
    // the cache folder; the folder it goes into is made when missing. Empty
    // when the folder is unknown.
    QString ConfigFile(const QString &name) const;
    QString CacheFile(const QString &name) const;
    // The file `name` of the configuration folder, found whatever the case
    // of its name; empty when there is none.
    QString FindConfigFile(const QString &name) const;
};

// The program's settings file in them: <config>/vornstudio.ini.
QString ProgramSettingsFileName(const TProgramFolders &folders);

} // namespace vorn
