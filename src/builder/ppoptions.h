#pragma once
// The preprocessor's options for a project's sources, found as a build finds
// its folders: the project's include folders (and its root, where it writes
// xCOMPILES.CH), its defines and its preset's, the preset compiler's include
// folder (std.ch and the headers beside it) and INCLUDE. The command line,
// the window and the code model ask here, so they read a file alike.

#include "codemodel/analysis.h"
#include "codemodel/preprocessor.h"

#include <QString>

namespace vorn {

class TCompilerList;
class TProject;

// The options for `project`'s sources (none: the standard rules only).
// `harbour`: an installation to use for the standard rules when the
// project's preset names none.
TPPOptions PreprocessorOptionsFor(const TProject *project, const TCompilerList *compilers, const QString &harbour = QString());

} // namespace vorn
