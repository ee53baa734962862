// vorn grep [-i] [-w] [-l] [--include=MASKS] [--no-subfolders] [--project P.Vorn] [--stats] TEXT PATH...
// Find in files on the command line: one line per matching line,
// file:line:col:text (the line as stored, like grep -n).
#include "app/clicommands.h"

#include "project/project.h"
#include "project/projectlist.h"
#include "search/findfiles.h"

#include <QFileInfo>

namespace vorn::cli {

namespace {

int grepCommand(Context &c, const QStringList &args)
{
    TFindOptions options;
    bool namesOnly = false, subfolders = true, stats = false;
    QStringList masks;
    QString projectFile;
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-i"))
            options.caseSensitive = false;
        else if (a == QLatin1String("-w"))
            options.wholeWord = true;
        else if (a == QLatin1String("-l"))
            namesOnly = true;
        else if (a.startsWith(QLatin1String("--include=")))
            masks = SplitFileMasks(a.mid(10));
        else if (a == QLatin1String("--no-subfolders"))
            subfolders = false;
        else if (a == QLatin1String("--stats"))
            stats = true;
        else if (a == QLatin1String("--project") && i + 1 < args.size())
            projectFile = args[++i];
        else if (a.startsWith(u'-') && a.size() > 1)
            return (c.err << Usage(), 2);
        else
            plain << a;
    }
    if (plain.isEmpty() || (projectFile.isEmpty() && plain.size() < 2))
        return (c.err << Usage(), 2);
    const QString text = plain.takeFirst();
    QStringList files;
    if (!projectFile.isEmpty()) {
        TProjectList projects;
        if (!OpenProject(projects, QFileInfo(projectFile).absoluteFilePath())) {
            c.err << "Não foi possível abrir o projeto " << projectFile << '\n';
            return 2;
        }
        for (int i = 0; i < projects.Current()->UnitCount(); ++i)
            files << projects.Current()->UnitAt(i)->Filename();
    }
    for (const QString &path : plain) {
        const QFileInfo info(path);
        if (info.isFile()) {
            files << path;
        } else if (info.isDir()) {
            files << WalkFolder(path, masks, subfolders);
        } else {
            c.err << "Diretório não encontrado: " << path << '\n';
            return 2;
        }
    }
    c.out.flush();
    QIODevice *device = c.out.device();
    const TFindTotals totals = SearchFiles(files, text, options, [&](const TFileResult &r) {
        QByteArray out;
        const QByteArray name = r.file.toUtf8();
        if (namesOnly) {
            out = name + '\n';
        } else {
            for (const TFoundLine &l : r.lines)
                out += name + ':' + QByteArray::number(l.line) + ':' + QByteArray::number(l.column) + ':' + l.text + '\n';
        }
        if (device)
            device->write(out);
        else
            c.out << QString::fromUtf8(out);
    });
    if (stats)
        c.err << totals.occurrences << " string(s) encontradas em " << totals.lines << " linha(s), " << totals.files
              << " arquivo(s)\n";
    return totals.files > 0 ? 0 : 1;
}

const CommandRegistration registration{
    "grep",
    "  grep [-i] [-w] [-l] [--include=MASKS] [--no-subfolders] [--project P.Vorn] [--stats] TEXT PATH...\n"
    "                                  find a text in files (file:line:col:text)\n",
    grepCommand};

} // namespace

} // namespace vorn::cli
