// File, folder, path and INI functions, memoread/memowrit and the command
// functions of build scripts. Relative names are taken below the working
// folder of the build's commands (see commandexecution.h).
#include "core/messagesink.h"
#include "core/network/download.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/quoting.h"
#include "core/searchpath.h"
#include "script/scripthost.h"
#include "script/hostargs.h"
#include "script/hostlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace vorn {

using namespace host;

namespace {

// 30000 ms, that is 30 seconds, is the time DownloadUrl gets for memoread's http and https reads.
constexpr int kDownloadTimeoutMs = 30000;

// The argument is decoded by Text and resolved through the host's Processes, so a relative name
// lands below the commands' working folder.
QString scriptPath(const THarbourVM &vm, const THB_ITEMLIST &a, int i) { return vm.Host().Processes().ResolvePath(Text(a, i)); }

// Both separator kinds count on every platform, since script paths may use either.
bool endsWithSeparator(const QString &s) { return s.endsWith(u'/') || s.endsWith(u'\\'); }

// The folders FileExists and FindFile search: the given ";" list, else PATH.
QStringList searchFolders(const THB_ITEMLIST &a, int i)
{
    // "a;b" gives ["a","b"]. Empty parts are kept, and findInFolders adds no separator to an empty
    // folder, so an empty part tries the bare name.
    if (IsText(a, i))
        return Text(a, i).split(u';');
    return TFolderList::FromEnvironment().Folders();
}

// Returns the first candidate that resolves to a file, as built and not resolved. Folder "bin"
// with name "x.exe" gives "bin/x.exe". With no match the result is the empty string.
QString findInFolders(const THarbourVM &vm, const QString &name, const QStringList &folders)
{
    for (const QString &folder : folders) {
        QString candidate = folder;
        if (!candidate.isEmpty() && !endsWithSeparator(candidate))
            candidate += u'/';
        candidate += name;
        if (QFileInfo(vm.Host().Processes().ResolvePath(candidate)).isFile())
            return candidate;
    }
    return {};
}

// Last folder separator (either kind) or drive colon of a script path.
qsizetype lastDelimiter(const QByteArray &path)
{
    // Scans from the end. "C:\d\a.txt" gives 4 and "C:a.txt" gives 1. With no delimiter it gives
    // -1, so the callers' +1 becomes 0.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            return i;
    return -1;
}

// Cuts at the last dot: "a.b.c" gives "a.b", and a name without a dot comes back unchanged.
QByteArray nameWithoutExt(const QByteArray &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

// Copies all or nothing: the target is replaced only once the whole source is written.
bool copyFile(const QString &source, const QString &target, QString &error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file that commit puts in place, so a failed copy leaves any
    // existing target untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = target + QStringLiteral(": ") + out.errorString();
        return false;
    }
    QByteArray chunk;
    // Reads in 1 MiB chunks; a short write cancels the save.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    // The loop also ends on an empty read after a read error, so the source's error state is
    // checked before committing.
    if (in.error() != QFileDevice::NoError) {
        error = in.errorString();
        out.cancelWriting();
        return false;
    }
    // Checked before commit, because afterwards the target always exists. Only a newly created
    // target gets the source's permissions.
    const bool existed = QFileInfo::exists(target);
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    if (!existed)
        QFile::setPermissions(target, in.permissions());
    return true;
}

// A failed download gives the empty text; only a network module that
// cannot be loaded is worth a message.
QByteArray download(const QString &url, THarbourVM &vm)
{
    QString error;
    const QByteArray data = DownloadUrl(url, kDownloadTimeoutMs, &error);
    // The data is returned even when an error was reported, which is often empty.
    if (!error.isEmpty())
        vm.AddMessage(mkError, error);
    return data;
}

void fileFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("file"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // A non-text argument gives false without touching the disk, and isFile rejects folders.
        res.SetLogical(IsText(a, 0) && QFileInfo(scriptPath(vm, a, 0)).isFile());
    });
    r.Register(QStringLiteral("FileExists"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetLogical(IsText(a, 0) && !findInFolders(vm, Text(a, 0), searchFolders(a, 1)).isEmpty());
    });
    r.Register(QStringLiteral("FindFile"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetText(IsText(a, 0) ? ToBytes(findInFolders(vm, Text(a, 0), searchFolders(a, 1))) : QByteArray());
    });
    r.Register(QStringLiteral("directoryexists"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetLogical(IsText(a, 0) && QFileInfo(scriptPath(vm, a, 0)).isDir());
    });
    // True only when the folder is there afterwards.
    r.Register(QStringLiteral("ForceDirectories"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // The blank test runs on the raw bytes before resolving, so a blank name never reaches
        // mkpath as the working folder.
        if (!IsText(a, 0) || IsBlank(a.Items(0)->StrValue())) {
            res.SetLogical(false);
            return;
        }
        const QString folder = scriptPath(vm, a, 0);
        // mkpath also succeeds for a folder that already exists; isDir confirms the result.
        res.SetLogical(QDir().mkpath(folder) && QFileInfo(folder).isDir());
    });
    // Sets no result, and ChangeFolder receives the unresolved text.
    r.Register(QStringLiteral("chdir"), [](THB_ITEMLIST &a, THB_ITEM &, THarbourVM &vm) { vm.Host().Processes().ChangeFolder(Text(a, 0)); });
    // The name is taken by creating the file in the same step (no other
    // process can take it between the test and the use).
    r.Register(QStringLiteral("frandom"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        static const char alphabet[] = "A1BC2DEF3GHI4JKL5MNO6PQ7RST8UV9XZW0Y";
        // A missing or blank folder falls back to the system temp folder.
        QString folder = IsText(a, 0) && !IsBlank(a.Items(0)->StrValue()) ? Text(a, 0) : QDir::tempPath();
        if (!endsWithSeparator(folder))
            folder += u'/';
        QString ext = IsText(a, 1) ? Text(a, 1) : QString();
        // Dots are removed, so "txt" and ".txt" both give ".txt".
        ext.remove(u'.');
        // Up to 1000 names of eight bounded(36) picks from alphabet. NewOnly fails on an existing
        // file, which only means trying another name. The text returned is the unresolved path,
        // and the created file stays on disk empty.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            QString name;
            for (int i = 0; i < 8; ++i)
                name += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
            const QString path = folder + name + (ext.isEmpty() ? QString() : u'.' + ext);
            QFile f(vm.Host().Processes().ResolvePath(path));
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                res.SetText(ToBytes(path));
                return;
            }
            if (f.exists())
                continue;
            break; // the folder cannot take files
        }
        res.SetText(QByteArray());
    });
    r.Register(QStringLiteral("ferase"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        // 2 is the failure result and 0 the success result. The commands are recorded in batch and
        // shell form before the removal is tried, whatever its outcome.
        res.SetInteger(2);
        if (!IsText(a, 0))
            return;
        const QString name = Text(a, 0);
        vm.Host().RecordFileCommand(QStringLiteral(" erase ") + QuoteBatchName(name),
                          QStringLiteral(" rm -f -- ") + QuoteShellArg(name), OriginOf(vm));
        const QString path = vm.Host().Processes().ResolvePath(name);
        // isFile keeps folders from ever being removed.
        if (QFileInfo(path).isFile() && QFile::remove(path))
            res.SetInteger(0);
    });
    r.Register(QStringLiteral("frename"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetInteger(2);
        if (!IsText(a, 0) || !IsText(a, 1))
            return;
        const QString from = Text(a, 0), to = Text(a, 1);
        vm.Host().RecordFileCommand(QStringLiteral(" ren ") + QuoteBatchName(from) + u' ' + QuoteBatchName(to),
                          QStringLiteral(" mv -f -- ") + QuoteShellArg(from) + u' ' + QuoteShellArg(to), OriginOf(vm));
        const QString source = vm.Host().Processes().ResolvePath(from);
        // Unlike ferase, exists here accepts a folder as the source. The target is resolved on its
        // own.
        if (QFileInfo::exists(source) && QFile::rename(source, vm.Host().Processes().ResolvePath(to)))
            res.SetInteger(0);
    });
    // All three names share one routine.
    for (const char *name : {"fcopy", "copyfile", "__CopyFile"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
            res.SetLogical(false);
            if (!IsText(a, 0) || !IsText(a, 1))
                return;
            const QString from = Text(a, 0), to = Text(a, 1);
            const QString source = vm.Host().Processes().ResolvePath(from);
            // A source that is not a file returns false before anything is recorded or reported.
            if (!QFileInfo(source).isFile())
                return;
            vm.Host().RecordFileCommand(QStringLiteral(" copy /y ") + QuoteBatchName(from) + u' ' + QuoteBatchName(to),
                              QStringLiteral(" cp -f -- ") + QuoteShellArg(from) + u' ' + QuoteShellArg(to), OriginOf(vm));
            vm.AddMessage(mkScriptInfo, QCoreApplication::translate("vorn", "Copiando arquivo \"%1\" para \"%2\"...")
                                            .arg(from, to));
            QString error;
            // A failed copy reports copyFile's error as a message and leaves the result false.
            if (!copyFile(source, vm.Host().Processes().ResolvePath(to), error)) {
                vm.AddMessage(mkError, error);
                return;
            }
            res.SetLogical(true);
        });
    r.Register(QStringLiteral("memoread"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetText(QByteArray());
        // A missing argument gives the empty text. ftp addresses are refused with a message, and
        // http and https addresses are downloaded.
        if (!Has(a, 0))
            return;
        const QString name = Text(a, 0).trimmed();
        if (name.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
            vm.AddMessage(mkError, QCoreApplication::translate("vorn", "Endereços ftp não são suportados: %1").arg(name));
            return;
        }
        if (name.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
            name.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            res.SetText(download(name, vm));
            return;
        }
        const QString path = vm.Host().Processes().ResolvePath(Text(a, 0));
        // A path that does not exist gives the empty text quietly. A path that exists but is a
        // folder or cannot be opened throws VornError.
        if (!QFileInfo::exists(path))
            return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
            throw VornError(QCoreApplication::translate("vorn", "Não foi possível ler o arquivo \"%1\": %2")
                                .arg(path, QFileInfo(path).isDir() ? QStringLiteral("é uma pasta") : f.errorString()));
        res.SetText(f.readAll());
    });
    for (const char *name : {"memowrit", "memowrite"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
            res.SetLogical(false);
            if (!IsText(a, 0) && !IsText(a, 1) && !a.IsArray(1))
                return;
            const QString name = Text(a, 0);
            // A blank name leaves the result false.
            if (name.trimmed().isEmpty())
                return;
            QByteArray content;
            QList<QByteArray> lines;
            if (a.IsArray(1)) {
                const THB_ITEM *arr = a.Items(1);
                // Array elements are indexed from 1 to ItemLen, and each line is written with
                // CRLF. ["a","b"] gives "a\r\nb\r\n".
                for (int32_t i = 1; i <= arr->ItemLen(); ++i) {
                    lines << TextOf(arr->Element(i));
                    content += lines.last() + "\r\n";
                }
            } else {
                // A nil or missing value gives empty content.
                content = Has(a, 1) && !a.IsNil(1) ? Bytes(a, 1) : QByteArray();
                QByteArray t = content;
                t.replace("\r\n", "\n");
                lines = t.split('\n');
                // CRLF is folded to LF before splitting, and a trailing empty part is dropped.
                // "a\r\nb\r\n" gives ["a","b"], and empty content gives no lines, so nothing is
                // recorded.
                if (!lines.isEmpty() && lines.last().isEmpty())
                    lines.removeLast();
            }
            // Commands are recorded only when a recorder exists and is recording.
            if (vm.Host().Recorder() && vm.Host().Recorder()->IsRecording() && !lines.isEmpty()) {
                QStringList echo;
                QString shell = QStringLiteral(" printf '%s\\n'");
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const QString line = DecodeOutsideText(lines.at(i));
                    // The first echo uses ">" to start the file and later ones ">>" to append. The
                    // shell form is one printf whose format repeats for each quoted line.
                    echo << QStringLiteral(" echo ") + EscapeBatchEcho(line) +
                                (i == 0 ? QStringLiteral(" > ") : QStringLiteral(" >> ")) + QuoteBatchName(name);
                    shell += u' ' + QuoteShellArg(line);
                }
                vm.Host().RecordFileCommand(echo.join(QStringLiteral("\r\n")), shell + QStringLiteral(" > ") + QuoteShellArg(name),
                                  OriginOf(vm));
            }
            // The raw bytes are written, not the decoded lines; the result is whether the atomic
            // write succeeded.
            res.SetLogical(WriteFileAtomically(vm.Host().Processes().ResolvePath(name), content));
        });
}

