#pragma once
// Find and replace in a code editor: the search state kept for the program's
// run, the find and replace dialogs (with their histories in the settings
// file), the search itself on the editor's text, and the question before
// each replacement.

#include "core/userprompt.h"
#include "search/ui/confirmreplacedialog.h"
#include "search/ui/findreplacedialog.h"

#include <QString>
#include <functional>

class QsciScintilla;

namespace vorn {

struct TSearchState
{
    bool SearchBackwards = false;
    bool SearchCaseSensitive = false;
    bool SearchFromCaret = false;
    bool SearchSelectionOnly = false;
    bool SearchWholeWords = false;
    bool SearchRegex = false;
    QString SearchText;
    QString SearchTextHistory;
    QString ReplaceText;
    QString ReplaceTextHistory;
    bool ContinueFromCaret = false;
};
TSearchState &SearchState();

// The editors' find and replace dialog and their "replace this occurrence?".
TFindDialogLook EditorFindLook();
TConfirmReplaceLook EditorConfirmLook();

// Runs the search (or the replace run) on `editor` with the search state;
// false when nothing was found (the beep and the box were shown). `confirm`
// answers for each occurrence of a replace run (the box when empty).
using TConfirm = std::function<TReplaceAnswer(const QString &matched, int line, int column)>;
bool SearchAgain(QsciScintilla *editor, IUserPrompt &prompt, bool replace, bool backwards, bool fromDialog,
                 const TConfirm &confirm = {});

// The find or replace dialog for `editor`; false when cancelled.
bool ShowSearchDialog(QsciScintilla *editor, IUserPrompt &prompt, bool replace, bool findFromBeginDoc,
                      const QString &settingsFile,
                      const TConfirm &confirm = {}, const std::function<void(TFindReplaceDialog &)> &shown = {});

} // namespace vorn
