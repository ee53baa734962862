// vorn pp FILE [-I DIR]... [-D NAME[=VALUE]]... [--project P.Vorn]
// [--harbour DIR] [-n] [-wN] [-b] [-l] [-a] [-v] [-z] [-esN]: the file preprocessed as the Harbour compiler reads it,
// printed as `harbour -p` writes its .ppo (with its #line lines); the
// diagnostics on standard error as "file(line:column): message".
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/ppoptions.h"
#include "codemodel/preprocessor.h"
#include "core/paths.h"
#include "project/project.h"
#include "project/projectlist.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vorn::cli {

// The compiler's include folder: --harbour, else VORN_HARBOUR_PREFIX, else
// the one beside the harbour found on PATH, else the newest one the setup
// script left in the user's cache.
QString CompilerIncludeFolder(const QString &given) { return HarbourIncludeFolder(given); }

namespace {

int ppCommand(Context &c, const QStringList &args)
{
    QString file, projectFile, harbour;
    TPPOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("-I") || a == QLatin1String("-D") || a == QLatin1String("--project") || a == QLatin1String("--harbour"))
            && i + 1 < args.size()) {
            const QString &v = args[++i];
            if (a == QLatin1String("-I"))
                options.IncludeFolders << v;
            else if (a == QLatin1String("-D"))
                options.Defines << v;
            else if (a == QLatin1String("--project"))
                projectFile = v;
            else
                harbour = v;
        } else if (a.startsWith(QLatin1String("-I")) && a.size() > 2) {
            options.IncludeFolders << a.mid(2);
        } else if (a.startsWith(QLatin1String("-D")) && a.size() > 2) {
            options.Defines << a.mid(2);
        } else if (static const QRegularExpression sw(QStringLiteral("^-(n|w|es)(\\d?)$|^-(a|b|l|v|z)$")); sw.match(a).hasMatch()) {
            // The compiler's switches that #if can read through __pragma().
            const auto m = sw.match(a);
            if (!m.captured(1).isEmpty())
                options.Switches[m.captured(1)] = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
            else
                options.Switches[m.captured(3)] = m.captured(3) == QLatin1String("l") ? 0 : 1;
        } else if (!a.startsWith(u'-') && file.isEmpty()) {
            file = a;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    if (file.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    {
        const QStringList given = options.IncludeFolders, defines = options.Defines;
        const QHash<QString, int> switches = options.Switches;
        if (projectFile.isEmpty()) {
            options = PreprocessorOptionsFor(nullptr, nullptr, harbour);
        } else {
            TCompilerList compilers;
            LoadBuildEnvironment(compilers, *c.prompt, c.folders);
            TProjectList projects({c.prompt, c.messages, &compilers});
            if (!OpenProject(projects, QFileInfo(projectFile).absoluteFilePath())) {
                c.err << tr("Não foi possível abrir o projeto ") << projectFile << '\n';
                return 1;
            }
            options = PreprocessorOptionsFor(projects.Current(), &compilers, harbour);
        }
        // What the command line gives comes first, as the compiler's own -I and -D do.
        options.IncludeFolders = given + options.IncludeFolders;
        options.Defines = options.Defines + defines;
        options.Switches = switches;
    }
    if (!QFileInfo(file).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << file << '\n';
        return 1;
    }
    if (options.CompilerInclude.isEmpty())
        c.err << tr("Aviso: a pasta include do compilador Harbour não foi encontrada; as regras padrão (std.ch) ficam de fora\n");

    TPreprocessor pp(options);
    const TPPResult result = pp.ProcessFile(file);
    c.out.flush();
    c.out.device() ? void(c.out.device()->write(result.Text)) : void(c.out << QString::fromUtf8(result.Text));
    c.out.flush();
    if (!result.StdOut.isEmpty())
        c.err << QString::fromUtf8(result.StdOut);
    for (const TPPDiagnostic &d : result.Diagnostics) {
        const QString kind = d.Level == TPPDiagnostic::Warning ? tr("aviso") : tr("erro");
        c.err << QDir::toNativeSeparators(d.File) << '(' << d.Line << ':' << d.Column << "): " << kind << ": " << d.Message << '\n';
    }
    return result.ErrorCount() ? 1 : 0;
}

const CommandRegistration registration{
    "pp",
    "  pp FILE [-I DIR]... [-D NAME[=VALUE]]... [--project P.Vorn] [--harbour DIR] [-n] [-wN]...\n"
    "                                  the file preprocessed as the Harbour compiler reads it, written\n"
    "                                  as `harbour -p` writes its .ppo (the standard rules from the\n"
    "                                  compiler's include folder: --harbour, VORN_HARBOUR_PREFIX or the\n"
    "                                  harbour on PATH; --project adds its include folders and defines;\n"
    "                                  -n, -wN, -b, -l, -a, -v, -z, -esN: the compiler's switches #if sees)\n",
    ppCommand};

} // namespace

} // namespace vorn::cli
