#include "builder/buildsetup.h"

#include "builder/compilerlist.h"

namespace vorn {

void LoadBuildEnvironment(TCompilerList &list, IUserPrompt &prompt)
{
    list.LoadDefinitions(prompt, ScriptsFolder(), UserScriptsFolder());
}

} // namespace vorn
