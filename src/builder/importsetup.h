#pragma once
// What an import needs of the loaded compiler definitions: the Harbour + GCC
// definition's first preset (a project made for an import builds with it)
// and its keys, for the hbmk2 options the project keeps as that
// definition's choices.

#include "project/foreignimport.h"

namespace vorn {

class TCompilerList;
class TProject;

// The first preset of the Harbour + GCC definition of `compilers`; empty
// without one.
QString HarbourImportPreset(const TCompilerList &compilers, bool windows = false);

// The import's view of the Harbour + GCC definition of `compilers` for
// `project`; the preset is the project's own when it is one of that
// definition's. Also makes the project's definition the current one of
// `compilers`, so new entries get its standard properties.
// `windows`: the Harbour + MinGW-w64 definition, for the project's Windows
// program (the hbmk2 project read as for win/mingw64).
ImportDefinition HarbourImportDefinition(TCompilerList &compilers, const TProject &project, bool windows = false);

} // namespace vorn
