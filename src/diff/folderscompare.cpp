#include "diff/folderscompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace vorn {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FoldersCompare", text);
}

QString keyOf(const QString &name, bool isFolder)
{
    return (isFolder ? QStringLiteral("D") : QStringLiteral("F")) + name.toUpper();
}

TFolderItem placeholder(const TFolderRec &real, uint8_t status)
{
    TFolderItem item;
    item.Rec.IsFolder = real.IsFolder;
    item.Rec.EntryStatus = status;
    return item;
}

} // namespace

int CompareFolderItems(const TFolderItem &a, const TFolderItem &b)
{
    int c = QString::localeAwareCompare(a.Key, b.Key);
    if (c == 0)
        c = QString::compare(a.Key, b.Key, Qt::CaseSensitive);
    if (c == 0)
        c = QString::compare(a.Rec.EntryName, b.Rec.EntryName, Qt::CaseSensitive);
    return c;
}

bool ListFolder(const QString &path, TFolderList &list, QString *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        if (error)
            *error = tr("Pasta não encontrada: %1").arg(path);
        return false;
    }
    // QDir lists an unreadable folder as empty; ask the system instead.
    if (DIR *handle = ::opendir(QFile::encodeName(path).constData())) {
        ::closedir(handle);
    } else {
        if (error)
            *error = tr("Não foi possível ler a pasta %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    QDir dir(path);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    const QFileInfoList infos = dir.entryInfoList();
    TFolderList result;
    result.reserve(size_t(infos.size()));
    for (const QFileInfo &fi : infos) {
        TFolderItem item;
        item.Rec.EntryName = fi.fileName();
        item.Rec.IsFolder = fi.isDir();
        item.Rec.FileSize = item.Rec.IsFolder ? 0 : int64_t(fi.size());
        item.Rec.FileTime = fi.lastModified();
        item.Key = keyOf(item.Rec.EntryName, item.Rec.IsFolder);
        result.push_back(std::move(item));
    }
    std::sort(result.begin(), result.end(),
              [](const TFolderItem &a, const TFolderItem &b) { return CompareFolderItems(a, b) < 0; });
    list = std::move(result);
    return true;
}

bool SameFileContents(const QString &file1, const QString &file2)
{
    // Only regular files are read: a FIFO would wait for a writer, a device never end.
    if (!QFileInfo(file1).isFile() || !QFileInfo(file2).isFile())
        return false;
    QFile a(file1), b(file2);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    if (a.size() != b.size())
        return false;
    constexpr qint64 block = 64 * 1024;
    QByteArray bufA(block, Qt::Uninitialized), bufB(block, Qt::Uninitialized);
    for (;;) {
        const qint64 na = a.read(bufA.data(), block);
        const qint64 nb = b.read(bufB.data(), block);
        if (na < 0 || nb < 0 || na != nb)
            return false;
        if (na == 0)
            return true;
        if (memcmp(bufA.constData(), bufB.constData(), size_t(na)) != 0)
            return false;
    }
}

TFolderCounts CompareFolderLists(TFolderList &list1, TFolderList &list2, const QString &folder1,
                                 const QString &folder2, const TFolderCompareOptions &options)
{
    TFolderCounts counts;
    auto countAdded = [&](const TFolderRec &r) { (r.IsFolder ? counts.DirsAdded : counts.FilesAdded)++; };
    auto countDeleted = [&](const TFolderRec &r) { (r.IsFolder ? counts.DirsDeleted : counts.FilesDeleted)++; };
    auto differs = [&](const TFolderRec &r1, const TFolderRec &r2) {
        if (r1.FileSize != r2.FileSize)
            return true;
        if (options.CompareContents)
            return !SameFileContents(JoinFolderPath(folder1, r1.EntryName), JoinFolderPath(folder2, r2.EntryName));
        return r1.FileTime.toMSecsSinceEpoch() != r2.FileTime.toMSecsSinceEpoch();
    };

    size_t i = 0;
    while (i < list1.size() && i < list2.size()) {
        TFolderRec &r1 = list1[i].Rec;
        TFolderRec &r2 = list2[i].Rec;
        const int c = CompareFolderItems(list1[i], list2[i]);
        if (c < 0) {
            r1.EntryStatus = esDeleted;
            countDeleted(r1);
            list2.insert(list2.begin() + ptrdiff_t(i), placeholder(r1, esDeleted));
        } else if (c > 0) {
            r2.EntryStatus = esAdded;
            countAdded(r2);
            list1.insert(list1.begin() + ptrdiff_t(i), placeholder(r2, esAdded));
        } else if (!r1.IsFolder && differs(r1, r2)) {
            r1.EntryStatus = esModified;
            r2.EntryStatus = esModified;
            counts.FilesModified++;
        }
        ++i;
    }
    for (; i < list1.size(); ++i) {
        list1[i].Rec.EntryStatus = esDeleted;
        countDeleted(list1[i].Rec);
        list2.insert(list2.begin() + ptrdiff_t(i), placeholder(list1[i].Rec, esDeleted));
    }
    for (; i < list2.size(); ++i) {
        list2[i].Rec.EntryStatus = esAdded;
        countAdded(list2[i].Rec);
        list1.insert(list1.begin() + ptrdiff_t(i), placeholder(list2[i].Rec, esAdded));
    }
    return counts;
}

QString FolderStatusText(const TFolderCounts &counts)
{
    QString text = QStringLiteral("  ");
    const struct
    {
        int count;
        const char *format;
    } parts[] = {
        {counts.DirsAdded, "%1 pasta(s) adicionada(s), "},   {counts.DirsDeleted, "%1 pasta(s) excluída(s), "},
        {counts.FilesAdded, "%1 arquivo(s) adicionado(s), "},        {counts.FilesModified, "%1 arquivo(s) modificado(s), "},
        {counts.FilesDeleted, "%1 arquivo(s) excluído(s), "},
    };
    bool any = false;
    for (const auto &part : parts) {
        if (part.count != 0) {
            text += tr(part.format).arg(part.count);
            any = true;
        }
    }
    if (!any)
        return tr("  Nenhuma diferença encontrada.");
    text.chop(2);
    return text;
}

QString FormatSizeKB(int64_t size, const QLocale &locale)
{
    QLocale withGroups = locale;
    withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const int64_t kb = size <= 0 ? 0 : (size - 1) / 1024 + 1;
    return withGroups.toString(qlonglong(kb)) + QStringLiteral(" KB");
}

QString FormatFileTime(const QDateTime &time, const QLocale &locale)
{
    if (!time.isValid())
        return QString();
    return locale.toString(time.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(time.time(), QLocale::ShortFormat);
}

QString JoinFolderPath(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return folder;
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace vorn
