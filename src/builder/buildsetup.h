#pragma once
// Loading the build environment: the compiler definitions and their presets,
// into the list its owner (the IDE at start, a command of the command line)
// keeps and gives to the builds and projects that use it.

#include "core/programfolders.h"

namespace vorn {

class IUserPrompt;
class TCompilerList;

// Reads the definitions of the data folder's scripts and the user's copies
// in the configuration folder of `folders` (and the presets, the user's when
// there are) into `list`; safe to call again (the list is read anew). A
// definition that cannot be read is shown through `prompt`.
void LoadBuildEnvironment(TCompilerList &list, IUserPrompt &prompt, const TProgramFolders &folders);

} // namespace vorn
