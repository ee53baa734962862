/*
 * Implements the one way folder lists are split, concatenated and searched for an executable. A
 * TFolderList is built from text or an environment variable and may be joined with another with +.
 * FindExecutable then walks its folders in order, and the first hit wins.
 */
#include "core/searchpath.h"

#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace vorn {

TFolderList TFolderList::FromText(const QString &text)
{
    // The pattern is static, so it is compiled once. Both signs split, so "a;b:c" gives three
    // folders.
    static const QRegularExpression separators(QStringLiteral("[;:]"));
    TFolderList list;
    for (const QString &item : text.split(separators, Qt::SkipEmptyParts))
        if (const QString folder = item.trimmed(); !folder.isEmpty())
            list.m_folders << folder;
    return list;
}

TFolderList TFolderList::FromEnvironment(const char *variable) { return FromText(qEnvironmentVariable(variable)); }

TFolderList TFolderList::operator+(const TFolderList &other) const
{
    TFolderList sum = *this;
    sum.m_folders << other.m_folders;
    return sum;
}

QString FindExecutable(const QString &name, const TFolderList &folders)
{
    if (name.trimmed().isEmpty())
        return QString();
    if (IsAbsoluteName(name)) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? name : QString();
    }
    QStringList names{name};
    // Both names are tried in each folder before the next folder is looked at. In each folder
    // "x.exe" comes first, then "x".
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        names << name.chopped(4);
    for (const QString &folder : folders.Folders()) {
        for (const QString &n : names) {
            const QFileInfo info(QDir(folder).filePath(n));
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
    }
    return QString();
}

TCommandLine TCommandLine::Parse(const QString &text)
{
    TCommandLine line;
    // An empty or blank text gives no words. Program then stays empty and IsEmpty is true.
    QStringList words = QProcess::splitCommand(text);
    if (!words.isEmpty())
        line.program = words.takeFirst();
    line.arguments = words;
    return line;
}

} // namespace vorn
