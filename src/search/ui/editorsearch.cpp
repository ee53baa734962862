/*
 * Find and replace on a QsciScintilla, driven by one shared TSearchState. ShowSearchDialog fills
 * the find or replace dialog from that state, from the editor's selection and from the histories
 * in the settings file. It saves the histories, copies the confirmed fields back into the state
 * and runs SearchAgain. SearchAgain is also called on its own to repeat a search. It turns the
 * state into Scintilla search flags and a target range. Then it either selects the next match or
 * runs a replace loop inside one undo action, asking about each occurrence through a TConfirm.
 * Patterns, replacements and matched text pass through UTF-8 on their way to and from the editor.
 */
#include "search/ui/editorsearch.h"

#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "search/ui/searchwindowparts.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QComboBox>

namespace vorn {

namespace {

// The items in the box's order, so the newest history entry stays first when it is stored.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The word at the caret, as the editor sees it.
QString wordAtCaret(QsciScintilla *editor)
{
    // With onlyWordCharacters true, a caret that is not touching a word gives start == end, so the
    // result is an empty string.
    const long pos = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long start = editor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, pos, true);
    const long end = editor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, pos, true);
    if (end <= start)
        return QString();
    // The last byte that bytes() returns is dropped, so only the range's own bytes are decoded.
    return QString::fromUtf8(editor->bytes(int(start), int(end)).chopped(1));
}

} // namespace

// A function-local static: one state for the whole run, created on first use and shared by the
// dialog, SearchAgain and the find bar.
TSearchState &SearchState()
{
    static TSearchState state;
    return state;
}

TFindDialogLook EditorFindLook()
{
    TFindDialogLook look;
    look.find = {QStringLiteral("TextSearchDialog"), QObject::tr("Localizar"), QObject::tr("&Localize!")};
    look.replace = {QStringLiteral("TextReplaceDialog"), QObject::tr("Substituir Texto"), QObject::tr("S&ubstituir!")};
    look.heading = true;
    look.textLabel = QObject::tr("Procurar &Por:");
    look.replacementLabel = QObject::tr("&Substituir por:");
    look.histories = true;
    look.textObjectName = QStringLiteral("cbSearchText");
    look.replacementObjectName = QStringLiteral("cbReplaceText");
    look.optionsTitle = QObject::tr("Opções de pesquisa");
    look.options = {{TFindOption::CaseSensitive, QObject::tr("&Diferenciar Maiusc/Minusc.")},
                    {TFindOption::WholeWords, QObject::tr("Apenas palavras &inteiras")},
                    {TFindOption::FromCaret, QObject::tr("Procurar a partir da posição atual do &cursor")},
                    {TFindOption::SelectionOnly, QObject::tr("Texto &selecionado apenas")},
                    {TFindOption::Regex, QObject::tr("Usar expressão &Regular")}};
    look.directionTitle = QObject::tr("Localizar Texto");
    look.forwardsText = QObject::tr("Texto a&baixo");
    look.backwardsText = QObject::tr("Texto aci&ma");
    look.okObjectName = QStringLiteral("btnOK");
    return look;
}

// Replace is listed first, so it is the default button and takes the focus in Prepare.
TConfirmReplaceLook EditorConfirmLook()
{
    TConfirmReplaceLook look;
    look.objectName = QStringLiteral("ConfirmReplaceDialog");
    look.caption = QObject::tr("Confirmar Substituição");
    look.size = QSize(360, 110);
    look.icon = true;
    look.question = QObject::tr("Deseja substibuir esta ocorrência de \"%1\"?");
    look.questionObjectName = QStringLiteral("lblConfirmation");
    look.answers = {{TReplaceAnswer::Replace, QObject::tr("&Sim")},
                    {TReplaceAnswer::Skip, QObject::tr("&Não")},
                    {TReplaceAnswer::Cancel, QObject::tr("Cancelar")},
                    {TReplaceAnswer::ReplaceAll, QObject::tr("Sim para &Todos")}};
    return look;
}

