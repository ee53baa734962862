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
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(FromStoredName(path));
}

QString ResolveAgainstRoot(const QString &name, const QString &root)
{
    if (name.isEmpty())
        return name;
    if (IsAbsoluteName(name) || root.isEmpty())
        return NormalizePath(name);
    return NormalizePath(IncludeTrailingSeparator(FromStoredName(root)) + FromStoredName(name));
}

bool IsBelowFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString f = IncludeTrailingSeparator(NormalizePath(folder));
    const QString p = NormalizePath(path);
    return p.size() > f.size() && p.startsWith(f, kPathCase);
}

QString RelativeToRoot(const QString &path, const QString &root)
{
    if (!IsBelowFolder(path, root))
        return path;
    return NormalizePath(path).mid(IncludeTrailingSeparator(NormalizePath(root)).size());
}

bool SamePath(const QString &a, const QString &b)
{
    return NormalizePath(a).compare(NormalizePath(b), kPathCase) == 0;
}

static qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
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
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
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
