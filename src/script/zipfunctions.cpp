// ZIP functions of build scripts over the program's one archive setting:
// archive name, options, password and the list of file names and masks.
// Passwords go only to the archive library: never to the message list, the
// log or the recorded batch.
#include "core/messagesink.h"
#include "core/paths.h"
#include "core/zip/ziplibrary.h"
#include "script/hostargs.h"
#include "script/hostlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <vector>

namespace vorn {

using namespace host;

namespace {

enum ZipOption { zoRecurse = 1, zoEncrypt = 2, zoFolderNames = 3, zoTestOnly = 4, zoOverwrite = 5 };

// Text of the last error libzip recorded on an open archive, decoded from the local 8-bit
// encoding.
QString zipError(const TZipLibrary &z, zip_t *archive) { return QString::fromLocal8Bit(z.zip_strerror(archive)); }

// Used when zip_open failed: there is no archive handle then, only the code zip_open wrote. The
// text is copied into the QString before zip_error_fini releases the error.
QString zipErrorOfCode(const TZipLibrary &z, int code)
{
    zip_error_t error;
    z.zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(z.zip_error_strerror(&error));
    z.zip_error_fini(&error);
    return text;
}

// libzip, or an error row when its module cannot be loaded.
const TZipLibrary *zipLibrary(THarbourVM &vm)
{
    // ZipLibrary fills error only when it returns null; that text becomes an error message, and
    // callers then return 0.
    QString error;
    const TZipLibrary *z = ZipLibrary(&error);
    if (!z)
        vm.AddMessage(mkError, error);
    return z;
}

// Only * and ? count; a name with neither is looked up as one file unless recursion is on.
bool hasWildcard(const QString &s) { return s.contains(u'*') || s.contains(u'?'); }

// An entry name with no root, drive, "." or ".." parts: what a name stored
// with its folders may hold.
QString cleanEntryName(const QString &name)
{
    // The parts are filtered, not resolved: "C:/x/../y" loses the drive and the empty root part,
    // and ".." is dropped, giving "x/y". A name made only of such parts, like "/" or ".", comes
    // back empty.
    QString n = FromStoredName(name);
    if (HasDriveLetter(n))
        n = n.mid(2);
    QStringList kept;
    for (const QString &part : n.split(u'/', Qt::SkipEmptyParts))
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            kept << part;
    return kept.join(u'/');
}

// Built by collectFiles, consumed by zipAdd: where to read the file and what name it gets in the
// archive.
struct TFileToAdd
{
    QString Path;  // on disk
    QString Entry; // in the archive
};

// The files a name or mask names: a file, a folder (all its files), or a
// wildcard in the name part; with recursion the subfolders are searched too.
void collectFiles(const THarbourVM &vm, const QString &mask, bool recurse, bool folderNames, QList<TFileToAdd> &out)
{
    const QString stored = FromStoredName(mask.trimmed());
    const QString resolved = vm.Host().Processes().ResolvePath(stored);
    QString baseStored, pattern;
    if (QFileInfo(resolved).isDir()) {
        baseStored = stored;
        pattern = QStringLiteral("*");
    } else {
        const qsizetype slash = stored.lastIndexOf(u'/');
        baseStored = slash < 0 ? QString() : stored.left(slash);
        pattern = stored.mid(slash + 1);
        if (slash == 0)
            baseStored = QStringLiteral("/");
    }
    // "*.*" is taken as every file, the same as "*".
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    // An empty base means the current folder as the path resolver sees it.
    const QString baseDisk = vm.Host().Processes().ResolvePath(baseStored.isEmpty() ? QStringLiteral(".") : baseStored);
    const QDir base(baseDisk);

    auto add = [&](const QString &path) {
        const QString relative = base.relativeFilePath(path);
        // With folder names the entry is the base text plus the path below it, then cleaned: base
        // "docs" and file "docs/sub/a.txt" give "docs/sub/a.txt". Without, only "a.txt" is stored,
        // so same-named files from different folders collide and zipAdd keeps the first. Empty
        // entries are dropped.
        QString entry = folderNames ? cleanEntryName(baseStored + u'/' + relative) : QFileInfo(path).fileName();
        if (!entry.isEmpty())
            out << TFileToAdd{path, entry};
    };
    // A plain name without recursion is one file: it is added only if it is a regular file, and a
    // missing name adds nothing and reports nothing.
    if (!hasWildcard(pattern) && !recurse) {
        const QString path = base.filePath(pattern);
        if (QFileInfo(path).isFile())
            add(path);
        return;
    }
    // The pattern matches file names only, in the base folder and with recursion in every
    // subfolder below it. Hidden files are included; folders themselves are never listed.
    QDirIterator it(baseDisk, QStringList{pattern}, QDir::Files | QDir::Hidden,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList found;
    while (it.hasNext())
        found << it.next();
    // Sorting makes the entry order, and which of two colliding entry names wins, independent of
    // the order the file system lists files.
    found.sort();
    for (const QString &path : found)
        add(path);
}

// Returns the number of entries added, or 0 when there is no name, libzip cannot be loaded, or the
// archive cannot be opened or written.
int zipAdd(THarbourVM &vm)
{
    TZipSettings &s = vm.Host().Zip();
    // The list belongs to this archive only, whatever happens below.
    const QStringList specs = s.Specs;
    // Cleared before the name check, so even an early return leaves the list empty for the next
    // archive.
    s.Specs.clear();
    if (s.Name.trimmed().isEmpty())
        return 0;
    // Absolute, so that SamePath below can recognise the archive itself among the collected files.
    const QString archivePath = QFileInfo(vm.Host().Processes().ResolvePath(s.Name)).absoluteFilePath();
    QList<TFileToAdd> files;
    for (const QString &mask : specs)
        collectFiles(vm, mask, s.Options[zoRecurse], s.Options[zoFolderNames], files);

    const TZipLibrary *library = zipLibrary(vm);
    if (!library)
        return 0;
    const TZipLibrary &z = *library;
    int error = 0;
    // ZIP_CREATE opens an existing archive to add to it, or creates a new one; entries already in
    // it stay unless an added name replaces them.
    zip_t *archive = z.zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE, &error);
    if (!archive) {
        vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Erro ao abrir o arquivo ZIP \"%1\": %2")
                                   .arg(s.Name, zipErrorOfCode(z, error)));
        return 0;
    }
    int count = 0;
    QStringList added;
    for (const TFileToAdd &f : files) {
        const QString absolute = QFileInfo(f.Path).absoluteFilePath();
        if (SamePath(absolute, archivePath) || added.contains(f.Entry))
            continue; // never the archive into itself, never one name twice
        // Start 0 and length -1 take the whole file. libzip reads the file's data only when the
        // archive is written at zip_close.
        zip_source_t *source = z.zip_source_file(archive, QFile::encodeName(absolute).constData(), 0, -1);
        if (!source) {
            vm.AddMessage(mkError, f.Path + QStringLiteral(": ") + zipError(z, archive));
            continue;
        }
        // ZIP_FL_OVERWRITE replaces an existing entry of the same name, and the name is stored as
        // UTF-8. When zip_file_add fails the source still belongs to the caller, hence the
        // zip_source_free below.
        const zip_int64_t index =
            z.zip_file_add(archive, f.Entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            z.zip_source_free(source);
            vm.AddMessage(mkError, f.Path + QStringLiteral(": ") + zipError(z, archive));
            continue;
        }
        // Encryption needs both the option and a non-empty password, and uses the traditional
        // PKWARE method. If it cannot be set, the entry just added is deleted rather than stored
        // without it.
        if (s.Options[zoEncrypt] && !s.Password.isEmpty() &&
            z.zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, s.Password.constData()) != 0) {
            vm.AddMessage(mkError, f.Path + QStringLiteral(": ") + zipError(z, archive));
            z.zip_delete(archive, zip_uint64_t(index));
            continue;
        }
        // added serves the duplicate-name check, so count always equals its size.
        added << f.Entry;
        ++count;
    }
    // All data is written at zip_close. When that fails the handle is still open and is discarded,
    // and nothing counts as added.
    if (z.zip_close(archive) != 0) {
        vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Erro ao gravar o arquivo ZIP \"%1\": %2")
                                   .arg(s.Name, zipError(z, archive)));
        z.zip_discard(archive);
        return 0;
    }
    return count;
}

