/*
 * Maps each edit command name onto the design surface. Undo and redo go to its undo stack; cut,
 * copy and delete need a selection; paste and select all need a page that was read. Each branch
 * reports whether the command is available and runs it only when asked. Cut, copy, delete, undo
 * and redo also require availability, while paste runs whenever asked.
 */
#include "webdesign/ui/designercommands.h"

#include "webdesign/ui/designsurface.h"

#include <QUndoStack>

namespace vorn {

bool DesignerEditCommand(TDesignSurface &surface, const QString &command, bool run)
{
    // Read once, before any branch runs: cut, copy and delete are offered only while at least one
    // component is selected.
    const bool picked = !surface.Selection().isEmpty();
    if (command == QLatin1String("undo")) {
        const bool can = surface.UndoStack()->canUndo();
        if (run && can)
            surface.UndoStack()->undo();
        return can;
    }
    if (command == QLatin1String("redo")) {
        const bool can = surface.UndoStack()->canRedo();
        if (run && can)
            surface.UndoStack()->redo();
        return can;
    }
    if (command == QLatin1String("cut") || command == QLatin1String("copy") || command == QLatin1String("delete")) {
        if (run && picked) {
            if (command == QLatin1String("cut"))
                surface.CutSelection();
            else if (command == QLatin1String("copy"))
                surface.CopySelection();
            else
                surface.DeleteSelection();
        }
        return picked;
    }
    if (command == QLatin1String("paste")) {
        if (run)
            surface.Paste();
        return surface.HasPage();
    }
    if (command == QLatin1String("selectall")) {
        if (run) {
            const std::vector<TWebObject *> all = surface.Page().Components();
            surface.SetSelection(QList<TWebObject *>(all.begin(), all.end()));
        }
        return surface.HasPage();
    }
    // Any other name is not an edit command here and reports unavailable.
    return false;
}

} // namespace vorn
