#pragma once
// The web page designer as a tool of the workbench: ".Sarp" pages open in
// a tab with the code and the designer as two views; the palette (right)
// and the property inspector (left) come with page tabs; the structure page
// shows the components while the designer is in front; the Edit commands
// act on the design surface there.

#include "workbench/ui/workbench.h"

namespace vorn {

class TDesignSurface;

inline const QString kPageTabKind = QStringLiteral("sarp");

class TDesignerTool : public IWorkbenchTool
{
public:
    void Initialise(IWorkbench &bench) override;
};

// The design surface of the active tab while its designer is shown (none otherwise).
TDesignSurface *ActiveDesignSurface(const IWorkbench &bench);

} // namespace vorn
