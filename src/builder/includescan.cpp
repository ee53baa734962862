#include "builder/includescan.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"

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

QString TIncludeScanner::findIgnoringCase(const QString &folder, const QString &name)
{
    if (m_listingsBuild != m_build) {
        m_listings.clear();
        m_listingsBuild = m_build;
    }
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        it = m_listings.insert(folder, {});
        // Inserted from the last: of names that differ only in case, the
        // sorted listing's first stays, as FindFileIgnoringCase finds it.
        const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (auto e = entries.crbegin(); e != entries.crend(); ++e)
            it->insert(e->toCaseFolded(), *e);
    }
    const auto found = it->constFind(name.toCaseFolded());
    return found == it->constEnd() ? QString() : QDir(folder).filePath(*found);
}

QString TIncludeScanner::resolve(const QString &name, bool quoted, const QString &includingFolder)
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
            const QString found = findIgnoringCase(folder, stored);
            if (!found.isEmpty())
                return QDir::cleanPath(QFileInfo(found).absoluteFilePath());
        }
    }
    return QString();
}

namespace {

QString absoluteName(const QString &file)
{
    const QString absolute = IsAbsoluteName(file) ? file : QFileInfo(file).absoluteFilePath();
    return IsCleanPath(absolute) ? absolute : QDir::cleanPath(absolute);
}

} // namespace

TIncludeScanner::Scanned &TIncludeScanner::entry(const QString &fileIn)
{
    const QString file = absoluteName(fileIn);
    auto it = m_scanned.find(file);
    if (it == m_scanned.end())
        it = m_scanned.insert(file, Scanned());
    if (it->build != m_build) {
        // Unchanged since an earlier build: its includes stand.
        const TFileStamp now = FileStampOf(file);
        if (now != it->stamp) {
            it->stamp = now;
            it->read = false;
            it->direct.clear();
        }
        it->build = m_build;
    }
    return *it;
}

TFileStamp TIncludeScanner::Stamp(const QString &file) { return entry(file).stamp; }

const TIncludeScanner::Scanned &TIncludeScanner::scan(const QString &fileIn)
{
    Scanned &scanned = entry(fileIn);
    if (scanned.read)
        return scanned;
    scanned.read = true;
    m_changed = true;
    const QString file = absoluteName(fileIn);
    QByteArray text;
    if (scanned.stamp.isFile && mayInclude(file) && scanned.stamp.size <= kLargestScannedFile &&
        ReadFileBytes(file, text, kLargestScannedFile, scanned.stamp.size)) {
        const QString folder = ExtractFileDir(file);
        for (const QString &written : IncludedNames(text)) {
            const bool quoted = written.startsWith(u'"');
            const QString found = resolve(written.mid(1), quoted, folder);
            if (!found.isEmpty() && !scanned.direct.contains(found))
                scanned.direct << found;
        }
    }
    return scanned;
}

QStringList TIncludeScanner::Dependencies(const QString &file)
{
    QStringList all;
    QStringList pending = scan(file).direct;
    const QString self = absoluteName(file);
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
    const TFileStamp out = FileStampOf(output);
    if (!out.exists)
        return true;
    const qint64 built = out.modifiedNs;
    if (scan(file).stamp.modifiedNs > built)
        return true;
    for (const QString &dependency : Dependencies(file)) {
        if (scan(dependency).stamp.modifiedNs > built)
            return true;
        if (modified && modified(dependency))
            return true;
    }
    return false;
}

// The kept file: a first line naming the form, a line of the search
// folders, then one line a file: name, time, size, is-a-file, and the files
// it includes, separated by tabs. Names with a tab or a line break are not kept.
namespace {

const QByteArray kFormLine = "vorn-includes 1";
constexpr qint64 kLargestKeptFile = 64 * 1024 * 1024;

bool keepable(const QString &name) { return !name.contains(u'\t') && !name.contains(u'\n') && !name.contains(u'\r'); }

} // namespace

void TIncludeScanner::Load(const QString &file)
{
    if (file == m_loadedFrom)
        return;
    m_loadedFrom = file;
    QFile f(file);
    if (!OpenRegularFile(f) || f.size() > kLargestKeptFile)
        return;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 2 || lines[0] != kFormLine ||
        QString::fromUtf8(lines[1]).split(u'\t') != (QStringList{QStringLiteral("folders")} << m_folders.Folders()))
        return;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = QString::fromUtf8(lines[i]).split(u'\t');
        if (fields.size() < 4 || fields[0].isEmpty() || !IsAbsoluteName(fields[0]) || m_scanned.contains(fields[0]))
            continue;
        bool okTime = false, okSize = false;
        Scanned scanned;
        scanned.stamp.exists = true;
        scanned.stamp.modifiedNs = fields[1].toLongLong(&okTime);
        scanned.stamp.size = fields[2].toLongLong(&okSize);
        scanned.stamp.isFile = fields[3] == QLatin1String("1");
        if (!okTime || !okSize)
            continue;
        scanned.read = true;
        for (qsizetype k = 4; k < fields.size(); ++k)
            if (IsAbsoluteName(fields[k]))
                scanned.direct << fields[k];
        m_scanned.insert(fields[0], scanned);
    }
    m_changed = false;
}

bool TIncludeScanner::Save(const QString &file)
{
    if (!m_changed && file == m_loadedFrom)
        return true;
    QByteArray text = kFormLine + '\n';
    text += QStringList(QStringList{QStringLiteral("folders")} << m_folders.Folders()).join(u'\t').toUtf8() + '\n';
    for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
        const Scanned &s = it.value();
        if (!s.read || !s.stamp.exists || !keepable(it.key()))
            continue;
        QStringList fields{it.key(), QString::number(s.stamp.modifiedNs), QString::number(s.stamp.size),
                           s.stamp.isFile ? QStringLiteral("1") : QStringLiteral("0")};
        for (const QString &d : s.direct)
            if (keepable(d))
                fields << d;
        text += fields.join(u'\t').toUtf8() + '\n';
    }
    QDir().mkpath(ExtractFileDir(file));
    if (!WriteFileAtomically(file, text))
        return false;
    m_loadedFrom = file;
    m_changed = false;
    return true;
}

} // namespace vorn
