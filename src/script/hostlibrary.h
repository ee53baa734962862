#pragma once
// The script library: the host functions that need nothing of a build (texts,
// numbers, dates, arrays, dialogs, files, folders, INI files, ZIP).
// RegisterHostLibrary fills a registry with them; the build adds its own.

#include "script/hostfunctions.h"

namespace vorn {

void RegisterHostLibrary(THostFunctionRegistry &registry);

void RegisterGeneralFunctions(THostFunctionRegistry &registry);
void RegisterFileFunctions(THostFunctionRegistry &registry);
// Also resets the ZIP settings (archive name, options, password, file list).
void RegisterZipFunctions(THostFunctionRegistry &registry);

} // namespace vorn
