// vorn check FILE... [-I DIR]... [-D NAME[=VALUE]]... [--harbour DIR]: what
// the code model finds wrong in Harbour sources while they are typed (the
// preprocessor's and the parser's errors, and the warnings the compiler
// gives with -w3), printed as the compiler prints them:
// "file(line) Warning W0003  text", "file(line) Error E0003  text". The
// line of a warning is the one the compiler names.
#include "app/clicommands.h"

#include "builder/ppoptions.h"
#include "codemodel/analysis.h"
#include "codemodel/sourcetext.h"

#include <QDir>
#include <QFileInfo>

namespace vorn::cli {

namespace {

int checkCommand(Context &c, const QStringList &args)
{
    QStringList files, includes, defines;
    QString harbour;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("-I") || a == QLatin1String("-D") || a == QLatin1String("--harbour")) && i + 1 < args.size()) {
            const QString &v = args[++i];
            if (a == QLatin1String("-I"))
                includes << v;
            else if (a == QLatin1String("-D"))
                defines << v;
            else
                harbour = v;
        } else if (a.startsWith(QLatin1String("-I")) && a.size() > 2) {
            includes << a.mid(2);
        } else if (a.startsWith(QLatin1String("-D")) && a.size() > 2) {
            defines << a.mid(2);
        } else if (!a.startsWith(u'-')) {
            files << a;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    if (files.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    TPPOptions options = PreprocessorOptionsFor(nullptr, nullptr, harbour);
    options.IncludeFolders = includes + options.IncludeFolders;
    options.Defines = options.Defines + defines;
    if (options.CompilerInclude.isEmpty())
        c.err << tr("Aviso: a pasta include do compilador Harbour não foi encontrada; as regras padrão (std.ch) ficam de fora\n");
    const std::unique_ptr<TPreprocessor> pp = MakeAnalysisPreprocessor(options);
    TNameTable names;
    int result = 0;
    for (const QString &name : files) {
        const QString file = QFileInfo(name).absoluteFilePath();
        const TSourceText source = ReadSourceText(file);
        if (!source.Ok()) {
            c.err << tr("Não foi possível ler ") << name << ": " << source.Error << '\n';
            result = 1;
            continue;
        }
        const TFileModel model = AnalyseSource(*pp, file, source.Utf8, names);
        const auto where = [&](int fileIndex) {
            return fileIndex >= 0 && fileIndex < model.Files.size() && fileIndex > 0 ? QDir::toNativeSeparators(model.Files[fileIndex]) : name;
        };
        for (const TCodeDiagnostic &d : model.Diagnostics) {
            // untranslated: the compiler's words, so the lines compare with its output
            c.out << where(d.File) << '(' << d.Line << ") Error  " << d.Message << '\n';
            result = 1;
        }
        for (const TCodeDiagnostic &d : model.Warnings) {
            // untranslated: as above
            c.out << where(d.File) << '(' << (d.ReportLine > 0 ? d.ReportLine : d.Line) << ") "
                  << (d.Level == TCodeDiagnostic::Error ? "Error " : "Warning ") << QString::fromLatin1(d.Code) << "  " << d.Message << '\n';
        }
    }
    return result;
}

const CommandRegistration registration{
    "check",
    "  check FILE... [-I DIR]... [-D NAME[=VALUE]]... [--harbour DIR]\n"
    "                                  what the code model finds wrong in sources (the compiler's -w3 warnings too)\n",
    checkCommand};

} // namespace

} // namespace vorn::cli
