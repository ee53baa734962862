#include "workspace/backup.h"

#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vorn {

namespace {

struct Backup
{
    int number;
    QString path;
};

QString historyFolder(const QString &path) { return QFileInfo(path).absolutePath() + QStringLiteral("/__history"); }

// The number of "name.~12~": the leading digits after the first "~" of the
// last extension; 0 when there are none.
int backupNumber(const QString &fileName)
{
    const QString ext = fileName.mid(fileName.lastIndexOf(u'.') + 1);
    const qsizetype tilde = ext.indexOf(u'~');
    int n = 0;
    for (qsizetype i = tilde + 1; i < ext.size() && ext.at(i).isDigit(); ++i) {
        n = n * 10 + ext.at(i).digitValue();
        if (n > 100000000)
            break;
    }
    return n;
}

std::vector<Backup> findBackups(const QString &path)
{
    // Compared literally, not as a wildcard: "[", "*" and "?" are ordinary
    // characters of a name, and "Main.prg" and "main.prg" are two files
    // here, so neither may count (and rotate away) the other's copies.
    const QString prefix = QFileInfo(path).fileName() + QStringLiteral(".~");
    QDir dir(historyFolder(path));
    std::vector<Backup> out;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.size() > prefix.size() && entry.startsWith(prefix, kPathCase) && entry.endsWith(u'~') &&
            !entry.mid(prefix.size()).contains(u'.')) // "name.~3~.~1~" is a copy of "name.~3~"
            out.push_back({backupNumber(entry), dir.filePath(entry)});
    std::sort(out.begin(), out.end(), [](const Backup &a, const Backup &b) { return a.number < b.number; });
    return out;
}

} // namespace

QStringList BackupsOf(const QString &path)
{
    QStringList out;
    for (const Backup &b : findBackups(path))
        out << b.path;
    return out;
}

bool MakeBackup(const QString &path, int limit)
{
    // On Linux the leading "_" does not hide a folder; its name is kept so
    // the layout matches what users already have.
    const QString folder = historyFolder(path);
    if (!QDir().mkpath(folder))
        return false;
    const std::vector<Backup> found = findBackups(path);
    const int next = found.empty() ? 1 : found.back().number + 1;
    const QString target = folder + u'/' + QFileInfo(path).fileName() + QStringLiteral(".~%1~").arg(next);
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(path, target))
        return false; // nothing rotated when the copy failed
    const int keep = std::max(limit, 0);
    if (static_cast<int>(found.size()) >= keep) {
        const size_t drop = found.size() - static_cast<size_t>(keep);
        for (size_t i = 0; i < drop; ++i)
            QFile::remove(found[i].path);
    }
    return true;
}

} // namespace vorn
