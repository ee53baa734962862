/*
 * Keeps unsaved text in one folder per running instance under a recovery root: one UTF-8 file per
 * document plus a JSON index, with the folder held through a QLockFile for as long as its
 * TRecoveryFolder lives. Create makes and locks a fresh folder named from the pid and a random
 * number. TakeOrphans walks the existing folders oldest first, takes each one whose lock no
 * running process holds, reads its index, and removes the folders that have nothing left to offer.
 * Write stores the text before it rewrites the whole index, and Remove rewrites the index before
 * it deletes the text. So a crash at any point leaves at worst a text the index does not name,
 * which loadIndex then offers as a new document. RemoveAll and Release end the folder's hold on
 * its lock.
 */
#include "workspace/recoverystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace vorn {

namespace {

const QString kIndexName = QStringLiteral("index.json");
const QString kLockName = QStringLiteral("instance.lock");
const QString kTextSuffix = QStringLiteral(".txt");
// ParseIndex rejects any index whose "version" is not exactly this value, and IndexText writes it
// into every index.
constexpr int kIndexVersion = 1;

// Names stored in the index. Any value other than the two listed falls through to "utf-8", so
// encodingFromName can map back only these three names.
const char *encodingName(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Windows1252: return "windows-1252";
    case TextEncoding::Ibm850: return "ibm850";
    default: return "utf-8";
    }
}

// Tries each of the three encodings in turn. An unknown or empty name leaves `e` untouched and
// returns false, and ParseIndex then treats the index as damaged.
bool encodingFromName(const QString &name, TextEncoding &e)
{
    for (TextEncoding candidate : {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Ibm850})
        if (name == QLatin1String(encodingName(candidate))) {
            e = candidate;
            return true;
        }
    return false;
}

// Same scheme as encodingName: any value not listed is written as "crlf".
const char *lineEndName(LineEnd l)
{
    switch (l) {
    case LineEnd::Lf: return "lf";
    case LineEnd::Cr: return "cr";
    default: return "crlf";
    }
}

// The reverse of lineEndName. A missing "lineEnd" reads as an empty string, matches none of the
// names and fails.
bool lineEndFromName(const QString &name, LineEnd &l)
{
    for (LineEnd candidate : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr})
        if (name == QLatin1String(lineEndName(candidate))) {
            l = candidate;
            return true;
        }
    return false;
}

// QSaveFile writes to a temporary file and replaces `path` only on commit. A failed open, a short
// write or a failed commit therefore leaves the earlier file whole, and the error names the path
// with Qt's reason.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// A process that ended but was not waited for yet (a zombie) still answers
// kill(pid, 0): for a lock it is gone all the same.
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    // kill() with 0 or a negative pid addresses a process group rather than one process, so such
    // pids count as not running.
    if (pid <= 0)
        return false;
    // Signal 0 only checks that the process exists. EPERM means it exists under another user, so
    // only the other failures (such as ESRCH) count as gone.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // Reads the process state from /proc. Where the file cannot be opened (no /proc), the process
    // counts as running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // "pid (name) S ...": the state follows the last ")".
        const QByteArray line = stat.read(4096);
        // The last ")" is used because the name inside the parentheses may itself hold ")". For
        // "12 (a) b) Z 1" the state two characters after it is 'Z', so the process counts as
        // ended.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return false;
    }
    return true;
#else
    // Without a process check every pid counts as running. lockOwnerRuns is then false only for a
    // missing or unreadable lock, and lockFolder never removes a lock that Qt would not take.
    Q_UNUSED(pid);
    return true;
#endif
}

// The instance that made a lock file still runs (on this machine): its folder
// is not ours to take. A lock whose process is gone is what a crash leaves.
bool lockOwnerRuns(const QString &lockPath)
{
    // A missing lock file has no owner.
    if (!QFileInfo::exists(lockPath))
        return false;
    // Used only to read the pid, host and application written in the lock file; getLockInfo does
    // not take the lock.
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (!probe.getLockInfo(&pid, &host, &app))
        return false; // unreadable: nobody's
    // An empty host name is treated as this machine, so its pid is checked here.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true; // another machine's (a shared home): left alone
    return processRuns(pid);
}

