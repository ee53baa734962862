// vorn grep [-i] [-w] [-l] [-a] [--oem] [--include=MASKS] [--no-subfolders] [--project P.Vorn] [--stats] [--] TEXT PATH...
// Find in files on the command line: one line per matching line,
// file:line:col:text (the line as stored, like grep -n). Files are read in
// the code page the editor reads them in (the DOS preference and the flags
// the profile keeps per file; --oem: every file in the DOS code page).
// Binary files are skipped unless -a. "--" ends the options, so a text
// that begins with "-" ("->") can be searched. FIFOs, devices and sockets are
// not opened: each gets a line on standard error, as does a file that cannot
// be read. A line longer than 1 MiB is printed as a piece around its first
// match, "[...]" where it is cut. Exit codes as grep's: 0 something found,
// 1 nothing found, 2 a file could not be read (whatever was found) or a
// usage error.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/privateprofile.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "search/findfiles.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"

#include <QFileInfo>
#include <charconv>
#include <cstring>
#include <unistd.h>

namespace vorn::cli {

namespace {

int grepCommand(Context &c, const QStringList &args)
{
    TFindOptions options;
    bool namesOnly = false, subfolders = true, stats = false, allOem = false;
    QStringList masks;
    QString projectFile;
    QStringList plain;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (optionsEnded || !a.startsWith(u'-') || a.size() == 1)
            plain << a;
        else if (a == QLatin1String("--"))
            optionsEnded = true;
        else if (a == QLatin1String("-i"))
            options.caseSensitive = false;
        else if (a == QLatin1String("-w"))
            options.wholeWord = true;
        else if (a == QLatin1String("-l"))
            namesOnly = true;
        else if (a == QLatin1String("-a") || a == QLatin1String("--text"))
            options.binaryFiles = true;
        else if (a == QLatin1String("--oem"))
            allOem = true;
        else if (a.startsWith(QLatin1String("--include=")))
            masks = SplitFileMasks(a.mid(10));
        else if (a == QLatin1String("--no-subfolders"))
            subfolders = false;
        else if (a == QLatin1String("--stats"))
            stats = true;
        else if (a == QLatin1String("--project") && i + 1 < args.size())
            projectFile = args[++i];
        else
            return (c.err << Usage(), 2);
    }
    if (plain.isEmpty() || (projectFile.isEmpty() && plain.size() < 2))
        return (c.err << Usage(), 2);
    const QString text = plain.takeFirst();
    QStringList projectFiles;
    if (!projectFile.isEmpty()) {
        // The definitions too, so the project's compiler is known as in a build.
        TCompilerList compilers;
        LoadBuildEnvironment(compilers, *c.prompt, c.folders);
        TProjectList projects({c.prompt, c.messages, &compilers});
        if (!OpenProject(projects, QFileInfo(projectFile).absoluteFilePath())) {
            c.err << tr("Não foi possível abrir o projeto ") << projectFile << '\n';
            return 2;
        }
        for (int i = 0; i < projects.Current()->UnitCount(); ++i)
            projectFiles << projects.Current()->UnitAt(i)->Filename();
    }
    std::vector<std::pair<QString, bool>> paths; // and whether it is a folder
    for (const QString &path : plain) {
        const QFileInfo info(path);
        if (info.isDir() || info.exists()) { // a folder, a file, or something the search lists as skipped
            paths.emplace_back(path, info.isDir());
        } else {
            c.err << tr("Diretório não encontrado: ") << path << '\n';
            return 2;
        }
    }
    // The files are named as the search goes: the walk runs beside it.
    const TFileLister list = [&](const TFileAdder &add) {
        for (const QString &file : projectFiles)
            add(file, false);
        for (const auto &[path, folder] : paths) {
            if (folder)
                WalkFolder(path, masks, subfolders, add);
            else
                add(path, false);
        }
    };
    if (allOem) {
        options.oem = true;
    } else {
        // As the editor would read each file.
        TVornPreferences preferences;
        LoadPreferences(PrivateProfile(ProgramSettingsFileName(c.folders)), preferences);
        options.oemFile = OemFileRule(PrivateProfile(ProfileFileName(c.folders)), preferences.ForceDOSOem);
    }
    c.out.flush();
    QIODevice *device = c.out.device();
    // What is found goes out in large pieces, or file by file to a terminal;
    // always before a line on standard error, so that both keep their order.
    const bool interactive = ::isatty(STDOUT_FILENO) == 1;
    constexpr qsizetype kOutputPiece = 64 * 1024;
    QByteArray out;
    out.reserve(kOutputPiece + kOutputPiece / 4);
    auto flush = [&] {
        if (out.isEmpty())
            return;
        if (device)
            device->write(out);
        else
            c.out << QString::fromUtf8(out);
        out.resize(0); // the room stays
    };
    const TFindTotals totals = SearchFiles(list, text, options, [&](const TFileResult &r) {
        if (r.NotSearched()) {
            flush();
            c.err << "vorn grep: " << r.file << ": " << NotSearchedReason(r) << '\n';
            c.err.flush();
        }
        if (r.occurrences == 0)
            return;
        const QByteArray name = r.file.toUtf8();
        if (namesOnly) {
            out.append(name).append('\n');
        } else {
            // file:line:col:text, written straight into the output's room.
            qsizetype room = 0;
            for (const TFoundLine &l : r.lines)
                room += name.size() + l.text.size() + 2 * 20 + 4 + 2 * 5;
            const qsizetype start = out.size();
            out.resize(start + room);
            char *p = out.data() + start;
            auto put = [&p](const char *bytes, qsizetype n) {
                std::memcpy(p, bytes, size_t(n));
                p += n;
            };
            for (const TFoundLine &l : r.lines) {
                put(name.constData(), name.size());
                *p++ = ':';
                p = std::to_chars(p, p + 20, l.line).ptr;
                *p++ = ':';
                p = std::to_chars(p, p + 20, l.column).ptr;
                *p++ = ':';
                if (l.cutBefore)
                    put("[...]", 5);
                put(l.text.data(), l.text.size());
                if (l.cutAfter)
                    put("[...]", 5);
                *p++ = '\n';
            }
            out.resize(p - out.constData());
        }
        if (interactive || out.size() >= kOutputPiece)
            flush();
    });
    flush();
    if (stats)
        c.err << tr("%1 string(s) encontradas em %2 linha(s), %3 arquivo(s)\n")
                     .arg(totals.occurrences)
                     .arg(totals.lines)
                     .arg(totals.files);
    if (totals.Errors() > 0)
        return 2;
    return totals.files > 0 ? 0 : 1;
}

const CommandRegistration registration{
    "grep",
    "  grep [-i] [-w] [-l] [-a] [--oem] [--include=MASKS] [--no-subfolders] [--project P.Vorn] [--stats]\n"
    "       [--] TEXT PATH...           find a text in files (file:line:col:text); -w: whole words\n"
    "                                  (letters, digits, _); -a: binary files too; --oem: every\n"
    "                                  file in the DOS code page; -- ends the options (-- '->');\n"
    "                                  FIFOs, devices and sockets are skipped, named on standard\n"
    "                                  error as are files that cannot be read; a line over 1 MiB\n"
    "                                  shows a piece around its match, [...] where it is cut;\n"
    "                                  exit 0: found, 1: nothing found, 2: a file could not be\n"
    "                                  read, or a usage error\n",
    grepCommand};

} // namespace

} // namespace vorn::cli
