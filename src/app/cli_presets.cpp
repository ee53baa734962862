// vorn presets: every preset of the loaded definitions.
// vorn presets detect DEF --path P [--include I] [--subfolders]: the
// compiler of a definition along a preset's SET PATH, as the preset editor
// finds and names it.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/presetedit.h"

#include <utility>

namespace vorn::cli {

namespace {

// Options may come in any order, around exactly one positional definition name. An empty argument,
// a second positional argument or an unknown dash option is a usage error and returns 2. --path is
// required, and --include only fills the preset's include field.
int detectCommand(Context &c, const QStringList &args)
{
    QString definitionName;
    PresetFields fields;
    bool havePath = false;
    bool subfolders = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // The option word picks which field takes the value, and a repeated option overwrites the
        // earlier value. havePath becomes true once any --path has been seen.
        if ((a == QLatin1String("--path") || a == QLatin1String("--include")) && i + 1 < args.size()) {
            (a == QLatin1String("--path") ? fields.path : fields.include) = args.at(++i);
            havePath = havePath || a == QLatin1String("--path");
        } else if (a == QLatin1String("--subfolders")) {
            subfolders = true;
        } else if (definitionName.isEmpty() && !a.isEmpty() && !a.startsWith(u'-')) {
            definitionName = a;
        } else {
            return (c.err << Usage(), 2);
        }
    }
    if (definitionName.isEmpty() || !havePath)
        return (c.err << Usage(), 2);
    TCompilerList list;
    LoadBuildEnvironment(list, *c.prompt, c.folders);
    // The name is matched first against a definition's file name and then against its display
    // name. index stays negative when neither matches.
    int index = list.IndexOfFileName(definitionName);
    if (index < 0)
        index = list.IndexOfName(definitionName);
    const TCompiler *definition = list.Items(index);
    // Both the index and the pointer are checked before the definition is used.
    if (index < 0 || !definition) {
        c.err << tr("Definição não encontrada: ") << definitionName << '\n';
        return 1;
    }
    const PresetDetection found = DetectPreset(*definition, fields);
    // When the definition needs a compiler and none was found along the path, the error names the
    // definition's own trimmed "compiler" key and the exit code is 1. Otherwise the version and
    // compiler lines are printed even if the compiler is empty.
    if (found.needed && found.compiler.isEmpty()) {
        c.err << CompilerNotFoundMessage(definition->GetKey(QStringLiteral("compiler")).trimmed()) << '\n';
        return 1;
    }
    c.out << "version " << found.version << '\n';
    c.out << "compiler " << found.compiler << '\n';
    // Subfolder lines are added only when a compiler was found. AddToolchainSubfolders writes into
    // fields, and only the non-empty include, lib and obj fields are printed, in that order.
    if (subfolders && !found.compiler.isEmpty()) {
        AddToolchainSubfolders(found.compiler, fields);
        const std::pair<const char *, const QString *> lines[] = {
            {"include", &fields.include}, {"lib", &fields.lib}, {"obj", &fields.obj}};
        for (const auto &[word, text] : lines)
            if (!text->isEmpty())
                c.out << word << ' ' << *text << '\n';
    }
    return 0;
}

// When the first argument is "detect", the remaining arguments go to detectCommand, and any other
// argument is a usage error. With no arguments it prints one tab-separated row per parsed preset
// of each loaded definition, in list order.
int presetsCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty() && args.first() == QLatin1String("detect"))
        return detectCommand(c, args.mid(1));
    if (!args.isEmpty())
        return (c.err << Usage(), 2);
    TCompilerList list;
    LoadBuildEnvironment(list, *c.prompt, c.folders);
    for (int i = 0; i < list.Count(); ++i)
        for (const TCompilerPreset &p : list.Items(i)->ParsedPresets())
            c.out << list.Items(i)->Name() << '\t' << p.Version << '\t' << p.ID << '\t' << p.COMPILER << '\n';
    return 0;
}

const CommandRegistration registration{
    "presets",
    "  presets                         the presets: definition<TAB>name<TAB>ID<TAB>COMPILER\n"
    "  presets detect DEF --path P [--include I] [--subfolders]\n"
    "                                  the compiler of definition DEF (file or name) along P: lines\n"
    "                                  'version <text>', 'compiler <file>' (--subfolders: then the\n"
    "                                  'include', 'lib' and 'obj' fields with the toolchain's folders)\n",
    presetsCommand};

} // namespace

} // namespace vorn::cli
