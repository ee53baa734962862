// vorn tags FILE...                    the declarations of source files
// vorn tags --read FILE.xTag           a project's symbol file
// vorn tags --api FILE.txt             an API list
// vorn tags --project P.Vorn [--full]  rebuild a project's symbol file
// One line per symbol, in list order: name, kind, scope, parameters and the
// 1-based line, separated by tabs.
#include "app/clicommands.h"

#include "builder/ppoptions.h"
#include "codemodel/sourcetext.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/paths.h"
#include "core/truth.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "textutils/apilists.h"
#include "textutils/projecttags.h"
#include "textutils/sourceparser.h"

#include <QFile>
#include <QFileInfo>

namespace vorn::cli {

namespace {

void print(Context &c, const TTagList &list)
{
    for (int i = 0; i < list.Count(); ++i)
        c.out << list.Items(i)->ListingRow() << '\n';
}

int tagsCommand(Context &c, const QStringList &args)
{
    if (args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    const QString mode = args.first();
    if (mode == QLatin1String("--read") || mode == QLatin1String("--api")) {
        if (args.size() != 2) {
            c.err << Usage();
            return 2;
        }
        TTagList list(c.prompt);
        const bool ok = mode == QLatin1String("--read") ? list.LoadFromFile(args[1]) : LoadApiList(args[1], list);
        print(c, list);
        if (!ok && !QFileInfo(args[1]).isFile()) {
            c.err << tr("Arquivo não encontrado: ") << args[1] << '\n';
            return 1;
        }
        if (!ok) {
            // What could not be read is an error, also when some symbols came before it.
            c.err << tr("Não foi possível ler ") << args[1];
            if (mode == QLatin1String("--read") && !list.LastError().isEmpty())
                c.err << ": " << list.LastError();
            c.err << '\n';
            return 1;
        }
        return 0;
    }
    if (mode == QLatin1String("--project")) {
        if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != QLatin1String("--full"))) {
            c.err << Usage();
            return 2;
        }
        TCompilerList compilers;
        LoadBuildEnvironment(compilers, *c.prompt, c.folders);
        TProjectList projects({c.prompt, c.messages, &compilers});
        if (!OpenProject(projects, QFileInfo(args[1]).absoluteFilePath())) {
            c.err << tr("Não foi possível abrir o projeto ") << args[1] << '\n';
            return 1;
        }
        // The rebuild replaces the symbol file: the old one is not read.
        TProject &project = *projects.Current();
        project.SetTagList(NewProjectTagList(project));
        // Its files read as its build reads them (include folders, defines).
        ProjectTagList(project)->SetSourceOptions(std::make_shared<TPPOptions>(PreprocessorOptionsFor(&project, &compilers)));
        TTagRebuild rebuild(TTagRebuild::CacheFileFor(c.folders, project.SymbolFileName()));
        const TProjectRebuild done = RebuildProjectTags(project, args.size() == 3, rebuild);
        for (const QString &line : done.statistics.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            c.out << line << '\n';
        for (const QString &file : done.result.unreadable)
            c.err << tr("Não foi possível ler ") << file << '\n';
        if (!done.saved)
            c.err << tr("Não foi possível gravar ") << project.SymbolFileName() << '\n';
        return done.result.unreadable.isEmpty() && done.saved ? 0 : 1;
    }
    if (mode.startsWith(QLatin1String("--"))) {
        c.err << Usage();
        return 2;
    }
    TTagList list;
    int result = 0;
    for (const QString &name : args) {
        const QString file = QFileInfo(name).absoluteFilePath();
        // Read as the editor and the code model read it (UTF-8, else Windows-1252).
        const TSourceText source = ReadSourceText(file);
        if (!source.Ok()) {
            c.err << tr("Não foi possível ler ") << name << ": " << source.Error << '\n';
            result = 1;
            continue;
        }
        list.ParseBytes(source.Utf8, file, FileIdOf(file), true);
    }
    print(c, list);
    return result;
}

const CommandRegistration registration{
    "tags",
    "  tags FILE...                    the declarations of source files (name, kind, scope, parameters, line)\n"
    "  tags --read FILE.xTag           the symbols of a project's symbol file\n"
    "  tags --api FILE.txt             the entries of an API list\n"
    "  tags --project P.Vorn [--full]  rebuild a project's symbol file (--full: parse every file again)\n",
    tagsCommand};

} // namespace

} // namespace vorn::cli