std::unique_ptr<QLockFile> lockFolder(const QString &folder)
{
    const QString lockPath = QDir(folder).filePath(kLockName);
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A running instance never gives its folder up however old its lock is.
    lock->setStaleLockTime(0);
    // Returns at once instead of waiting. It succeeds for a free folder and for a lock whose
    // process Qt itself sees as gone.
    if (lock->tryLock(0))
        return lock;
    // The lock of a process that ended but was not waited for yet: Qt takes it
    // for a running one. Removed under a second lock, so two instances that
    // start together never both remove it, and looked at again there.
    QLockFile removal(lockPath + QStringLiteral(".rmlock"));
    // The existence check comes first because another instance may already have removed the lock.
    // Only one contender can hold the ".rmlock"; it is released when `removal` is destroyed on
    // return.
    if (!QFileInfo::exists(lockPath) || lockOwnerRuns(lockPath) || !removal.tryLock(0))
        return nullptr;
    // Checked again under the ".rmlock": between the first check and taking it, another instance
    // may have removed the old lock and locked the folder itself.
    if (lockOwnerRuns(lockPath))
        return nullptr;
    QFile::remove(lockPath);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

// Private, so folders come only from Create and TakeOrphans, each time with a lock already held.
TRecoveryFolder::TRecoveryFolder(QString path, std::unique_ptr<QLockFile> lock)
    : m_path(std::move(path)), m_lock(std::move(lock))
{
}

// Destroying m_lock releases the lock but leaves the files, just as Release does.
TRecoveryFolder::~TRecoveryFolder() = default;

QString TRecoveryFolder::RootIn(const QString &cacheFolder)
{
    // An empty cache folder gives an empty root, which Create refuses and TakeOrphans treats as
    // having no folders.
    return cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(QStringLiteral("recovery"));
}

bool TRecoveryFolder::IsPlainId(const QString &id)
{
    // One to forty ASCII letters, digits or "-", with no ".", "/" or "\\". So "<id>.txt" always
    // names a file directly inside the folder: "doc-7" passes, while "../x" and "" fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]{1,40}$"));
    return plain.match(id).hasMatch();
}

std::unique_ptr<TRecoveryFolder> TRecoveryFolder::Create(const QString &root, QString *error)
{
    // mkpath also succeeds when the root already exists.
    if (root.isEmpty() || !QDir().mkpath(root)) {
        if (error)
            *error = QCoreApplication::translate("RecoveryStore", "Não foi possível criar a pasta de recuperação: ") + root;
        return nullptr;
    }
    // Up to eight names are tried. A name is the pid, a "-" and the random number as eight hex
    // digits: pid 4321 with 0xa3f gives "4321-00000a3f".
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QStringLiteral("%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = QDir(root).filePath(name);
        // mkdir also fails when another process created the same folder after the exists check,
        // and that attempt is skipped.
        if (QFileInfo::exists(path) || !QDir().mkdir(path))
            continue;
        // The user's text: for the user's eyes only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (auto lock = lockFolder(path))
            return std::unique_ptr<TRecoveryFolder>(new TRecoveryFolder(path, std::move(lock)));
    }
    if (error)
        *error = QCoreApplication::translate("RecoveryStore", "Não foi possível reservar uma pasta de recuperação em ") + root;
    return nullptr;
}

std::vector<std::unique_ptr<TRecoveryFolder>> TRecoveryFolder::TakeOrphans(const QString &root, const QString &except)
{
    std::vector<std::unique_ptr<TRecoveryFolder>> found;
    if (root.isEmpty())
        return found;
    const QDir dir(root);
    // NoSymLinks keeps a link to a folder elsewhere from ever being taken. QDir::Time with
    // Reversed lists the oldest folders first.
    QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : folders) {
        const QString path = info.absoluteFilePath();
        // Compared by absolute path, so a relative `except` still matches its folder.
        if (!except.isEmpty() && QFileInfo(except).absoluteFilePath() == path)
            continue;
        // A folder held by a running instance, or by another machine, is passed over before any
        // lock is tried.
        if (lockOwnerRuns(QDir(path).filePath(kLockName)))
            continue;
        auto lock = lockFolder(path);
        if (!lock)
            continue;
        std::unique_ptr<TRecoveryFolder> folder(new TRecoveryFolder(path, std::move(lock)));
        QString error;
        folder->loadIndex(&error);
        // A folder counts as empty only when its index read without error and no text is left. A
        // damaged index keeps the folder even with nothing listed, so its error can still be
        // shown.
        if (folder->m_entries.empty() && error.isEmpty()) {
            folder->RemoveAll(); // an instance that ended with nothing unsaved
            continue;
        }
        found.push_back(std::move(folder));
    }
    return found;
}

