/*
 * Reads help catalogs kept as ZIP archives whose index.php holds HTML-Help style contents: nested
 * "<ul>" lists of "<object>" blocks with "Name" and "Local" params. These become a list of topics
 * and a keyword list sorted by page name. TCHMZipFile opens the archive through the loaded ZIP
 * library and keeps its file names sorted without regard to case, each paired with its archive
 * index, so names are found by binary search and entries are read on demand. Open must succeed
 * before entries or topics can be read, and Close drops all of it. PackHelpCatalog builds such an
 * archive from a folder, optionally encrypting each entry with a password.
 */
#include "help/helpcatalog.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/zip/ziplibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace vorn {

namespace {

// Turns the three entities "&amp;", "&lt;" and "&gt;" back into characters, matching them in any
// letter case; every other entity stays as written.
QString unescape(QString value)
{
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    return value;
}

// Catalog pages may write names with backslashes ("img\\a.png"); turning them into slashes lets
// them match the names the archive stores.
QString normalizedName(const QString &name)
{
    return QString(name).replace(u'\\', u'/');
}

} // namespace

// After trimming and turning backslashes into slashes, refuses an empty name, one starting with
// "/", one with a drive letter ("C:x.php") and one with any ".." part ("docs/../x.php"); every
// other name passes.
bool IsSafeHelpLocal(const QString &local)
{
    const QString name = normalizedName(local.trimmed());
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() > 1 && name.at(1) == u':'))
        return false;
    for (const QString &part : name.split(u'/'))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// Reads the contents page chunk by chunk. Each "<ul>" opens a level named after the topic just
