#pragma once
// The tools the main window hosts, in the order they join it.

#include "workbench/ui/workbench.h"

#include <memory>
#include <vector>

namespace vorn {

class TBuildTool;

// The tools of other folders; those that run the user's program go through `build`.
std::vector<std::unique_ptr<IWorkbenchTool>> MakeTools(TBuildTool &build);

} // namespace vorn