// A name that would land outside the target folder: absolute, with a drive,
// or with a ".." part.
bool isUnsafeEntry(const QString &name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\') || HasDriveLetter(name))
        return true;
    for (const QString &part : FromStoredName(name).split(u'/'))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

// Whether a part of `relative` below `folder` (a folder on the way or the
// file itself) is a symbolic link: writing there would land wherever the
// link points.
bool passesThroughLink(const QString &folder, const QString &relative)
{
    // With folder "/out" and "a/b/c.txt", the checked paths are "/out/a", "/out/a/b" and
    // "/out/a/b/c.txt". The target folder itself is never checked. isSymLink looks at the link,
    // not at its target, so a dangling link still counts as a link.
    QString path = folder;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return true;
        if (!info.exists())
            return false; // nothing below it exists yet
    }
    return false;
}

// Returns the number of entries written (or, in test mode, read through to the end). It returns 0
// when there is no name, the archive is not a file, the folder cannot be made, libzip cannot be
// loaded or the archive cannot be opened.
int zipExtract(const QString &folderArg, THarbourVM &vm)
{
    TZipSettings &s = vm.Host().Zip();
    const QString archivePath = vm.Host().Processes().ResolvePath(s.Name);
    if (s.Name.trimmed().isEmpty() || !QFileInfo(archivePath).isFile())
        return 0;
    // Test mode reads every entry but creates no folder and writes no file.
    const bool test = s.Options[zoTestOnly];
    // Made absolute and cleaned so the IsBelowFolder check below compares paths of the same form.
    const QString folder = QDir::cleanPath(QFileInfo(vm.Host().Processes().ResolvePath(folderArg)).absoluteFilePath());
    if (!test && !QDir().mkpath(folder)) {
        vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Não foi possível criar a pasta \"%1\"").arg(folder));
        return 0;
    }
    const TZipLibrary *library = zipLibrary(vm);
    if (!library)
        return 0;
    const TZipLibrary &z = *library;
    int error = 0;
    zip_t *archive = z.zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Erro ao abrir o arquivo ZIP \"%1\": %2")
                                   .arg(s.Name, zipErrorOfCode(z, error)));
        return 0;
    }
    // The default password is tried on every entry opened later; with none, encrypted entries fail
    // at zip_fopen_index and are reported.
    if (!s.Password.isEmpty())
        z.zip_set_default_password(archive, s.Password.constData());
    int count = 0;
    const zip_int64_t entries = z.zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        // ZIP_FL_ENC_GUESS has libzip convert names it finds not to be UTF-8 into UTF-8, so
        // fromUtf8 suits every name.
        const char *raw = z.zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        if (isUnsafeEntry(name)) {
            vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Entrada ignorada, fora da pasta de destino: %1")
                                       .arg(name));
            continue;
        }
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        // Without folder names only the last part is kept: "docs/a.txt" lands as "a.txt" directly
        // in the folder, and a folder entry like "docs/" becomes empty and is skipped.
        const QString relative = s.Options[zoFolderNames] ? cleanEntryName(name) : QFileInfo(FromStoredName(name)).fileName();
        // Checked before any folder is made or file written, so nothing is created through a link.
        if (!test && !relative.isEmpty() && passesThroughLink(folder, relative)) {
            vm.AddMessage(mkError, QCoreApplication::translate(
                                       "vorn", "Entrada ignorada, passaria por um link simbólico na pasta de destino: %1")
                                       .arg(name));
            continue;
        }
        if (isFolder) {
            if (!test && s.Options[zoFolderNames] && !relative.isEmpty())
                QDir().mkpath(QDir(folder).filePath(relative));
            continue;
        }
        if (relative.isEmpty())
            continue;
        const QString target = QDir::cleanPath(QDir(folder).filePath(relative));
        if (!IsBelowFolder(target, folder))
            continue;
        // An existing file is kept unless overwriting is on. Such an entry is neither reported nor
        // counted.
        if (!test && QFileInfo::exists(target) && !s.Options[zoOverwrite])
            continue;
        zip_file_t *file = z.zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            vm.AddMessage(mkError, name + QStringLiteral(": ") + zipError(z, archive));
            continue;
        }
        // The entry goes to disk as it is read (an entry may be larger than
        // memory); the file appears only when the whole entry was read.
        QSaveFile out(target);
        if (!test) {
            // Creates the entry's folders when the archive has no separate folder entries for
            // them.
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!out.open(QIODevice::WriteOnly)) {
                z.zip_fclose(file);
                vm.AddMessage(mkError, target + QStringLiteral(": ") + out.errorString());
                continue;
            }
        }
        std::vector<char> buffer(1 << 16);
        zip_int64_t n = 0;
        bool written = true;
        // The loop ends at the entry's end (n is 0), on a read error (n is negative), or after a
        // short write (written is false).
        while (written && (n = z.zip_fread(file, buffer.data(), buffer.size())) > 0)
            written = test || out.write(buffer.data(), qint64(n)) == qint64(n);
        // After a failed write the loop stopped with n above 0, so readOk is true and the message
        // takes out's error. The read error text is taken before zip_fclose frees the file handle.
        const bool readOk = n == 0 || !written;
        const QString readError = readOk ? QString() : QString::fromLocal8Bit(z.zip_file_strerror(file));
        z.zip_fclose(file);
        if (!readOk || !written) {
            if (!test)
                out.cancelWriting();
            vm.AddMessage(mkError, readOk ? target + QStringLiteral(": ") + out.errorString() : name + QStringLiteral(": ") + readError);
            continue;
        }
        // Only after commit does the target hold the new data, and only then is the entry counted.
        if (!test && !out.commit()) {
            vm.AddMessage(mkError, target + QStringLiteral(": ") + out.errorString());
            continue;
        }
        ++count;
    }
    // Discarded rather than closed: the archive was opened read-only and nothing needs writing.
    z.zip_discard(archive);
    return count;
}

} // namespace

