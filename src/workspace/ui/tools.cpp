// The one place that knows the tools: a new tool is one line here (and its
// library in this folder's CMakeLists.txt).
#include "workspace/ui/tools.h"

#include "diff/ui/difftool.h"
#include "help/ui/browsertool.h"
#include "help/ui/helptool.h"
#include "table/ui/tabletool.h"
#include "templates/ui/templatestool.h"
#include "webdesign/ui/designertool.h"

namespace vorn {

std::vector<std::unique_ptr<IWorkbenchTool>> MakeTools()
{
    std::vector<std::unique_ptr<IWorkbenchTool>> tools;
    tools.push_back(std::make_unique<TDesignerTool>());
    tools.push_back(std::make_unique<TDiffTool>());
    tools.push_back(std::make_unique<TTableTool>());
    tools.push_back(std::make_unique<TBrowserTool>());
    tools.push_back(std::make_unique<TTemplatesTool>());
    tools.push_back(std::make_unique<THelpTool>());
    return tools;
}

} // namespace vorn
