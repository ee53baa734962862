// vorn presets: every preset of the loaded definitions.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/compilerlist.h"

namespace vorn::cli {

namespace {

int presetsCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty())
        return (c.err << Usage(), 2);
    LoadBuildEnvironment();
    const TCompilerList &list = CompilerList();
    for (int i = 0; i < list.Count(); ++i)
        for (const TCompilerPreset &p : list.Items(i)->ParsedPresets())
            c.out << list.Items(i)->Name() << '\t' << p.Version << '\t' << p.ID << '\t' << p.COMPILER << '\n';
    return 0;
}

const CommandRegistration registration{
    "presets", "  presets                         the presets: definition<TAB>name<TAB>ID<TAB>COMPILER\n", presetsCommand};

} // namespace

} // namespace vorn::cli
