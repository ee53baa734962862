#pragma once
// The user's folders of the program in a temporary folder, for what a test
// makes (a window, a build, a command run in-process): nothing is read from
// the user's own settings and nothing is written there.
#include "core/programfolders.h"

#include <QTemporaryDir>

namespace vorn::test {

struct ProgramHome
{
    QTemporaryDir dir;
    // <dir>/vornstudio and <dir>/cache/vornstudio: what a program started
    // with XDG_CONFIG_HOME=<dir> and XDG_CACHE_HOME=<dir>/cache uses.
    TProgramFolders folders = TProgramFolders::Under(dir.path(), dir.path() + QStringLiteral("/cache"));

    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
};

} // namespace vorn::test
