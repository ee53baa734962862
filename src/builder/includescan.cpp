/*
 * Reads include lines from C, C++ and xBase sources, resolves each name to a file, and walks the
 * resulting graph to decide whether an output is older than its source or anything the source
 * reaches. Every file gets a dense index into m_entries through idOf. touch compares the file's
 * stamp with disk once per build (m_build), scanId reads and resolves its includes only after a
 * change, and directIds turns the resolved names into indices. dependencyIds walks breadth first,
 * newest walks depth first with a per-build memo, and OutOfDate picks one of the two. Load fills
 * only names not yet known, so it belongs before any scanning; Save writes what was read.
 */
#include "builder/includescan.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace vorn {

namespace {

// Files whose lines may name other files to include.
bool mayInclude(const QString &file)
{
    // Compared lowercased without the extension's first character, so an extension that comes back
    // as ".CPP" matches "cpp".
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

// Works on raw bytes one line at a time. Blanks may stand before and after '#', and the keyword
// matches in any case, because xBase writes #INCLUDE. For example, `  #  INCLUDE <stdio.h>` gives
// "<stdio.h>".
QStringList TIncludeScanner::IncludedNames(const QByteArray &text)
{
    QStringList names;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        // The last line may have no newline, so it ends at the text's end.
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
                    // close > i + 1 rejects an empty name such as `""`, and close < end rejects a
                    // closer found only on a later line.
                    if (close > i + 1 && close < end) {
                        const QString name = QString::fromUtf8(text.mid(i + 1, close - i - 1)).trimmed();
                        // The leading quote or bracket tells resolve whether to try the including
                        // folder first.
                        names << (closer == '"' ? u'"' : u'<') + name;
                    }
                }
            }
        }
        // On the last line end is n, so pos becomes n + 1 and the loop stops.
        pos = end + 1;
    }
    return names;
}

QString TIncludeScanner::findIgnoringCase(const QString &folder, const QString &name)
{
    // Listings are dropped when a new build starts, so files created since then are seen.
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
    // Joins the name as it is spelled on disk to the folder; the result is empty when no
    // case-folded match exists.
    return found == it->constEnd() ? QString() : QDir(folder).filePath(*found);
}

// Returns a cleaned absolute path, or empty when nothing matches. An absolute name is only
// checked; a quoted name tries the including folder before the search folders, and a bracketed
// name tries the search folders alone, in their order.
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

// Gives each file one spelling as a key in m_ids: a relative name is made absolute against the
// current folder, and cleanPath runs only when the path is not already clean.
QString absoluteName(const QString &file)
{
    const QString absolute = IsAbsoluteName(file) ? file : QFileInfo(file).absoluteFilePath();
    return IsCleanPath(absolute) ? absolute : QDir::cleanPath(absolute);
}

} // namespace

// Indices grow by one with each new name. A new entry starts with build -1, so its first touch
// takes its stamp. The name must already be absolute.
int TIncludeScanner::idOf(const QString &name)
{
    const auto found = m_ids.find(name);
    if (found != m_ids.end())
        return found->second;
    const int id = int(m_entries.size());
    m_entries.emplace_back();
    m_entries.back().name = name;
    m_ids.emplace(name, id);
    return id;
}

// A one-entry cache keyed by the name exactly as given. A build that asks for a source's stamp and
// then whether it is out of date pays for absoluteName only once.
int TIncludeScanner::idOfAsked(const QString &name)
{
    if (m_lastId < 0 || name != m_lastAsked) {
        m_lastId = idOf(absoluteName(name));
        m_lastAsked = name;
    }
    return m_lastId;
}

// Looks at the file the first time each build touches it. A changed stamp clears the read includes
// and their indices so that scanId reads the file again. An entry from Load whose stored stamp
// still equals the disk keeps read set and is not read.
TIncludeScanner::Scanned &TIncludeScanner::touch(int id, const TFileStamp *known)
{
    Scanned &s = m_entries[size_t(id)];
    if (s.build != m_build) {
        // Unchanged since an earlier build: its includes stand.
        const TFileStamp now = known ? *known : FileStampOf(s.name);
        if (now != s.stamp) {
            s.stamp = now;
            s.read = false;
            s.direct.clear();
            s.idsKnown = false;
        }
        s.build = m_build;
    }
    return s;
}

