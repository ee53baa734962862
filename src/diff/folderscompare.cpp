/*
 * Lists two folders into sorted rows, lines the rows up with placeholders and decides which pairs
 * differ. ListFolder builds items keyed by a kind letter and the upper-cased name and sorts them
 * with CompareFolderItems. CompareFolderLists merges both lists in one pass, then reads file
 * contents and walks folder pairs through FolderTreesDiffer, which lists each level with listTree
 * and compares bytes with SameFileContents. The optional Stop flag is polled between these steps,
 * so a stopped comparison returns with part of the pairs still unmarked. The remaining helpers
 * turn counts, sizes, times and paths into text.
 */
#include "diff/folderscompare.h"

#include "core/datetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace vorn {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FoldersCompare", text);
}

// "D" sorts before "F", so folders come before files; upper-casing lets names that differ only in
// case face each other. Example: file "readme.txt" gives "FREADME.TXT".
QString keyOf(const QString &name, bool isFolder)
{
    return (isFolder ? QStringLiteral("D") : QStringLiteral("F")) + name.toUpper();
}

// The empty name makes it a placeholder; it keeps the real entry's IsFolder so the row is counted
// and shown as the same kind.
TFolderItem placeholder(const TFolderRec &real, uint8_t status)
{
    TFolderItem item;
    item.Rec.IsFolder = real.IsFolder;
    item.Rec.EntryStatus = status;
    return item;
}

// QDir lists an unreadable folder as empty; ask the system instead.
bool canOpenFolder(const QString &path, QString *error)
{
    // Only opening is tested; the handle is closed at once and the listing is done through QDir.
    DIR *handle = ::opendir(QFile::encodeName(path).constData());
    if (!handle) {
        if (error)
            *error = tr("Não foi possível ler a pasta %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::closedir(handle);
    return true;
}

QFileInfoList folderEntries(const QString &path)
{
    QDir dir(path);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Unsorted, since every caller sorts the result itself.
    dir.setSorting(QDir::Unsorted);
    return dir.entryInfoList();
}

// What a link holds, as written (not made absolute: two trees with the
// same relative links are alike).
QString linkText(const QString &path)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero; the returned size sets the length. A failing call gives
    // a null QString.
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(buffer, qsizetype(size)));
}

bool stopped(const TFolderCompareOptions &options)
{
    // Only the flag itself is read, so a relaxed load is enough.
    return options.Stop && options.Stop->load(std::memory_order_relaxed);
}

// What a walk below a folder pair compares of each entry. A link to a
// folder, or one whose target is missing, is kind 'L' and is never entered:
// its target text is what it holds.
struct TTreeEntry
{
    QString name;
    char kind = 'F'; // 'D' folder, 'F' file (also through a link), 'L' link not followed
    int64_t size = 0;
    qint64 time = 0;
    QString target;

    // Kind first ('D' before 'F' before 'L'), then the exact name, case-sensitive; both sides sort
    // alike, so equal entries meet at the same index.
    bool operator<(const TTreeEntry &o) const { return kind != o.kind ? kind < o.kind : name < o.name; }
};

// False when the folder cannot be opened; `out` is then left as it was, and the only caller stops
// at that point anyway.
bool listTree(const QString &path, std::vector<TTreeEntry> &out)
{
    if (!canOpenFolder(path, nullptr))
        return false;
    out.clear();
    for (const QFileInfo &fi : folderEntries(path)) {
        TTreeEntry e;
        e.name = fi.fileName();
        // QFileInfo follows links, so a link to an existing file is taken as that file (its size
        // and time in ms) and only links to folders or to nothing become 'L'.
        if (fi.isSymLink() && (fi.isDir() || !fi.exists())) {
            e.kind = 'L';
            e.target = linkText(fi.filePath());
        } else if (fi.isDir()) {
            e.kind = 'D';
        } else {
            e.size = int64_t(fi.size());
            e.time = fi.lastModified().toMSecsSinceEpoch();
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end());
    return true;
}

// A folder pair of the top level: links are compared by their target,
// real folders by what they hold.
TTreeState folderPairState(const QString &path1, const TFolderRec &r1, const QString &path2, const TFolderRec &r2,
                           const TFolderCompareOptions &options)
{
    // A link facing a real folder always differs; two links are alike only when their target texts
    // match.
    if (r1.IsLink || r2.IsLink) {
        const bool same = r1.IsLink && r2.IsLink && linkText(path1) == linkText(path2);
        return same ? TTreeState::Same : TTreeState::Differs;
    }
    return FolderTreesDiffer(path1, path2, options);
}

} // namespace