bool SearchAgain(QsciScintilla *editor, IUserPrompt &prompt, bool replace, bool backwards, bool fromDialog,
                 const TConfirm &confirmIn)
{
    TSearchState &s = SearchState();
    // A repeat search, not started from the dialog, with text selected.
    if (!fromDialog && editor->hasSelectedText()) {
        // F3 on a selection: that text, searched from right after the selection's end.
        s.SearchText = editor->selectedText();
        const long start = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
        const long end = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
        // The selection collapses to its end, or to its start when searching backwards, so the
        // search begins just past the selected text instead of finding it again. The options are
        // reset, which also keeps this search from being limited to the now empty selection.
        editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, backwards ? start : end);
        s.ContinueFromCaret = true;
        s.SearchCaseSensitive = s.SearchSelectionOnly = s.SearchWholeWords = s.SearchRegex = false;
    }
    const QByteArray pattern = s.SearchText.toUtf8();
    const QByteArray replacement = s.ReplaceText.toUtf8();
    int flags = 0;
    if (s.SearchCaseSensitive)
        flags |= QsciScintilla::SCFIND_MATCHCASE;
    if (s.SearchWholeWords)
        flags |= QsciScintilla::SCFIND_WHOLEWORD;
    // Regular expressions use Scintilla's C++11 std::regex engine.
    if (s.SearchRegex)
        flags |= QsciScintilla::SCFIND_REGEXP | QsciScintilla::SCFIND_CXX11REGEX;
    editor->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, flags);
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    long rangeStart = 0, rangeEnd = length;
    // Selection-only narrows the range only while text is actually selected; otherwise the whole
    // document is searched.
    if (s.SearchSelectionOnly && editor->hasSelectedText()) {
        rangeStart = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
        rangeEnd = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    }
    const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    // The caret replaces the range end only when continuing outside selection-only mode, so a
    // selection-only search always covers its whole selection.
    long from = backwards ? rangeEnd : rangeStart;
    if (s.ContinueFromCaret && !s.SearchSelectionOnly)
        from = caret;
    // Scintilla searches backwards when the target start lies after the target end, so
    // searchFrom(from, rangeStart) searches backwards. It returns the match start or -1, and
    // leaves the target set to the match.
    auto searchFrom = [&](long position, long limit) {
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, position);
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, limit);
        return editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
    };
    bool found = false;
    if (!replace) {
        const long at = backwards ? searchFrom(from, rangeStart) : searchFrom(from, rangeEnd);
        if (at >= 0) {
            found = true;
            const long end = editor->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            editor->SendScintilla(QsciScintilla::SCI_SETSEL, at, end);
            editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        }
    } else {
        // One undo step for the whole run; each replacement is skipped past,
        // and an empty match moves on by one character.
        std::unique_ptr<TConfirmReplaceDialog> box;
        // The default confirm creates the box on the first question only, reuses it for the rest
        // of this run, and destroys it when `box` goes out of scope at the end of this block. It
        // places the box beside the occurrence's pixel position, mapped from the viewport to the
        // screen, inside the editor's rectangle on screen.
        const TConfirm confirm = confirmIn ? confirmIn : TConfirm([&](const QString &matched, int line, int column) {
            if (!box)
                box = std::make_unique<TConfirmReplaceDialog>(EditorConfirmLook(), editor->window());
            const long pos = editor->positionFromLineIndex(line, column);
            const QPoint point = editor->viewport()->mapToGlobal(
                QPoint(int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, pos)),
                       int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos))));
            const int lineHeight = int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
            const QRect rect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
            box->Prepare(matched);
            box->PlaceBeside(rect, point.x(), point.y(), point.y() + lineHeight);
            return box->Ask();
        });
        // Once ReplaceAll has been answered, `all` stops the questions and every later occurrence
        // is replaced.
        bool all = false;
        long position = from;
        // `end` follows the range end through the edits: a 5-byte match replaced by 2 bytes moves
        // it 3 bytes earlier.
        long end = rangeEnd;
        long lastStart = -1, lastEnd = -1;
        // Grouping the edits in one undo action lets a single undo take back the whole run.
        editor->beginUndoAction();
        for (;;) {
            const long at = searchFrom(position, end);
            if (at < 0)
                break;
            found = true;
            const long matchEnd = editor->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            const QByteArray matched = editor->bytes(int(at), int(matchEnd)).chopped(1);
            TReplaceAnswer answer = TReplaceAnswer::Replace;
            if (!all) {
                // Nothing to ask when the occurrence already reads as its replacement.
                if (!s.SearchRegex && matched == replacement)
                    answer = TReplaceAnswer::Skip;
                else {
                    // Show the occurrence the question is about.
                    editor->SendScintilla(QsciScintilla::SCI_SETSEL, at, matchEnd);
                    editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
                    int line = 0, index = 0;
                    editor->lineIndexFromPosition(int(at), &line, &index);
                    answer = confirm(QString::fromUtf8(matched), line, index);
                }
            }
            // Cancel stops the loop; the replacements already made stay in place and remain one
            // undo step.
            if (answer == TReplaceAnswer::Cancel)
                break;
            if (answer == TReplaceAnswer::ReplaceAll)
                all = true;
            // A skipped match resumes at its end. A replaced one resumes after the written text,
            // so the new text is never searched again: replacing "a" with "aa" does not loop.
            long next = matchEnd;
            if (answer != TReplaceAnswer::Skip) {
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, at);
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, matchEnd);
                // SCI_REPLACETARGETRE expands the regular expression's tagged groups in the
                // replacement. Both messages return the length of the text actually written, which
                // can differ from the replacement's own length under a regular expression.
                const long written = editor->SendScintilla(s.SearchRegex ? QsciScintilla::SCI_REPLACETARGETRE
                                                                         : QsciScintilla::SCI_REPLACETARGET,
                                                           replacement.size(), replacement.constData());
                end += written - (matchEnd - at);
                next = at + written;
            }
            // The span handled last (the written text, or the skipped match) is kept for the final
            // selection.
            lastStart = at;
            lastEnd = next;
            if (matchEnd == at) // an empty match: on by one character
                next = editor->SendScintilla(QsciScintilla::SCI_POSITIONAFTER, next);
            // At the end of the document SCI_POSITIONAFTER cannot move past an empty match, so
            // next stays equal to at; the loop stops instead of matching the same empty spot
            // forever.
            if (next >= end && matchEnd == at && next == at)
                break;
            position = next;
            if (position > end)
                break;
        }
        editor->endUndoAction();
        if (lastStart >= 0) { // the caret stays on the last occurrence handled
            editor->SendScintilla(QsciScintilla::SCI_SETSEL, lastStart, lastEnd);
            editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        }
    }
    // `found` is also true when every occurrence was skipped or the run was cancelled, so the beep
    // and message come only when nothing matched at all.
    if (!found) {
        QApplication::beep();
        prompt.Message(QCoreApplication::translate("EditorSearch", "Texto não encontrado:\"%1\"").arg(s.SearchText),
                             QCoreApplication::translate("EditorSearch", "Não localizado!"),
                             PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
    }
    return found;
}