// before it, and each "</ul>" closes one. Each "<object>" ... "</object>" block becomes a topic
// once it has a title. `entryIndexOf` maps a page name to an archive entry; without it every topic
// gets -1.
THelpContents ReadHelpContents(const QString &text, const std::function<int(const QString &)> &entryIndexOf)
{
    THelpContents contents;
    // One path per open list, starting with an empty path for the top, so inside the first list
    // paths has two items and Depth is 0.
    QStringList paths{QString()};
    // The first topic of each title and the page names already listed: one
    // look-up each, however many topics the catalog has.
    QHash<QString, int> firstOfTitle;
    QSet<QString> listedKeys;
    // A title as a level's name: long ones are clipped, so a level's name
    // stays small whatever the nesting.
    constexpr qsizetype kLevelTitle = 128;
    THelpItem topic;
    qsizetype start = 0;
    // A chunk runs up to and including the next NUL, CR, LF or ">", so each tag lands in a chunk
    // of its own, e.g. "<param name=\"Local\" value=\"a.php\">".
    auto chunkEnd = [&](qsizetype from) {
        for (qsizetype i = from; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'>')
                return i + 1;
        }
        return text.size();
    };
    while (start < text.size()) {
        const qsizetype end = chunkEnd(start);
        QString chunk = text.mid(start, end - start);
        start = end;
        // Chunks of three characters or fewer, such as line breaks or "<b>", cannot hold any tag
        // read here.
        if (chunk.size() <= 3)
            continue;
        chunk.remove(u'\t');
        chunk = chunk.trimmed();
        // Thirteen characters is exactly the length of "<object type=" and of "<param name=\"", so
        // those two are compared whole while the list tags are matched by prefix.
        const QString key = chunk.left(13).toLower();
        if (key.startsWith(QLatin1String("<ul>"))) {
            if (paths.size() > kMaxHelpContentsLevels) {
                contents.error = QCoreApplication::translate("HelpCatalog", "o sumário tem mais de %1 níveis de listas").arg(kMaxHelpContentsLevels);
                return contents;
            }
            const QString last = paths.isEmpty() ? QString() : paths.last();
            const QString title = contents.topics.empty() ? QString() : contents.topics.back().Title.left(kLevelTitle);
            // Example: a topic "Intro" followed by "<ul>" gives ".Intro"; a topic "Basics" inside
            // that list followed by "<ul>" gives ".Intro.Basics".
            paths << last + u'.' + title;
        } else if (key.startsWith(QLatin1String("</ul>"))) {
            // Extra "</ul>" tags are passed over once nothing is left to close.
            if (!paths.isEmpty())
                paths.removeLast();
        } else if (key == QLatin1String("<object type=")) {
            // A new object starts its topic from scratch, so no title or key from the previous
            // object carries over.
            topic = THelpItem{};
        } else if (key == QLatin1String("<param name=\"")) {
            // Given `<param name="Local" value="a.php">`, the name runs from character 13 to the
            // next quote and the value lies between the next pair of quotes; a param missing
            // either is passed over.
            const qsizetype nameEnd = chunk.indexOf(u'"', 13);
            if (nameEnd < 0)
                continue;
            const QString name = chunk.mid(13, nameEnd - 13);
            const qsizetype open = chunk.indexOf(u'"', nameEnd + 1);
            const qsizetype close = open < 0 ? -1 : chunk.indexOf(u'"', open + 1);
            if (close < 0)
                continue;
            const QString value = unescape(chunk.mid(open + 1, close - open - 1));
            if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                topic.Title = value;
            else if (name.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                // A page outside the catalog is never reached.
                topic.Key = IsSafeHelpLocal(value) ? normalizedName(value.trimmed()) : QString();
        } else if (key.startsWith(QLatin1String("</object>"))) {
            // Objects without a title are dropped.
            if (topic.Title.trimmed().isEmpty())
                continue;
            topic.EntryIndex = topic.Key.trimmed().isEmpty() || !entryIndexOf ? -1 : entryIndexOf(topic.Key);
            const QString last = paths.isEmpty() ? QString() : paths.last();
            // Outside any list a topic is its own level, ".Title"; inside one it takes that
            // level's path.
            topic.Level = last.trimmed().isEmpty() ? u'.' + topic.Title : last;
            topic.Depth = std::max(0, int(paths.size()) - 2);
            contents.topics.push_back(topic);
            // The keyword points at the first topic with this title, not necessarily this one:
            // topics 2 and 7, both titled "Setup" with keys a.php and b.php, give keywords (a.php,
            // 2) and (b.php, 2).
            const int first = firstOfTitle.value(topic.Title, int(contents.topics.size()) - 1);
            firstOfTitle.insert(topic.Title, first);
            if (topic.Key.trimmed().isEmpty())
                continue;
            // Each page name is listed once, with the first topic that names it.
            if (!listedKeys.contains(topic.Key)) {
                listedKeys.insert(topic.Key);
                contents.keywords.emplace_back(topic.Key, first);
            }
        }
    }
    // A stable sort, so keywords equal without regard to case keep the order in which they were
    // met.
    std::stable_sort(contents.keywords.begin(), contents.keywords.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    return contents;
}

TCHMZipFile::TCHMZipFile(const QString &fileName, const QByteArray &password)
    : m_fileName(fileName), m_password(password)
{
}

TCHMZipFile::~TCHMZipFile()
{
    Close();
}

QByteArray TCHMZipFile::DefaultPassword()
{
    return QByteArrayLiteral("Vorn Studio 2026");
}

// Reopens under the new name when the old one was open; any error from that reopen is lost, and
// Active() tells whether it worked.
void TCHMZipFile::SetFileName(const QString &fileName)
{
    const bool wasOpen = Active();
    Close();
    m_fileName = fileName;
    if (wasOpen)
        Open();
}

QString TCHMZipFile::Title() const
{
    return FileNameWithoutExt(ExtractFileName(m_fileName));
}

// Any earlier archive is closed first, and every failure after the archive opens runs Close again,
// so the object is never left half open.
bool TCHMZipFile::Open(QString *error)
{
    Close();
    if (m_fileName.trimmed().isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "Arquivo de ajuda não especificado");
        return false;
    }
    const TZipLibrary *z = ZipLibrary(error);
    if (!z)
        return false;
    int code = 0;
    zip_t *zip = z->zip_open(QFile::encodeName(m_fileName).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        if (error) {
            zip_error_t e;
            z->zip_error_init_with_code(&e, code);
            *error = QStringLiteral("%1: %2").arg(m_fileName, QString::fromLocal8Bit(z->zip_error_strerror(&e)));
            z->zip_error_fini(&e);
        }
        return false;
    }
    // The password becomes the default for every entry read later, so a wrong one shows up only
    // when an entry is read.
    if (!m_password.isEmpty())
        z->zip_set_default_password(zip, m_password.constData());
    m_zip = zip;
    // The names, sorted without regard to case, each with its archive index.
    const zip_int64_t count = z->zip_get_num_entries(zip, 0);
    QStringList names;
    std::vector<qint64> indexes;
    // Folder entries (names ending in "/") and entries without a name get no place in the list.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = z->zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name || QByteArray(name).endsWith('/'))
            continue;
        names << QString::fromUtf8(name);
        indexes.push_back(i);
    }
    // The names are sorted through a list of positions so that m_entryZipIndex stays paired with
    // m_entries; EntryIndexOf's binary search relies on this order.
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return names.at(a).compare(names.at(b), Qt::CaseInsensitive) < 0; });
    m_entries.clear();
    m_entryZipIndex.clear();
    for (int i : order) {
        m_entries << names.at(i);
        m_entryZipIndex.push_back(indexes[size_t(i)]);
    }
    // A catalog without index.php is refused, since the contents come only from it.
    const int contents = EntryIndexOf(QStringLiteral("index.php"));
    if (contents < 0) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: o catálogo não tem índice (index.php)").arg(m_fileName);
        Close();
        return false;
    }
    const std::optional<QByteArray> text = ReadEntry(contents, error);
    if (!text) {
        Close();
        return false;
    }
    // Contents keys are mapped to sorted entry positions while the topic list is filled, so each
    // topic carries its index ready for reading.
    m_contents = ReadHelpContents(DecodeTextBytes(*text).text, [this](const QString &key) { return EntryIndexOf(key); });
    if (!m_contents.error.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_fileName, m_contents.error);
        Close();
        return false;
    }
    return true;
}

