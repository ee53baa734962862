#pragma once
// The main window's edit commands on a design surface, for code that does
// not see the page model.

#include <QString>

namespace vorn {

class TDesignSurface;

// "undo", "redo", "cut", "copy", "paste", "delete" or "selectall": whether
// the command can run now; with `run`, it runs too.
bool DesignerEditCommand(TDesignSurface &surface, const QString &command, bool run);

} // namespace vorn