TIncludeScanner::Scanned &TIncludeScanner::entry(const QString &fileIn, const TFileStamp *known)
{
    return touch(idOfAsked(fileIn), known);
}

TFileStamp TIncludeScanner::Stamp(const QString &file, const TFileStamp *known) { return entry(file, known).stamp; }

// read is set before reading. A file that is missing, too large, unreadable or of another
// extension therefore counts as read, with no includes. m_changed tells Save there is something to
// write.
TIncludeScanner::Scanned &TIncludeScanner::scanId(int id)
{
    Scanned &scanned = touch(id);
    if (scanned.read)
        return scanned;
    scanned.read = true;
    scanned.idsKnown = false;
    m_changed = true;
    const QString &file = scanned.name;
    QByteArray text;
    if (scanned.stamp.isFile && mayInclude(file) && scanned.stamp.size <= kLargestScannedFile &&
        ReadFileBytes(file, text, kLargestScannedFile, scanned.stamp.size)) {
        const QString folder = ExtractFileDir(file);
        for (const QString &written : IncludedNames(text)) {
            const bool quoted = written.startsWith(u'"');
            // mid(1) drops the quoting marker. Names that resolve nowhere are left out, and so are
            // repeats.
            const QString found = resolve(written.mid(1), quoted, folder);
            if (!found.isEmpty() && !scanned.direct.contains(found))
                scanned.direct << found;
        }
    }
    return scanned;
}

const TIncludeScanner::Scanned &TIncludeScanner::scan(const QString &fileIn) { return scanId(idOf(absoluteName(fileIn))); }

const std::vector<int> &TIncludeScanner::directIds(int id)
{
    Scanned &s = m_entries[size_t(id)];
    if (!s.idsKnown) {
        s.directIds.clear();
        for (const QString &name : s.direct)
            s.directIds.push_back(idOf(absoluteName(name))); // entries are added at the end: `s` stays
        s.idsKnown = true;
    }
    return s.directIds;
}

// A fresh walk number replaces clearing every mark. self is marked first, so a loop back to it is
// not listed. For example, if A includes B and C and B includes C and A, the result for A is [B,
// C].
std::vector<int> TIncludeScanner::dependencyIds(int self)
{
    // Breadth first, each file once, the file itself left out.
    const int walk = ++m_listing;
    m_entries[size_t(self)].listed = walk;
    std::vector<int> all;
    scanId(self);
    std::deque<int> pending(directIds(self).begin(), directIds(self).end());
    while (!pending.empty()) {
        const int next = pending.front();
        pending.pop_front();
        Scanned &s = m_entries[size_t(next)];
        if (s.listed == walk)
            continue; // a header that includes itself, or one reached twice
        s.listed = walk;
        all.push_back(next);
        scanId(next);
        const std::vector<int> &more = directIds(next);
        pending.insert(pending.end(), more.begin(), more.end());
    }
    return all;
}

// Names come in breadth-first order, and the file itself is not among them.
QStringList TIncludeScanner::Dependencies(const QString &file)
{
    QStringList all;
    for (const int id : dependencyIds(idOf(absoluteName(file))))
        all << m_entries[size_t(id)].name;
    return all;
}

namespace {
// Include chains deeper than this are walked without recursion.
constexpr int kDeepestWalk = 200;
} // namespace

