// vorn project recompile P.Vorn --preset ID... [--defines T] [--prepare CMD] [--finalize CMD]:
// the project rebuilt once per preset, the tasks around each build.
#include "app/cli_recompile.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/projectbuild.h"
#include "builder/recompile.h"
#include "core/messagesink.h"
#include "project/project.h"
#include "project/projectlist.h"

#include <QFileInfo>

namespace vorn::cli {

// Options may come in any order, and --preset may repeat, keeping its order. The first non-dash
// argument is the project file, and a second one is a usage error. Without a file or at least one
// preset the exit code is 2.
int ProjectRecompileCommand(Context &c, const QStringList &args)
{
    QString file;
    QStringList ids;
    // std::optional tells an option that was left out, which falls back to the project's own value
    // below, from one given as empty text, which replaces that value with nothing.
    std::optional<QString> defines, prepare, finalize;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--preset") && hasValue)
            ids << args.at(++i);
        else if (a == QLatin1String("--defines") && hasValue)
            defines = args.at(++i);
        else if (a == QLatin1String("--prepare") && hasValue)
            prepare = args.at(++i);
        else if (a == QLatin1String("--finalize") && hasValue)
            finalize = args.at(++i);
        else if (!a.startsWith(u'-') && file.isEmpty())
            file = a;
        else
            return (c.err << Usage(), 2);
    }
    if (file.isEmpty() || ids.isEmpty())
        return (c.err << Usage(), 2);
    if (!QFileInfo(file).isFile())
        return (c.err << tr("Arquivo não encontrado: ") << file << '\n', 1);
    // Build log lines go to standard output and are flushed as they arrive. The per-row callback
    // is cleared so rows are only collected, and the errors among them are printed after the run.
    if (c.messages) {
        c.messages->onRow = nullptr;
        c.messages->onLog = [&](const QString &line) {
            c.out << line << '\n';
            c.out.flush();
        };
    }
    TCompilerList compilers;
    LoadBuildEnvironment(compilers, *c.prompt, c.folders);
    TProjectList projects({c.prompt, c.messages, &compilers});
    if (!OpenProject(projects, QFileInfo(file).absoluteFilePath()))
        return 1;
    TProject &project = *projects.Current();
    // The presets the project enabled, by their numbers.
    std::vector<TRecompilePreset> presets;
    // Each requested ID is trimmed and compared as text with the decimal form of a preset number:
    // " 3" matches preset 3, but "03" does not.
    const auto choices = compilers.PresetChoices(project);
    for (const QString &id : ids) {
        auto at = std::find_if(choices.begin(), choices.end(),
                               [&](const auto &choice) { return QString::number(choice.id) == id.trimmed(); });
        if (at == choices.end()) {
            c.err << tr("O projeto não tem o preset ") << id << '\n';
            return 2;
        }
        // presets keeps the order of the --preset arguments, duplicates included, and one unknown
        // ID stops the command before any build starts.
        presets.push_back({at->name, QString::number(at->id)});
    }
    TProjectBuild build(projects, compilers, c.folders);
    build.SetPrompt(c.prompt);
    if (c.messages)
        build.Processes().SetSink(c.messages);
    TRecompile recompile(build);
    recompile.defines = defines.value_or(project.Defines());
    recompile.prepare = prepare.value_or(project.TaskPrepare());
    recompile.finalize = finalize.value_or(project.TaskFinalize());
    recompile.onResult = [&](const QString &name, bool ok) {
        c.out << "preset " << name << ": " << (ok ? "ok" : "failed") << '\n';
        c.out.flush();
    };
    // ok covers the whole run, while onResult has already printed one line per preset.
    const bool ok = recompile.Run(presets);
    // onLog is cleared before returning so that the sink no longer calls a lambda bound to this
    // call.
    if (c.messages) {
        c.messages->onLog = nullptr;
        for (const MessageRow &row : c.messages->Rows())
            if (row.kind == mkError)
                c.err << MessageRowText(row) << '\n';
    }
    // The exit code is 1 whenever Run reports a failure.
    return ok ? 0 : 1;
}

} // namespace vorn::cli