// Example: keys for "a.txt" and "A.txt" are both "FA.TXT", so the case-sensitive comparison of the
// names decides their order. The case-sensitive key comparison first separates keys that the
// locale comparison treats as equal.
int CompareFolderItems(const TFolderItem &a, const TFolderItem &b)
{
    int c = QString::localeAwareCompare(a.Key, b.Key);
    if (c == 0)
        c = QString::compare(a.Key, b.Key, Qt::CaseSensitive);
    if (c == 0)
        c = QString::compare(a.Rec.EntryName, b.Rec.EntryName, Qt::CaseSensitive);
    return c;
}

// The rows are built in `result` and moved into `list` only at the end, so a failure leaves the
// caller's list unchanged.
bool ListFolder(const QString &path, TFolderList &list, QString *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        if (error)
            *error = tr("Pasta não encontrada: %1").arg(path);
        return false;
    }
    if (!canOpenFolder(path, error))
        return false;
    const QFileInfoList infos = folderEntries(path);
    TFolderList result;
    result.reserve(size_t(infos.size()));
    for (const QFileInfo &fi : infos) {
        TFolderItem item;
        item.Rec.EntryName = fi.fileName();
        item.Rec.IsFolder = fi.isDir();
        item.Rec.IsLink = fi.isSymLink();
        // A link to a folder counts as a folder here (QFileInfo reports the target) and so gets
        // size 0.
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

bool SameFileContents(const QString &file1, const QString &file2, const std::atomic<bool> *stop)
{
    // Only regular files are read: a FIFO would wait for a writer, a device never end.
    if (!QFileInfo(file1).isFile() || !QFileInfo(file2).isFile())
        return false;
    QFile a(file1), b(file2);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    // Different sizes settle the matter before any byte is read.
    if (a.size() != b.size())
        return false;
    constexpr qint64 block = 64 * 1024;
    QByteArray bufA(block, Qt::Uninitialized), bufB(block, Qt::Uninitialized);
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        // Both read the same block size; unequal counts mean the files changed or a read fell
        // short, and this counts as a difference. Both at 0 means the end of both files with no
        // difference.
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

TTreeState FolderTreesDiffer(const QString &folder1, const QString &folder2, const TFolderCompareOptions &options)
{
    // Depth first with a stack of its own: a deep tree needs no deep calls.
    // Without links to follow, every folder is entered once.
    std::vector<std::pair<QString, QString>> pending{{folder1, folder2}};
    std::vector<TTreeEntry> list1, list2;
    while (!pending.empty()) {
        if (stopped(options))
            return TTreeState::Stopped;
        const auto [path1, path2] = std::move(pending.back());
        pending.pop_back();
        // A folder that cannot be read may hide anything: it differs.
        if (!listTree(path1, list1) || !listTree(path2, list2) || list1.size() != list2.size())
            return TTreeState::Differs;
        // Names, kinds, sizes, times and link targets first: they cost
        // nothing more to look at; the bytes of equal-sized files after.
        std::vector<size_t> toRead;
        for (size_t i = 0; i < list1.size(); ++i) {
            const TTreeEntry &a = list1[i], &b = list2[i];
            // Both lists are sorted the same way, so any difference in kind or name at the same
            // index means an entry on one side only.
            if (a.kind != b.kind || a.name != b.name)
                return TTreeState::Differs;
            if (a.kind == 'L' && a.target != b.target)
                return TTreeState::Differs;
            if (a.kind == 'F') {
                if (a.size != b.size || (!options.CompareContents && a.time != b.time))
                    return TTreeState::Differs;
                if (options.CompareContents)
                    toRead.push_back(i);
            }
        }
        // Bytes are read only after every cheap check of this level has passed. A false result
        // caused by Stop is reported as Stopped, not Differs.
        for (size_t i : toRead)
            if (!SameFileContents(JoinFolderPath(path1, list1[i].name), JoinFolderPath(path2, list2[i].name), options.Stop))
                return stopped(options) ? TTreeState::Stopped : TTreeState::Differs;
        // Pushed in reverse so the first subfolder in sorted order is popped first, keeping the
        // walk depth first in list order.
        for (size_t i = list1.size(); i-- > 0;)
            if (list1[i].kind == 'D')
                pending.emplace_back(JoinFolderPath(path1, list1[i].name), JoinFolderPath(path2, list2[i].name));
    }
    return TTreeState::Same;
}

TFolderCounts CompareFolderLists(TFolderList &list1, TFolderList &list2, const QString &folder1,
                                 const QString &folder2, const TFolderCompareOptions &options)
{
    TFolderCounts counts;
    auto countAdded = [&](const TFolderRec &r) { (r.IsFolder ? counts.DirsAdded : counts.FilesAdded)++; };
    auto countDeleted = [&](const TFolderRec &r) { (r.IsFolder ? counts.DirsDeleted : counts.FilesDeleted)++; };
    // Marks both sides and counts the pair once, as a folder or as a file depending on the first
    // side's entry.
    auto markModified = [&](TFolderRec &r1, TFolderRec &r2) {
        r1.EntryStatus = esModified;
        r2.EntryStatus = esModified;
        (r1.IsFolder ? counts.DirsModified : counts.FilesModified)++;
    };

    // The rows first (names only, and the sizes and times of files); the
    // folder pairs, whose walks may take long, once every row stands.
    std::vector<size_t> folderPairs, filePairs;
    size_t i = 0;
    // Example: keys [DA, FB] and [FB, FC]. At row 0 DA < FB, so DA is deleted and a placeholder
    // goes into list2 at 0. At row 1 FB meets FB as a file pair. List1 is then exhausted; the tail
    // loop marks FC added and puts a placeholder at row 2 of list1. Both lists end with 3 rows.
    while (i < list1.size() && i < list2.size()) {
        TFolderRec &r1 = list1[i].Rec;
        TFolderRec &r2 = list2[i].Rec;
        const int c = CompareFolderItems(list1[i], list2[i]);
        if (c < 0) {
            r1.EntryStatus = esDeleted;
            countDeleted(r1);
            // Insertions happen only at the current row or beyond rows already stored, so the row
            // numbers kept in filePairs and folderPairs stay valid.
            list2.insert(list2.begin() + ptrdiff_t(i), placeholder(r1, esDeleted));
        } else if (c > 0) {
            r2.EntryStatus = esAdded;
            countAdded(r2);
            list1.insert(list1.begin() + ptrdiff_t(i), placeholder(r2, esAdded));
        } else if (r1.IsFolder) {
            folderPairs.push_back(i);
        } else if (r1.FileSize != r2.FileSize ||
                   (!options.CompareContents && r1.FileTime.toMSecsSinceEpoch() != r2.FileTime.toMSecsSinceEpoch())) {
            markModified(r1, r2);
        } else if (options.CompareContents) {
            filePairs.push_back(i);
        }
        ++i;
    }
    // At most one of these tail loops has rows left, since the merge stops when either list runs
    // out.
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

    // A pair whose read fails for another reason than Stop is marked modified; a stop ends this
    // loop without marking the pair.
    for (size_t row : filePairs) {
        TFolderRec &r1 = list1[row].Rec, &r2 = list2[row].Rec;
        if (!SameFileContents(JoinFolderPath(folder1, r1.EntryName), JoinFolderPath(folder2, r2.EntryName), options.Stop)) {
            if (stopped(options))
                break;
            markModified(r1, r2);
        }
    }
    // A pair whose walk returns Stopped is left unmarked, as is every pair not reached.
    for (size_t row : folderPairs) {
        if (stopped(options))
            break;
        TFolderRec &r1 = list1[row].Rec, &r2 = list2[row].Rec;
        const TTreeState state = folderPairState(JoinFolderPath(folder1, r1.EntryName), r1,
                                                 JoinFolderPath(folder2, r2.EntryName), r2, options);
        if (state == TTreeState::Differs)
            markModified(r1, r2);
    }
    counts.Stopped = stopped(options);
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
        {counts.DirsAdded, QT_TRANSLATE_NOOP("vorn", "%1 pasta(s) adicionada(s), ")},
        {counts.DirsDeleted, QT_TRANSLATE_NOOP("vorn", "%1 pasta(s) excluída(s), ")},
        {counts.DirsModified, QT_TRANSLATE_NOOP("vorn", "%1 pasta(s) modificada(s), ")},
        {counts.FilesAdded, QT_TRANSLATE_NOOP("vorn", "%1 arquivo(s) adicionado(s), ")},
        {counts.FilesModified, QT_TRANSLATE_NOOP("vorn", "%1 arquivo(s) modificado(s), ")},
        {counts.FilesDeleted, QT_TRANSLATE_NOOP("vorn", "%1 arquivo(s) excluído(s), ")},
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
    // Removes the ", " left by the last part that was printed.
    text.chop(2);
    return text;
}

QString FormatSizeKB(int64_t size, const QLocale &locale)
{
    QLocale withGroups = locale;
    // Thousand separators are switched on even if the given locale leaves them out.
    withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Rounds up to whole KB: 1024 bytes give 1, 1025 give 2, zero or negative give 0.
    const int64_t kb = size <= 0 ? 0 : (size - 1) / 1024 + 1;
    return withGroups.toString(qlonglong(kb)) + QStringLiteral(" KB");
}

QString FormatFileTime(const QDateTime &time)
{
    return DateTimeText(time, false, QStringLiteral("  "));
}

QString JoinFolderPath(const QString &folder, const QString &name)
{
    // An empty name gives the folder itself; an empty folder gives the bare name.
    if (name.isEmpty())
        return folder;
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace vorn
