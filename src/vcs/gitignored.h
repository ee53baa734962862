#pragma once
// What git ignores below a folder, for find in files: the files and folders
// `.gitignore` (and the user's excludes) leave out, and the git folder itself.

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

class TGitIgnored
{
public:
    // The ignored entries below `folder`; none when git is missing or the
    // folder is outside a work tree (then nothing is ignored).
    static std::optional<TGitIgnored> Below(const QString &folder);
    // Whether an absolute path below the folder is ignored.
    bool Ignored(const QString &path) const;

private:
    QString m_folder;
    QSet<QString> m_files;
    QSet<QString> m_folders; // relative, each ending with "/"
};

} // namespace vorn
