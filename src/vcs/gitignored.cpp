/*
 * Asks git which paths it ignores below a folder and keeps them as two sets of paths relative to
 * that folder: single files, and whole folders ending in "/". Below returns nothing unless the
 * folder is inside a work tree and both git calls succeed. Ignored answers by the path relative to
 * that folder, and also counts anything in a .git folder.
 */
#include "vcs/gitignored.h"

#include "vcs/gitrunner.h"

#include <QDir>
#include <QFileInfo>

namespace vorn {

std::optional<TGitIgnored> TGitIgnored::Below(const QString &folder)
{
    TGitRunner git(folder);
    const TGitResult inside = git.Run({QStringLiteral("rev-parse"), QStringLiteral("--is-inside-work-tree")});
    if (!inside.Ok() || inside.out.trimmed() != "true")
        return std::nullopt;
    // Paths come relative to the folder git runs in; whole ignored folders
    // as one entry ending in "/".
    const TGitResult r = git.Run({QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--others"),
                                  QStringLiteral("--ignored"), QStringLiteral("--exclude-standard"), QStringLiteral("--directory")});
    if (!r.Ok())
        return std::nullopt;
    TGitIgnored out;
    out.m_folder = QDir(folder).absolutePath();
    qsizetype start = 0;
    while (start < r.out.size()) {
        qsizetype end = r.out.indexOf('\0', start);
        if (end < 0)
            end = r.out.size();
        // With -z the names come raw and separated by NUL, without C quoting.
        const QString name = QString::fromUtf8(r.out.constData() + start, end - start);
        if (name.endsWith(u'/'))
            out.m_folders.insert(name);
        else if (!name.isEmpty())
            out.m_files.insert(name);
        // Steps past the NUL; a last name with no NUL ends at the buffer's end.
        start = end + 1;
    }
    return out;
}

bool TGitIgnored::Ignored(const QString &path) const
{
    const QString rel = QDir(m_folder).relativeFilePath(path);
    // Paths that climb out of the folder are never ignored.
    if (rel.startsWith(QLatin1String("../")))
        return false;
    // A .git folder at the top or at any depth counts as ignored, along with everything below it.
    if (rel == u".git" || rel.startsWith(QLatin1String(".git/")) || rel.contains(QLatin1String("/.git/")))
        return true;
    if (m_files.contains(rel))
        return true;
    // Each folder above the file, nearest the top first.
    for (qsizetype slash = rel.indexOf(u'/'); slash >= 0; slash = rel.indexOf(u'/', slash + 1))
        if (m_folders.contains(rel.left(slash + 1)))
            return true;
    return false;
}

} // namespace vorn