void TCHMZipFile::Close()
{
    if (m_zip)
        ZipLibrary()->zip_discard(m_zip); // loaded: it opened the archive
    m_zip = nullptr;
    m_entries.clear();
    m_entryZipIndex.clear();
    m_contents = THelpContents{};
}

// Example: with entries "Img/A.png" and "index.php", "img\\a.png" finds position 0. Names that
// differ only in case keep their archive order, so the first one in the archive wins.
int TCHMZipFile::EntryIndexOf(const QString &name) const
{
    // The entries are sorted without regard to case: the first that matches.
    const QString wanted = normalizedName(name);
    const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), wanted, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (at == m_entries.cend() || at->compare(wanted, Qt::CaseInsensitive) != 0)
        return -1;
    return int(at - m_entries.cbegin());
}

// Returns nullopt without setting an error when nothing is open or for an unknown index, such as
// -1 from a failed look-up.
std::optional<QByteArray> TCHMZipFile::ReadEntry(int index, QString *error) const
{
    if (!m_zip || index < 0 || index >= m_entries.size())
        return std::nullopt;
    const TZipLibrary *z = ZipLibrary(); // loaded: it opened the archive
    const zip_uint64_t at = zip_uint64_t(m_entryZipIndex[size_t(index)]);
    zip_stat_t stat;
    z->zip_stat_init(&stat);
    // The size is checked against MaxEntryBytes before any memory is taken for the entry.
    if (z->zip_stat_index(m_zip, at, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(MaxEntryBytes)) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: entrada grande demais ou ilegível").arg(m_entries.at(index));
        return std::nullopt;
    }
    zip_file_t *file = z->zip_fopen_index(m_zip, at, 0);
    if (!file) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_entries.at(index), QString::fromLocal8Bit(z->zip_strerror(m_zip)));
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t read = z->zip_fread(file, bytes.data(), stat.size);
    z->zip_fclose(file);
    // A short read counts as a failure; with an encrypted entry, this is where a wrong password
    // shows.
    if (read < 0 || zip_uint64_t(read) != stat.size) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: não foi possível ler (senha?)").arg(m_entries.at(index));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> TCHMZipFile::ReadEntry(const QString &name, QString *error) const
{
    // Names with a drive letter, a leading "/" or a ".." part are refused before any look-up; an
    // unknown name reaches ReadEntry as -1 and gives nullopt.
    if (!IsSafeHelpLocal(name))
        return std::nullopt;
    return ReadEntry(EntryIndexOf(name), error);
}

