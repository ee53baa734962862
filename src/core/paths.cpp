#include "core/paths.h"

#include <QDir>

namespace vorn {

QString FromStoredName(const QString &name)
{
    QString out = name;
    out.replace(u'\\', u'/');
    return out;
}

QString ToStoredName(const QString &path) { return FromStoredName(path); }

bool HasDriveLetter(const QString &name)
{
    return name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter() && name.at(0).unicode() < 0x80;
}

bool IsAbsoluteName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return name.at(0) == u'/' || name.at(0) == u'\\' || HasDriveLetter(name);
}

bool IsRootFolder(const QString &name)
{
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    return name == QLatin1String("/") || (name.size() == 3 && HasDriveLetter(name) && separator(name.at(2)));
}

QString ExcludeTrailingSeparator(const QString &path)
{
    QString out = path;
    while (out.size() > 1 && (out.endsWith(u'/') || out.endsWith(u'\\')) && !IsRootFolder(out))
        out.chop(1);
    return out;
}

QString IncludeTrailingSeparator(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

QString NormalizePath(const QString &path)
{
    if (path.isEmpty() || IsCleanPath(path))
        return path;
    return QDir::cleanPath(FromStoredName(path));
}

// What QDir::cleanPath would give back unchanged (most paths the program
// builds itself): no "\\", no empty, "." or ".." part, no separator at the
// end but the root's. Checked because builds normalise several paths for
// every file.
bool IsCleanPath(QStringView path)
{
    const qsizetype n = path.size();
    if (n == 0)
        return false;
    if (n == 1 && path[0] == u'/')
        return true;
    if (path[n - 1] == u'/')
        return false;
    qsizetype length = 0, dots = 0; // of the part being read
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? path[i].unicode() : u'/';
        if (c == u'\\')
            return false;
        if (c != u'/') {
            ++length;
            dots += c == u'.';
            continue;
        }
        // An empty first part is the root of an absolute path.
        if ((length == 0 && i > 0) || (length > 0 && length <= 2 && dots == length))
            return false;
        length = dots = 0;
    }
    return true;
}

QString ResolveAgainstRoot(const QString &name, const QString &root)
{
    if (name.isEmpty())
        return name;
    if (IsAbsoluteName(name) || root.isEmpty())
        return NormalizePath(name);
    return NormalizePath(IncludeTrailingSeparator(FromStoredName(root)) + FromStoredName(name));
}

namespace {
// Where the part of `path` below `folder` starts (both normalised), or -1
// when it is not below it; the folder's separator is compared in place
// rather than appended (builds ask this for every file).
qsizetype belowFolderAt(const QString &p, const QString &f)
{
    const bool closed = f.endsWith(u'/') || f.endsWith(u'\\');
    const qsizetype start = f.size() + (closed ? 0 : 1);
    if (p.size() <= start || !p.startsWith(f, kPathCase))
        return -1;
    return closed || p.at(f.size()) == u'/' ? start : -1;
}
} // namespace

bool IsBelowFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    return belowFolderAt(NormalizePath(path), NormalizePath(folder)) >= 0;
}

QString RelativeToRoot(const QString &path, const QString &root)
{
    if (root.isEmpty() || path.isEmpty())
        return path;
    const QString p = NormalizePath(path);
    const qsizetype start = belowFolderAt(p, NormalizePath(root));
    return start >= 0 ? p.mid(start) : path;
}

bool SamePath(const QString &a, const QString &b)
{
    return NormalizePath(a).compare(NormalizePath(b), kPathCase) == 0;
}

static qsizetype lastSeparator(const QString &path)
{
    // One look from the end, for either separator (builds ask it for every file).
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (const char16_t c = path.at(i).unicode(); c == u'/' || c == u'\\')
            return i;
    return -1;
}

QString ExtractFileName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString ExtractFileDir(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return QString();
    if (sep == 0)
        return path.left(1);
    return path.left(sep);
}

QString ExtractFileExt(const QString &path)
{
    // The last point after the last separator, found from the end.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const char16_t c = path.at(i).unicode();
        if (c == u'.')
            return path.mid(i);
        if (c == u'/' || c == u'\\')
            break;
    }
    return QString();
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype sep = lastSeparator(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > sep)
        return path.left(dot) + ext;
    return path + ext;
}

QString FileNameWithoutExt(const QString &path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExpandFolderPlaceholders(const QString &text, const QString &projectFolder, const QString &outputFolder)
{
    QString out = text;
    out.replace(QStringLiteral("($)"), ExcludeTrailingSeparator(projectFolder));
    out.replace(QStringLiteral("(!)"), ExcludeTrailingSeparator(outputFolder));
    return out;
}

} // namespace vorn
