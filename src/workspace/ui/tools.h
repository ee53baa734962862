#pragma once
// The tools the main window hosts, in the order they join it.

#include "workspace/ui/windowbench.h"

#include <memory>
#include <vector>

namespace vorn {

// Every tool of the window, its own and those of other folders, in the
// order they join it (the window's own pages first, then the menus' tools).
std::vector<std::unique_ptr<IWorkbenchTool>> MakeTools(IWindowBench &bench);

} // namespace vorn
