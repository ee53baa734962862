#include "builder/buildsetup.h"

#include "builder/compilerlist.h"

namespace vorn {

void LoadBuildEnvironment()
{
    CompilerList().LoadDefinitions(ScriptsFolder(), UserScriptsFolder());
    SetDefinitionCatalog(&CompilerList());
}

} // namespace vorn
