/*
 * Fills a compiler list with the definitions from both script folders first, then with the
 * presets.
 */
#include "builder/buildsetup.h"

#include "builder/compilerlist.h"

namespace vorn {

void LoadBuildEnvironment(TCompilerList &list, IUserPrompt &prompt, const TProgramFolders &folders)
{
    list.LoadDefinitions(prompt, ScriptsFolder(), UserScriptsFolder(folders));
    list.LoadPresets(PresetsFileName(folders), ShippedPresetsFileName());
}

} // namespace vorn
