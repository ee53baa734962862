#pragma once
// The tools the main window hosts, in the order they join it.

#include "workbench/ui/workbench.h"

#include <memory>
#include <vector>

namespace vorn {

std::vector<std::unique_ptr<IWorkbenchTool>> MakeTools();

} // namespace vorn
