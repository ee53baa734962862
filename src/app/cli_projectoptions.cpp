// vorn project options P.Vorn [--tick ID] [--untick ID] [--dev ID] [--add F] [--remove F] [--set NAME=VALUE]:
// the project options applied in the order given, saved as the dialog saves,
// then the project as `vorn project show` prints it. NAME is a general option
// ("PathCH") or a compiler parameter ("hbflags", "Harbour.xCompiler.hbflags").
#include "app/cli_recompile.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/projectoptions.h"
#include "project/projectlist.h"

#include <QFileInfo>

namespace vorn::cli {

int ProjectOptionsCommand(Context &c, const QStringList &args)
{
    if (args.isEmpty())
        return (c.err << Usage(), 2);
    const QString file = args.first();
    if (!QFileInfo(file).isFile())
        return (c.err << tr("Arquivo não encontrado: ") << file << '\n', 1);
    TCompilerList compilers;
    LoadBuildEnvironment(compilers, *c.prompt, c.folders);
    TProjectList projects({c.prompt, c.messages, &compilers});
    if (!OpenProject(projects, QFileInfo(file).absoluteFilePath()))
        return 1;
    TProject &project = *projects.Current();
    TProjectOptions options(project, compilers);
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (i + 1 >= args.size())
            return (c.err << Usage(), 2);
        const QString value = args.at(++i);
        bool ok = true;
        if (a == QLatin1String("--tick"))
            ok = options.Tick(value, true);
        else if (a == QLatin1String("--untick"))
            ok = options.Tick(value, false);
        else if (a == QLatin1String("--dev"))
            ok = options.SetDevelopment(value);
        else if (a == QLatin1String("--add")) {
            if (!options.AddFile(value))
                c.out << "skipped " << value << '\n';
        } else if (a == QLatin1String("--remove"))
            ok = options.RemoveFile(value);
        else if (a == QLatin1String("--set")) {
            const qsizetype eq = value.indexOf(u'=');
            // A general option, else a compiler parameter of the project.
            ok = eq > 0 && (options.SetValue(value.left(eq), value.mid(eq + 1)) ||
                            options.SetParameter(value.left(eq), value.mid(eq + 1)));
        } else
            return (c.err << Usage(), 2);
        if (!ok) {
            c.err << tr("Opção não aceita: ") << a << ' ' << value << '\n';
            return 1;
        }
    }
    QString error;
    if (!options.Save(project, &error))
        return (c.err << error << '\n', 1);
    return Run({QStringLiteral("project"), QStringLiteral("show"), project.FileName()}, c.folders, c.out, c.err);
}

} // namespace vorn::cli
