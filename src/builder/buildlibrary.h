#pragma once
// The host functions of build scripts: the script library and the build's
// own (project, preset, compile window, environment, macros, commands).
// Built once, read-only after; they act on the build their machine runs for.

#include "script/hostfunctions.h"

namespace vorn {

const THostFunctionRegistry &BuildLibrary();
void RegisterCommandFunctions(THostFunctionRegistry &registry);
void RegisterBuildEnvironmentFunctions(THostFunctionRegistry &registry);

} // namespace vorn