// Depth first with a per-build memo. For A including B and B including A: newest(B) meets A while
// A is still walking, takes A's own time and returns whole = false. B is therefore not memoized,
// and A's result is max(A, B).
TIncludeScanner::Newest TIncludeScanner::newest(int id, int depth)
{
    Scanned &s = scanId(id);
    if (s.newestBuild == m_build && s.newestWhole)
        return {s.newestNs, true};
    if (s.visit == m_visit) {
        // Reached again on this walk: through a loop of includes while it
        // is still being walked (the file that started it counts the rest),
        // or a file whose time was not whole for that reason.
        return {s.walking ? s.stamp.modifiedNs : s.newestNs, false};
    }
    // Long chains switch to the iterative breadth-first list, whose answer is complete and so is
    // memoized as whole.
    if (depth > kDeepestWalk) {
        qint64 ns = s.stamp.modifiedNs;
        for (const int dependency : dependencyIds(id))
            ns = std::max(ns, m_entries[size_t(dependency)].stamp.modifiedNs);
        s.visit = m_visit;
        s.newestBuild = m_build;
        s.newestNs = ns;
        s.newestWhole = true;
        return {ns, true};
    }
    s.visit = m_visit;
    s.walking = true;
    Newest result{s.stamp.modifiedNs, true};
    // Fills s.directIds before the loop reads it.
    directIds(id);
    for (size_t k = 0; k < s.directIds.size(); ++k) {
        const Newest n = newest(s.directIds[k], depth + 1);
        result.ns = std::max(result.ns, n.ns);
        result.whole = result.whole && n.whole;
    }
    s.walking = false;
    s.newestNs = result.ns;
    s.newestWhole = result.whole;
    // A partial result stays in newestNs for files met again later on this same walk, but it is
    // not trusted by later walks.
    if (result.whole)
        s.newestBuild = m_build;
    return result;
}

qint64 TIncludeScanner::NewestOf(const QString &file)
{
    const int id = idOfAsked(file);
    // A new walk number, so visit marks left by earlier walks do not count as this walk's.
    ++m_visit;
    const qint64 ns = newest(id, 0).ns;
    // The file that started the walk has everything it reaches: each file
    // below it was walked or known whole.
    Scanned &s = m_entries[size_t(id)];
    s.newestBuild = m_build;
    s.newestNs = ns;
    s.newestWhole = true;
    return ns;
}

// A missing output is always out of date. Times are compared strictly, so an equal time counts as
// up to date. Without `modified`, the memoized NewestOf answers. With it, every file must be
// asked, so the breadth-first list is walked until the first file that is newer or modified.
bool TIncludeScanner::OutOfDate(const QString &file, const QString &output,
                                const std::function<bool(const QString &)> &modified, const TFileStamp *outputStamp)
{
    const TFileStamp out = outputStamp ? *outputStamp : FileStampOf(output);
    if (!out.exists)
        return true;
    const qint64 built = out.modifiedNs;
    if (!modified)
        return NewestOf(file) > built;
    const int self = idOf(absoluteName(file));
    if (scanId(self).stamp.modifiedNs > built)
        return true;
    for (const int dependency : dependencyIds(self)) {
        const Scanned &s = scanId(dependency);
        if (s.stamp.modifiedNs > built)
            return true;
        if (modified(s.name))
            return true;
    }
    return false;
}

// The kept file: a first line naming the form, a line of the search
// folders, then one line a file: name, time, size, is-a-file, and the files
// it includes, separated by tabs. Names with a tab or a line break are not kept.
namespace {

// Load rejects any file whose first line differs from this one byte for byte.
const QByteArray kFormLine = "vorn-includes 1";
constexpr qint64 kLargestKeptFile = 64 * 1024 * 1024;

// A tab or line break inside a name would shift the fields of its line.
bool keepable(const QString &name) { return !name.contains(u'\t') && !name.contains(u'\n') && !name.contains(u'\r'); }

} // namespace

