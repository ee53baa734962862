#pragma once
// The table browser as a tool of the workbench: ".dbf" files open in a
// table tab (shown, never written), and "DBU" asks for a table to open.

#include "workbench/ui/workbench.h"

namespace vorn {

inline const QString kTableTabKind = QStringLiteral("dbf");

// The tabs of tables, for a tab set without the window.
std::unique_ptr<ITabFactory> MakeTableTabs();

class TTableTool : public IWorkbenchTool
{
public:
    void Initialise(IWorkbench &bench) override;
};

} // namespace vorn