void RegisterZipFunctions(THostFunctionRegistry &r)
{
    // A new archive name starts from nothing: options, password and the file
    // list of the previous archive are gone.
    r.Register(QStringLiteral("zipname"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // With a text argument the whole setting is reset before the name is set; either way the
        // current name is returned, so zipname() with no argument only reads it.
        if (IsText(a, 0)) {
            vm.Host().Zip().Reset();
            vm.Host().Zip().Name = Text(a, 0);
        }
        res.SetText(ToBytes(vm.Host().Zip().Name));
    });
    // Both names share one handler, taking a text or an array of texts (read from element 1 on).
    // Blank masks are skipped. Masks are appended, so the list grows until zipAdd takes it or
    // zipname resets it.
    for (const char *name : {"zipfiles", "zipfile"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) {
            const THB_ITEM *v = a.Items(0);
            if (!v)
                return;
            auto addSpec = [&vm](const QByteArray &mask) {
                if (!IsBlank(mask))
                    vm.Host().Zip().Specs << DecodeOutsideText(mask);
            };
            if (v->IsArray()) {
                for (int32_t i = 1; i <= v->ItemLen(); ++i)
                    addSpec(TextOf(v->Element(i)));
            } else if (v->IsText()) {
                addSpec(v->StrValue());
            }
        });
    r.Register(QStringLiteral("zipAdd"), [](THB_ITEMLIST &, THB_ITEM &res, THarbourVM &vm) { res.SetInteger(zipAdd(vm)); });
    r.Register(QStringLiteral("zipextract"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // Without a folder argument nothing is extracted and the result is 0.
        res.SetInteger(Has(a, 0) ? zipExtract(Text(a, 0), vm) : 0);
    });
    r.Register(QStringLiteral("zipsetoption"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetLogical(false);
        // A non-numeric or out-of-range option number returns false and changes nothing. Otherwise
        // the previous value is returned, and the option is changed only when a second argument is
        // given.
        const int n = a.IsNumeric(0) ? a.Items(0)->AsInteger() : 0;
        if (n < zoRecurse || n > zoOverwrite)
            return;
        res.SetLogical(vm.Host().Zip().Options[n]);
        if (Has(a, 1))
            vm.Host().Zip().Options[n] = a.Items(1)->AsLogical();
    });
    r.Register(QStringLiteral("zipsetpassword"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) {
        // A non-text argument clears the password; zipAdd then stores files unencrypted even with
        // zoEncrypt on.
        vm.Host().Zip().Password = IsText(a, 0) ? a.Items(0)->StrValue() : QByteArray();
    });
}

} // namespace vorn