void pathFunctions(THostFunctionRegistry &r)
{
    for (const char *name : {"changeext", "changefileext"})
        r.Register(QLatin1String(name), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
            res.SetText(QByteArray());
            // Fewer than two arguments give the empty text.
            if (a.Count() < 2)
                return;
            const QByteArray path = Bytes(a, 0);
            const qsizetype sep = lastDelimiter(path);
            const qsizetype dot = path.lastIndexOf('.');
            // dot > sep ignores a dot in a folder name. "a.c" with ".o" gives "a.o", and "d.x/f"
            // with ".o" gives "d.x/f.o". The new extension is appended as given.
            res.SetText((dot > sep ? path.left(dot) : path) + Bytes(a, 1));
        });
    r.Register(QStringLiteral("extractfilepath"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        const QByteArray path = Bytes(a, 0);
        // Keeps the trailing delimiter: "C:\a\b.txt" gives "C:\a\", and a bare name gives the
        // empty text.
        res.SetText(path.left(lastDelimiter(path) + 1));
    });
    r.Register(QStringLiteral("extractfilename"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        const QByteArray path = Bytes(a, 0);
        // With no delimiter, mid(0) returns the whole text.
        res.SetText(path.mid(lastDelimiter(path) + 1));
    });
    r.Register(QStringLiteral("extractfilenameex"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        const QByteArray path = Bytes(a, 0);
        res.SetText(nameWithoutExt(path.mid(lastDelimiter(path) + 1)));
    });
}

