#pragma once
// The library of host functions build scripts call: the general runtime
// (texts, numbers, dates, arrays, dialogs, files, folders, INI files), the
// build-environment functions (project, preset, compile window, environment
// of child processes), the ZIP functions and the command functions.
//
// Registered once into the program-wide registry when it is first used;
// RegisterHostLibrary fills any other registry (tests).

#include "script/hostfunctions.h"

namespace vorn {

void RegisterHostLibrary(THostFunctionRegistry &registry);

void RegisterGeneralFunctions(THostFunctionRegistry &registry);
void RegisterFileFunctions(THostFunctionRegistry &registry);
void RegisterCommandFunctions(THostFunctionRegistry &registry);
void RegisterBuildEnvironmentFunctions(THostFunctionRegistry &registry);
// Also resets the ZIP settings (archive name, options, password, file list).
void RegisterZipFunctions(THostFunctionRegistry &registry);

} // namespace vorn