// Enums are written by name and times in UTC with milliseconds, inside an object that also carries
// kIndexVersion.
QByteArray TRecoveryFolder::IndexText(const std::vector<TRecoveryEntry> &entries)
{
    QJsonArray documents;
    for (const TRecoveryEntry &e : entries) {
        QJsonObject o;
        o[QStringLiteral("id")] = e.id;
        o[QStringLiteral("file")] = e.fileName;
        o[QStringLiteral("untitled")] = e.untitled;
        o[QStringLiteral("encoding")] = QLatin1String(encodingName(e.encoding));
        o[QStringLiteral("bom")] = e.utf8Bom;
        o[QStringLiteral("lineEnd")] = QLatin1String(lineEndName(e.lineEnd));
        o[QStringLiteral("oem")] = e.oem;
        o[QStringLiteral("time")] = e.time.toUTC().toString(Qt::ISODateWithMs);
        documents.append(o);
    }
    QJsonObject index;
    index[QStringLiteral("version")] = kIndexVersion;
    index[QStringLiteral("documents")] = documents;
    return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

bool TRecoveryFolder::ParseIndex(const QByteArray &text, std::vector<TRecoveryEntry> &entries, QString *error)
{
    // The list is cleared on entry and again by `fail`, so a false return never leaves a partial
    // list.
    entries.clear();
    auto fail = [&](const QString &why) {
        entries.clear();
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(QCoreApplication::translate("RecoveryStore", "texto ilegível na posição %1 (%2)").arg(parse.offset).arg(parse.errorString()));
    // Documents must be a JSON array inside a top-level object; anything else is damage.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("documents")).isArray())
        return fail(QCoreApplication::translate("RecoveryStore", "a lista de documentos falta"));
    // toInt(-1) turns a missing or non-integer version into -1, which never matches.
    if (doc.object().value(QStringLiteral("version")).toInt(-1) != kIndexVersion)
        return fail(QCoreApplication::translate("RecoveryStore", "versão desconhecida"));
    const QJsonArray documents = doc.object().value(QStringLiteral("documents")).toArray();
    for (qsizetype i = 0; i < documents.size(); ++i) {
        // A non-object element reads as an empty object, whose empty id then fails IsPlainId.
        const QJsonObject o = documents.at(i).toObject();
        TRecoveryEntry e;
        e.id = o.value(QStringLiteral("id")).toString();
        if (!IsPlainId(e.id))
            return fail(QCoreApplication::translate("RecoveryStore", "o documento %1 tem um nome inválido").arg(i + 1));
        // Each id may appear once, since it names the document's text file.
        if (std::any_of(entries.begin(), entries.end(), [&](const TRecoveryEntry &x) { return x.id == e.id; }))
            return fail(QCoreApplication::translate("RecoveryStore", "o documento %1 aparece duas vezes").arg(e.id));
        e.fileName = o.value(QStringLiteral("file")).toString();
        // A missing or negative number reads as 0.
        e.untitled = std::max(0, o.value(QStringLiteral("untitled")).toInt());
        if (!encodingFromName(o.value(QStringLiteral("encoding")).toString(), e.encoding) ||
            !lineEndFromName(o.value(QStringLiteral("lineEnd")).toString(), e.lineEnd))
            return fail(QCoreApplication::translate("RecoveryStore", "o documento %1 tem uma codificação ou um fim de linha desconhecido").arg(e.id));
        e.utf8Bom = o.value(QStringLiteral("bom")).toBool();
        e.oem = o.value(QStringLiteral("oem")).toBool();
        // A missing or unreadable time gives an invalid QDateTime and is not counted as damage.
        e.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        entries.push_back(e);
    }
    return true;
}

bool TRecoveryFolder::loadIndex(QString *errorOut)
{
    m_entries.clear();
    QString why;
    // Always points at `why`, so the reason can be wrapped with the index path once the texts have
    // been gathered.
    QString *error = &why;
    const QDir dir(m_path);
    QFile index(dir.filePath(kIndexName));
    bool damaged = false;
    // A missing index is not damage: a folder holding only texts offers them as new documents
    // without an error.
    if (index.exists()) {
        // An index is a few lines per document: anything far larger is not one.
        if (index.size() > 16 * 1024 * 1024 || !index.open(QIODevice::ReadOnly)) {
            damaged = true;
            if (error)
                *error = QCoreApplication::translate("RecoveryStore", "não pode ser lido");
        } else if (!ParseIndex(index.readAll(), m_entries, error)) {
            damaged = true;
        }
    }
    // Texts the index does not name (it is damaged, or the program ended
    // between a text and its index) are offered as new documents.
    const QFileInfoList texts = dir.entryInfoList({QStringLiteral("*") + kTextSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    std::vector<TRecoveryEntry> named;
    // Index entries whose text file is gone are dropped.
    for (const TRecoveryEntry &e : m_entries)
        if (QFileInfo::exists(dir.filePath(e.id + kTextSuffix)))
            named.push_back(e);
    m_entries = std::move(named);
    for (const QFileInfo &text : texts) {
        // completeBaseName strips only the last suffix. "a.b.txt" gives "a.b", which fails
        // IsPlainId and is skipped.
        const QString id = text.completeBaseName();
        if (!IsPlainId(id))
            continue;
        if (std::any_of(m_entries.begin(), m_entries.end(), [&](const TRecoveryEntry &x) { return x.id == id; }))
            continue;
        TRecoveryEntry e;
        e.id = id;
        // Such entries keep their defaults: no file name (a new document), UTF-8 without a
        // byte-order mark, CRLF, and the file's modification time.
        e.time = text.lastModified();
        m_entries.push_back(e);
    }
    // Filled for every entry, so ReadText can be called on anything Entries returns.
    for (TRecoveryEntry &e : m_entries)
        e.textFile = dir.filePath(e.id + kTextSuffix);
    if (damaged)
        why = QCoreApplication::translate("RecoveryStore", "O índice de recuperação %1 está danificado: %2. Os textos guardados são oferecidos como documentos novos.")
                     .arg(QDir::toNativeSeparators(dir.filePath(kIndexName)), why);
    m_loadError = damaged ? why : QString();
    if (errorOut)
        *errorOut = m_loadError;
    // False only for a damaged index; the reason also stays in m_loadError for Entries.
    return !damaged;
}

std::vector<TRecoveryEntry> TRecoveryFolder::Entries(QString *error) const
{
    if (error)
        *error = m_loadError;
    return m_entries;
}

bool TRecoveryFolder::ReadText(const TRecoveryEntry &entry, QString &text, QString *error)
{
    QFile file(entry.textFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QDir::toNativeSeparators(entry.textFile) + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Write stores texts as UTF-8, so they are read back the same way.
    text = QString::fromUtf8(file.readAll());
    return true;
}

bool TRecoveryFolder::writeIndex(QString *error)
{
    // The whole index is rewritten from m_entries each time, through writeWhole.
    return writeWhole(QDir(m_path).filePath(kIndexName), IndexText(m_entries), error);
}

bool TRecoveryFolder::Write(const TRecoveryEntry &entry, const QString &text, QString *error)
{
    // Checked before anything touches the disk, so an entry can never name a file outside the
    // folder.
    if (!IsPlainId(entry.id)) {
        if (error)
            *error = QCoreApplication::translate("RecoveryStore", "Nome de documento inválido: ") + entry.id;
        return false;
    }
    // The text goes first. When it fails, neither m_entries nor the index changes.
    if (!writeWhole(QDir(m_path).filePath(entry.id + kTextSuffix), text.toUtf8(), error))
        return false;
    TRecoveryEntry kept = entry;
    kept.textFile = QDir(m_path).filePath(entry.id + kTextSuffix);
    // An existing entry with the same id is replaced, so each id stays once in the index.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const TRecoveryEntry &x) { return x.id == entry.id; });
    if (it != m_entries.end())
        *it = kept;
    else
        m_entries.push_back(kept);
    return writeIndex(error);
}

bool TRecoveryFolder::Remove(const QString &id, QString *error)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const TRecoveryEntry &x) { return x.id == id; });
    // An unknown id counts as removed and nothing is written.
    if (it == m_entries.end())
        return true;
    m_entries.erase(it);
    // The index first: a crash between the two leaves a text the index does
    // not name, which is offered again rather than lost.
    if (!writeIndex(error))
        return false;
    // The id is checked again before it becomes part of a path.
    if (IsPlainId(id))
        QFile::remove(QDir(m_path).filePath(id + kTextSuffix));
    return true;
}

void TRecoveryFolder::RemoveAll()
{
    // m_path is cleared at the end, so a second call does nothing.
    if (m_path.isEmpty())
        return;
    // The files first, the lock last: no other instance takes a half-removed folder.
    const QDir dir(m_path);
    // Hidden files are included; the lock file stays until the files are gone.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName() != kLockName)
            QFile::remove(f.absoluteFilePath());
    m_entries.clear();
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    // rmdir removes only an empty folder, so a folder that still holds anything (a subfolder, for
    // one) stays where it is.
    QDir().rmdir(m_path);
    m_path.clear();
}

void TRecoveryFolder::Release()
{
    // Unlocking removes the lock file, so TakeOrphans in a later start finds the folder free and
    // offers its texts.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

} // namespace vorn