// m_loadedFrom is set before the file opens, so a file that failed is not tried again. Each entry
// line needs a name, a time, a size and a file flag. A line with fewer fields, bad numbers or a
// relative name is skipped, and so is a name already known, so that entries this scanner already
// holds win. Loaded entries keep build -1, so their first touch checks the disk.
void TIncludeScanner::Load(const QString &file)
{
    if (file == m_loadedFrom)
        return;
    m_loadedFrom = file;
    QFile f(file);
    if (!OpenRegularFile(f) || f.size() > kLargestKeptFile)
        return;
    const QByteArray text = f.readAll();
    // Read in place, line by line; the names many files include are made
    // once and shared.
    std::unordered_map<std::string_view, QString> names;
    // The views point into `text`, which outlives the map.
    auto nameOf = [&names](std::string_view bytes) -> const QString & {
        auto it = names.find(bytes);
        if (it == names.end())
            it = names.emplace(bytes, QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))).first;
        return it->second;
    };
    const std::string_view all(text.constData(), size_t(text.size()));
    size_t pos = 0;
    bool more = true;
    auto nextLine = [&]() -> std::string_view {
        const size_t end = all.find('\n', pos);
        const std::string_view line = all.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        more = end != std::string_view::npos;
        pos = more ? end + 1 : all.size();
        return line;
    };
    std::vector<std::string_view> fields;
    auto split = [&fields](std::string_view line) {
        fields.clear();
        for (;;) {
            const size_t tab = line.find('\t');
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                return;
            line.remove_prefix(tab + 1);
        }
    };
    auto number = [](std::string_view digits, qint64 &value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    // A file with a form line but no line after it is passed over.
    if (nextLine() != std::string_view(kFormLine.constData(), size_t(kFormLine.size())) || !more)
        return;
    {
        split(nextLine());
        QStringList read;
        for (const std::string_view field : fields)
            read << QString::fromUtf8(field.data(), qsizetype(field.size()));
        // The folders must match in the same order, because different search folders resolve
        // includes differently.
        if (read != (QStringList{QStringLiteral("folders")} << m_folders.Folders()))
            return;
    }
    while (more) {
        const std::string_view line = nextLine();
        if (line.empty())
            continue;
        split(line);
        if (fields.size() < 4 || fields[0].empty())
            continue;
        TFileStamp stamp;
        stamp.exists = true;
        if (!number(fields[1], stamp.modifiedNs) || !number(fields[2], stamp.size))
            continue;
        stamp.isFile = fields[3] == "1";
        const QString name = QString::fromUtf8(fields[0].data(), qsizetype(fields[0].size()));
        if (!IsAbsoluteName(name) || m_ids.count(name))
            continue;
        Scanned &scanned = m_entries[size_t(idOf(name))];
        scanned.stamp = stamp;
        scanned.read = true;
        for (size_t k = 4; k < fields.size(); ++k) {
            const QString &dependency = nameOf(fields[k]);
            if (IsAbsoluteName(dependency))
                scanned.direct << dependency;
        }
    }
    // The entries now match the file, so Save to the same name skips writing until a later scan
    // reads something.
    m_changed = false;
}

bool TIncludeScanner::Save(const QString &file)
{
    // Nothing read since the last load or save of this same file: there is nothing new to write.
    if (!m_changed && file == m_loadedFrom)
        return true;
    QByteArray text = kFormLine + '\n';
    text += QStringList(QStringList{QStringLiteral("folders")} << m_folders.Folders()).join(u'\t').toUtf8() + '\n';
    for (const Scanned &s : m_entries) {
        // An unread entry has no includes to keep, and a missing file gives no time to compare
        // with.
        if (!s.read || !s.stamp.exists || !keepable(s.name))
            continue;
        QStringList fields{s.name, QString::number(s.stamp.modifiedNs), QString::number(s.stamp.size),
                           s.stamp.isFile ? QStringLiteral("1") : QStringLiteral("0")};
        for (const QString &d : s.direct)
            if (keepable(d))
                fields << d;
        text += fields.join(u'\t').toUtf8() + '\n';
    }
    // The intermediate folder may not exist yet on a first build.
    QDir().mkpath(ExtractFileDir(file));
    if (!WriteFileAtomically(file, text))
        return false;
    m_loadedFrom = file;
    m_changed = false;
    return true;
}

} // namespace vorn
