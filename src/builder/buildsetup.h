#pragma once
// Loading the build environment at start: the compiler definitions and
// their presets, the project model's access to them, and the compiler of
// build scripts.

namespace vorn {

// Reads the definitions of the data folder's scripts (and the presets);
// safe to call again (the list is read anew).
void LoadBuildEnvironment();

} // namespace vorn
