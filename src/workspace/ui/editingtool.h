#pragma once
// The editing commands on the active tab's code editor: the text work of
// textcommands.h applied as one undo step, insertions, case and character
// sets, block marks and bookmarks, sorting and filling a selection, and the
// preferences that reach every open editor.

#include "workspace/ui/windowbench.h"

#include <QColor>
#include <QObject>

namespace vorn {

struct TTextCommand;

class TVornTabSheet;

class TEditingTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TEditingTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // Runs a text command on the active code editor as one undo step; false
    // when there is no writable editor or the command refused (said why).
    bool RunTextCommand(const TTextCommand &command);
    // "Preferências"; OK applies them to every open editor.
    void ShowPreferences();
    // The preferences as they are now, on every open code editor.
    void ApplyPreferencesToEditors();
    // "Formatar documento" / "Formatar seleção": the active Harbour source
    // (or the lines of its selection) formatted, as one undo step; false when
    // nothing changed or nothing could be formatted (said why).
    bool FormatActive(bool selectionOnly);
    // The same on a tab's text, silent (formatting on save).
    bool FormatTab(TVornTabSheet *tab, bool selectionOnly, bool interactive);

private:
    void insertText(const QString &text);
    void insertFileAtCursor();
    void sortSelection();
    void fillSelection();
    // "Selecionar faixa...": a rectangle given by its first and last line and column.
    void selectRange();
    void copySelectionToFile();
    void chooseBookmark();

    IWindowBench &m_bench;
    QColor m_lastColour = Qt::black;
};

} // namespace vorn