bool ShowSearchDialog(QsciScintilla *editor, IUserPrompt &prompt, bool replace, bool findFromBeginDoc,
                      const QString &settingsFile,
                      const TConfirm &confirm, const std::function<void(TFindReplaceDialog &)> &shown)
{
    TSearchState &s = SearchState();
    // This stays true when the dialog is cancelled; a confirmed dialog overwrites it with the
    // box's own choice.
    s.SearchFromCaret = true;
    TFindReplaceDialog dialog(EditorFindLook(), editor->window());
    const PrivateProfile settings(settingsFile);
    dialog.TextHistory()->addItems(SearchHistory(settings, QStringLiteral("FindTextMRUitems")));
    if (replace) {
        // The stored list, with this run's entries first.
        QStringList items = s.ReplaceTextHistory.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &stored : SearchHistory(settings, QStringLiteral("ReplaceTextMRUitems")))
            if (!items.contains(stored))
                items << stored;
        dialog.ReplacementHistory()->addItems(items);
    }
    // The text: a one-line selection's first 80 characters, else the word at the caret.
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    editor->getSelection(&l1, &i1, &l2, &i2);
    TFindFields fields;
    // A selection spanning several lines falls back to the word at the caret.
    fields.text = editor->hasSelectedText() && l1 == l2 ? editor->selectedText().left(80) : wordAtCaret(editor);
    fields.replacement = s.ReplaceText;
    fields.backwards = s.SearchBackwards;
    fields.caseSensitive = s.SearchCaseSensitive;
    fields.fromCaret = findFromBeginDoc;
    fields.selectionOnly = s.SearchSelectionOnly;
    fields.wholeWords = s.SearchWholeWords;
    fields.regex = s.SearchRegex;
    if (shown)
        QMetaObject::invokeMethod(&dialog, [&] { shown(dialog); }, Qt::QueuedConnection);
    const bool confirmed = dialog.Run(replace, fields) != TFindReplaceDialog::Closed::Cancel;
    // The lists are kept whether or not the dialog was confirmed.
    if (replace)
        SaveSearchHistories(settingsFile, {{dialog.TextHistory(), "FindTextMRUitems"},
                                           {dialog.ReplacementHistory(), "ReplaceTextMRUitems"}});
    else
        SaveSearchHistories(settingsFile, {{dialog.TextHistory(), "FindTextMRUitems"}});
    if (!confirmed)
        return false;
    s.SearchBackwards = fields.backwards;
    s.SearchCaseSensitive = fields.caseSensitive;
    s.SearchFromCaret = fields.fromCaret;
    s.SearchSelectionOnly = fields.selectionOnly;
    s.SearchWholeWords = fields.wholeWords;
    s.SearchRegex = fields.regex;
    s.SearchText = fields.text;
    // Only the first 10 entries of each history are kept, joined with "\r\n" to match the split
    // above.
    s.SearchTextHistory = itemsOf(dialog.TextHistory()).mid(0, 10).join(QStringLiteral("\r\n"));
    if (replace) {
        s.ReplaceText = fields.replacement;
        s.ReplaceTextHistory = itemsOf(dialog.ReplacementHistory()).mid(0, 10).join(QStringLiteral("\r\n"));
    }
    // The first search follows the dialog's from-caret option. After it, ContinueFromCaret is set,
    // so the next repeat search goes on from where this one left the caret.
    s.ContinueFromCaret = s.SearchFromCaret;
    // A confirmed dialog with empty text still returns true but searches nothing.
    if (!s.SearchText.isEmpty()) {
        SearchAgain(editor, prompt, replace, s.SearchBackwards, true, confirm);
        s.ContinueFromCaret = true;
    }
    return true;
}

} // namespace vorn
