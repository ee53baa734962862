#include "builder/includescan.h"

#include "core/datafolders.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {

// Files whose lines may name other files to include.
bool mayInclude(const QString &file)
{
    static const QStringList extensions = {
        QStringLiteral("c"),  QStringLiteral("h"),   QStringLiteral("cpp"), QStringLiteral("cc"),  QStringLiteral("cxx"),
        QStringLiteral("hpp"), QStringLiteral("hh"), QStringLiteral("hxx"), QStringLiteral("inl"), QStringLiteral("prg"),
        QStringLiteral("ch"), QStringLiteral("rc"),
    };
    return extensions.contains(ExtractFileExt(file).mid(1).toLower());
}

// Headers are small; a file past this is no source to scan.
constexpr qint64 kLargestScannedFile = 16 * 1024 * 1024;

} // namespace

TIncludeScanner::TIncludeScanner(TFolderList searchFolders) : m_folders(std::move(searchFolders)) {}

QStringList TIncludeScanner::IncludedNames(const QByteArray &text)
{
    QStringList names;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = n;
        qsizetype i = pos;
        auto blanks = [&] {
            while (i < end && (text[i] == ' ' || text[i] == '\t'))
                ++i;
        };
        blanks();
        if (i < end && text[i] == '#') {
            ++i;
            blanks();
            if (end - i >= 7 && text.mid(i, 7).compare("include", Qt::CaseInsensitive) == 0) {
                i += 7;
                blanks();
                if (i < end && (text[i] == '"' || text[i] == '<')) {
                    const char closer = text[i] == '"' ? '"' : '>';
                    const qsizetype close = text.indexOf(closer, i + 1);
                    if (close > i + 1 && close < end) {
                        const QString name = QString::fromUtf8(text.mid(i + 1, close - i - 1)).trimmed();
                        names << (closer == '"' ? u'"' : u'<') + name;
                    }
                }
            }
        }
        pos = end + 1;
    }
    return names;
}

QString TIncludeScanner::resolve(const QString &name, bool quoted, const QString &includingFolder) const
{
    const QString stored = FromStoredName(name);
    if (IsAbsoluteName(stored))
        return QFileInfo(stored).isFile() ? QDir::cleanPath(stored) : QString();
    QStringList folders;
    if (quoted)
        folders << includingFolder;
    folders << m_folders.Folders();
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(stored);
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        // Sources written on other systems name their headers in any case.
        if (!stored.contains(u'/')) {
            const QString found = FindFileIgnoringCase(folder, stored);
            if (!found.isEmpty())
                return QDir::cleanPath(QFileInfo(found).absoluteFilePath());
        }
    }
    return QString();
}

const TIncludeScanner::Scanned &TIncludeScanner::scan(const QString &fileIn)
{
    const QString file = QDir::cleanPath(QFileInfo(fileIn).absoluteFilePath());
    auto it = m_scanned.find(file);
    if (it != m_scanned.end() && it->build == m_build)
        return *it;
    const QFileInfo info(file);
    if (it != m_scanned.end() && it->modified == info.lastModified() && it->size == info.size()) {
        it->build = m_build; // unchanged since an earlier build: its includes stand
        return *it;
    }
    Scanned scanned;
    scanned.modified = info.lastModified();
    scanned.size = info.size();
    scanned.build = m_build;
    if (mayInclude(file) && info.size() <= kLargestScannedFile) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QString &written : IncludedNames(f.readAll())) {
                const bool quoted = written.startsWith(u'"');
                const QString found = resolve(written.mid(1), quoted, info.absolutePath());
                if (!found.isEmpty() && !scanned.direct.contains(found))
                    scanned.direct << found;
            }
        }
    }
    return *m_scanned.insert(file, scanned);
}

QStringList TIncludeScanner::Dependencies(const QString &file)
{
    QStringList all;
    QStringList pending = scan(file).direct;
    const QString self = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        if (next == self || all.contains(next))
            continue; // a header that includes itself, or one reached twice
        all << next;
        pending << scan(next).direct;
    }
    return all;
}

bool TIncludeScanner::OutOfDate(const QString &file, const QString &output,
                                const std::function<bool(const QString &)> &modified)
{
    const QFileInfo out(output);
    if (!out.exists())
        return true;
    const QDateTime built = out.lastModified();
    if (scan(file).modified > built)
        return true;
    for (const QString &dependency : Dependencies(file)) {
        if (scan(dependency).modified > built)
            return true;
        if (modified && modified(dependency))
            return true;
    }
    return false;
}

} // namespace vorn