// The INI file of (file, section, key, ...): enough arguments, a section and
// a key that are not blank, and a file that exists and reads.
bool openIni(const THarbourVM &vm, THB_ITEMLIST &a, int minArgs, PrivateProfile &ini)
{
    // The count is checked first; a missing section or key reads as empty and so as blank.
    if (a.Count() < minArgs || IsBlank(Bytes(a, 1)) || IsBlank(Bytes(a, 2)))
        return false;
    const QString file = scriptPath(vm, a, 0);
    return QFileInfo(file).isFile() && ini.Load(file);
}

void iniFunctions(THostFunctionRegistry &r)
{
    r.Register(QStringLiteral("iniread"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetText(QByteArray());
        PrivateProfile ini;
        if (!openIni(vm, a, 3, ini))
            return;
        // The value is cut to 2048 QChars before it is stored as UTF-8.
        res.SetText(ToBytes(ini.ReadString(Text(a, 1), Text(a, 2)).left(2048)));
    });
    r.Register(QStringLiteral("iniwrite"), [](THB_ITEMLIST &a, THB_ITEM &res, THarbourVM &vm) {
        res.SetLogical(false);
        PrivateProfile ini;
        if (!openIni(vm, a, 4, ini))
            return;
        ini.WriteString(Text(a, 1), Text(a, 2), Text(a, 3));
        // True only when the changed file could be saved.
        res.SetLogical(ini.Save());
    });
}

} // namespace

void RegisterFileFunctions(THostFunctionRegistry &registry)
{
    fileFunctions(registry);
    pathFunctions(registry);
    iniFunctions(registry);
}

} // namespace vorn
