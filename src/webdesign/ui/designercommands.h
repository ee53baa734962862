#pragma once
// The main window's edit commands on a design surface, by name, so the
// main window's own code needs no part of the page model.

#include <QString>

namespace vorn {

class TDesignSurface;

// "undo", "redo", "cut", "copy", "paste", "delete" or "selectall": whether
// the command can run now; with `run`, it runs too.
bool DesignerEditCommand(TDesignSurface &surface, const QString &command, bool run);

} // namespace vorn
