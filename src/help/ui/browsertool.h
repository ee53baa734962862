#pragma once
// The browser as a tool of the workbench: addresses, HTML files and the
// program's start page open in a browser tab, whose start page runs the
// window's commands and lists its projects.

#include "workbench/ui/workbench.h"

namespace vorn {

inline const QString kBrowserTabKind = QStringLiteral("url");

// The tabs of the browser; without a workbench (a tab set of its own) the
// start page runs no command and lists no project.
std::unique_ptr<ITabFactory> MakeBrowserTabs(IWorkbench *bench);

class TBrowserTool : public IWorkbenchTool
{
public:
    void Initialise(IWorkbench &bench) override;
};

} // namespace vorn