std::optional<QString> TCHMZipFile::TopicText(int topic) const
{
    if (topic < 0 || topic >= int(Topics().size()))
        return std::nullopt;
    // A topic whose page is not in the archive has EntryIndex -1 and so gives nullopt.
    const std::optional<QByteArray> bytes = ReadEntry(Topics()[size_t(topic)].EntryIndex);
    if (!bytes)
        return std::nullopt;
    return DecodeTextBytes(*bytes).text;
}

int TCHMZipFile::TopicByTitle(const QString &title) const
{
    // Headings with neither a page nor a key are skipped; the first match in contents order wins.
    for (int i = 0; i < int(Topics().size()); ++i) {
        const THelpItem &t = Topics()[size_t(i)];
        if ((t.EntryIndex >= 0 || !t.Key.isEmpty()) && t.Title.compare(title, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Writes every file under `folder` to "<catalog>.tmp" and only afterwards moves it onto `catalog`;
// on any failure the temporary file is removed and `catalog` itself is left alone.
bool PackHelpCatalog(const QString &folder, const QString &catalog, const QByteArray &password, QString *error)
{
    const QDir base(folder);
    if (FindFileIgnoringCase(folder, QStringLiteral("index.php")).isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: não há index.php").arg(folder);
        return false;
    }
    const TZipLibrary *z = ZipLibrary(error);
    if (!z)
        return false;
    const QString temporary = catalog + QStringLiteral(".tmp");
    QFile::remove(temporary);
    int code = 0;
    zip_t *zip = z->zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: não foi possível criar").arg(catalog);
        return false;
    }
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Files are added in sorted path order, each named in the archive by its path relative to the
    // folder, in UTF-8.
    files.sort();
    bool ok = true;
    for (const QString &file : files) {
        const QByteArray name = base.relativeFilePath(file).toUtf8();
        zip_source_t *source = z->zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        // Once added, the source belongs to the archive; only a source that could not be added is
        // freed here.
        const zip_int64_t index = source ? z->zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source)
                z->zip_source_free(source);
            ok = false;
            break;
        }
        // Each entry is encrypted on its own with traditional PKWARE encryption; any entry that
        // fails stops the pack.
        if (!password.isEmpty() && z->zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData()) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(catalog, QString::fromLocal8Bit(z->zip_strerror(zip)));
        z->zip_discard(zip);
        QFile::remove(temporary);
        return false;
    }
    // Nothing reaches the disk until zip_close; after a failed close the handle still has to be
    // discarded.
    if (z->zip_close(zip) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(catalog, QString::fromLocal8Bit(z->zip_strerror(zip)));
        z->zip_discard(zip);
        QFile::remove(temporary);
        return false;
    }
    // The finished catalog takes the old one's place at once.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(catalog).constData()) != 0) {
        if (error)
            *error = QCoreApplication::translate("HelpCatalog", "%1: não foi possível gravar").arg(catalog);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace vorn
