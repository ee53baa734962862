/*
 * Registers the editor's editing actions (formatting, text transforms, block marks, selection
 * modes, bookmarks and inserts) with the workbench's action registry and runs them against the
 * bench's active editor. Most text transforms go through RunTextCommand. It turns the selection or
 * caret into a span, asks the text-command engine for the whole new text, and hands only the
 * differing middle to replaceChanged as one undo step. Formatting goes through FormatTab, which
 * both the menu actions and each tab's beforeSave hook call. The sort, fill, range and bookmark
 * dialogs are built on the stack, and their answers become a TTextCommand or a direct editor call.
 * The tab hooks are connected to tabOpened in Initialise, so only tabs opened after Initialise get
 * them.
 */
#include "workspace/ui/editingtool.h"
#include "workbench/commandids.h"
#include "workspace/ui/navigationtool.h"

#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "builder/ppoptions.h"
#include "codemodel/codemodel.h"
#include "format/formatter.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/project.h"
#include "project/projecttree.h"

#include "core/text.h"
#include "core/userprompt.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"
#include "workspace/textcommands.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/preferencesdialog.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

// Keeps only a reference to the bench, so the bench must outlive the tool; every action lambda
// reaches the active editor through it at the moment it runs.
TEditingTool::TEditingTool(IWindowBench &bench) : m_bench(bench) {}


namespace {

// The (line, index) of a character offset in `text`; lines end at CR LF,
// LF or CR as the editor counts them.
std::pair<int, int> lineIndexOf(const QString &text, qsizetype offset)
{
    int line = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n'))) {
            ++line;
            start = i + 1;
        }
    }
    return {line, int(offset - start)};
}

// Replaces what differs between the editor's text and `after` as one undo
// step, leaving the rest (markers, folds, scroll) alone.
void replaceChanged(QsciScintilla *sci, const QString &before, const QString &after)
{
    // head is the length of the common prefix of the two texts.
    qsizetype head = 0;
    const qsizetype shortest = std::min(before.size(), after.size());
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    // tail is the length of the common suffix, capped at shortest - head so it never overlaps the
    // prefix. For example, "abcd" to "abXd": head 2, tail 1, so only "c" at [2,3) is replaced with
    // after.mid(2, 1) = "X".
    qsizetype tail = 0;
    while (tail < shortest - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    // Identical texts change nothing, and no empty undo step is recorded.
    if (head == before.size() && head == after.size())
        return;
    // Both ends are measured in `before`, because the selection is set in the editor's current
    // text.
    const auto [l1, i1] = lineIndexOf(before, head);
    const auto [l2, i2] = lineIndexOf(before, before.size() - tail);
    // Selecting and replacing inside one undo action lets a single undo restore the whole command.
    sci->beginUndoAction();
    sci->setSelection(l1, i1, l2, i2);
    sci->replaceSelectedText(after.mid(head, after.size() - tail - head));
    sci->endUndoAction();
}

} // namespace

// Returns false when there is no writable editor or when the engine refuses; otherwise it returns
// true after applying the engine's text and caret.
bool TEditingTool::RunTextCommand(const TTextCommand &commandIn)
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor || editor->ReadOnly())
        return false;
    QsciScintilla *sci = editor->Texto();
    // Copied so the caller's command is left unchanged while the file name and OEM flag are filled
    // in from the tab and editor.
    TTextCommand command = commandIn;
    command.fileName = m_bench.Editors()->GetTab(-1)->FileName();
    command.oem = editor->OemMode();
    TTextSpan span;
    // With a selection, the span covers both ends, and a rectangular selection mode marks it as a
    // column span.
    if (sci->hasSelectedText()) {
        sci->getSelection(&span.line1, &span.col1, &span.line2, &span.col2);
        span.column = sci->SendScintilla(QsciScintilla::SCI_GETSELECTIONMODE) == QsciScintilla::SC_SEL_RECTANGLE;
    } else {
        // Without a selection, the span is empty at the caret, so line-based commands act on the
        // caret's line.
        sci->getCursorPosition(&span.line1, &span.col1);
        span.line2 = span.line1;
        span.col2 = span.col1;
    }
    // The snapshot the engine transforms and replaceChanged compares against must be the same
    // text.
    const QString before = editor->Text();
    const TTextOutcome outcome = vorn::RunTextCommand(before, span, command);
    // A non-empty refusal is shown, and the editor is left untouched.
    if (!outcome.refusal.isEmpty()) {
        m_bench.Prompt().ShowError(outcome.refusal);
        return false;
    }
    // Reindent and sort put the caret back at the start of the span; every other command uses the
    // caret the engine reports.
    const bool keepCaret = command.name == QLatin1String("reindent") || command.name == QLatin1String("sort");
    replaceChanged(sci, before, outcome.text);
    if (keepCaret)
        sci->setCursorPosition(span.line1, span.col1);
    else
        sci->setCursorPosition(outcome.caretLine, outcome.caretCol);
    // Focus returns to the editor after a menu or dialog has taken it.
    sci->setFocus();
    return true;
}

// Replaces the selection (if any) with `text` and leaves the caret just past what was inserted,
// all as one undo step.
void TEditingTool::insertText(const QString &text)
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor || editor->ReadOnly())
        return;
    QsciScintilla *sci = editor->Texto();
    sci->beginUndoAction();
    if (sci->hasSelectedText())
        sci->removeSelectedText();
    // The caret is moved past the inserted text by hand below, using the breaks counted in the
    // text.
    sci->insert(text);
    int line = 0, index = 0;
    sci->getCursorPosition(&line, &index);
    const QString eol = LineBreakOf(editor->Text());
    // dl is the number of line breaks in the text and di is the column after the last one. With
    // the caret at (4,7): "a\nbc" gives dl=1, di=2, so the caret goes to (5,2); "xy" gives dl=0,
    // di=2, so it goes to (4,9).
    const auto [dl, di] = lineIndexOf(text, text.size());
    sci->setCursorPosition(line + dl, dl > 0 ? di : index + di);
    sci->endUndoAction();
    Q_UNUSED(eol);
}

// Adds every editing action with its run lambda and, where given, an enabled predicate; checkable
// actions also get a SetChecked predicate that is read back after each UpdateActions.
void TEditingTool::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    // Keys the code editor hands over (Ctrl+/ ...) run the command of that name.
    // "Formatar ao salvar": a Harbour source is formatted as it is saved.
    connect(m_bench.Editors(), &TEditorPages::tabOpened, this, [this](TVornTabSheet *tab) {
        // The preference is read at each save, so toggling it affects tabs that are already open;
        // FormatTab runs non-interactively so saving never pops up messages.
        tab->beforeSave = [this, tab](const QString &) {
            if (m_bench.Preferences().FormatOnSave)
                FormatTab(tab, false, false);
        };
    });
    // Hooks every view of the tab. An editor key's command name is looked up in the registry and
    // triggered only if it exists and is enabled; unknown or disabled names do nothing.
    connect(m_bench.Editors(), &TEditorPages::tabOpened, this, [this](TVornTabSheet *tab) {
        ForEachView(tab, this, [this](TFormEditor *editor) {
            connect(editor, &TFormEditor::commandRequested, this, [this](const QString &name) {
                // Refreshed first so isEnabled reflects the editor that just asked, not a stale
                // state.
                m_bench.UpdateActions();
                if (QAction *action = m_bench.Actions().Action(name); action && action->isEnabled())
                    action->trigger();
            });
            connect(editor, &TFormEditor::declarationRequested, this,
                    [this](const QString &word, TNameRole role) {
                        m_bench.Tool<TNavigationTool>()->FindDeclaration(word, true, role);
                    });
        });
    });
    // editable needs any active editor, writable also needs it not read-only, and selection needs
    // selected text; selectionWritable needs both of the last two.
    auto editable = [this] { return m_bench.ActiveEditor() != nullptr; };
    auto writable = [this] { return m_bench.ActiveEditor() && !m_bench.ActiveEditor()->ReadOnly(); };
    auto selection = [this] { return m_bench.ActiveEditor() && m_bench.ActiveEditor()->Texto()->hasSelectedText(); };
    auto selectionWritable = [=] { return selection() && writable(); };
    // Builds a runner for the named text command; the result of RunTextCommand is dropped because
    // refusals are already shown there.
    auto text = [this](const char *name) {
        return [this, name] {
            TTextCommand c;
            c.name = QString::fromLatin1(name);
            RunTextCommand(c);
        };
    };
    // Keeps the hidden paste-special action disabled.
    auto never = [] { return false; };

    a.Add(cmd::ToolsConfigureEnviroment, tr("Configurações Gerais..."), QKeySequence(),
          [this] { ShowPreferences(); });
    // A second view of the active document beside the first (again: back to one).
    auto splittable = [this] {
        // Only a tab with a Document and no Content can be split.
        const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
        return tab && tab->Document() && !tab->Content();
    };
    a.Add(cmd::ViewSplitEditor, tr("Dividir edi&tor"), QKeySequence(), [this] {
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(-1))
            tab->SetSplit(!tab->Split());
        // Refreshes the actions so the split check mark follows the toggle.
        m_bench.UpdateActions();
    }, splittable);
    a.SetChecked(cmd::ViewSplitEditor, [this] {
        const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
        return tab && tab->Split();
    });
    // Registered so the id exists in the registry, but it is hidden and its predicate is always
    // false.
    a.Add(cmd::EditPasteSpecial, tr("Colar especial..."), QKeySequence(), [] {}, never)->setVisible(false);
    // Enabled for a writable editor whose file language is neither C nor None; the selection
    // variant also needs selected text.
    const auto harbourSource = [this](bool selection) {
        return [this, selection] {
            const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
            return tab && tab->Editor() && !tab->Editor()->ReadOnly() && SourceLanguageOf(tab->FileName()) != TSourceLanguage::C
                   && SourceLanguageOf(tab->FileName()) != TSourceLanguage::None
                   && (!selection || tab->Editor()->Texto()->hasSelectedText());
        };
    };
    a.Add(cmd::EditFormatDocument, tr("&Formatar documento"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F),
          [this] { FormatActive(false); }, harbourSource(false));
    a.Add(cmd::EditFormatSelection, tr("Formatar &seleção"), QKeySequence(), [this] { FormatActive(true); },
          harbourSource(true));
    a.Add(cmd::EditFormatOnSave, tr("Formatar a&o salvar"), QKeySequence(), [this] {
        // Only flips the preference; each tab's beforeSave hook reads it at save time.
        m_bench.Preferences().FormatOnSave = !m_bench.Preferences().FormatOnSave;
        m_bench.UpdateActions();
    });
    a.SetChecked(cmd::EditFormatOnSave, [this] { return m_bench.Preferences().FormatOnSave; });
    a.Add(cmd::EditDuplicateLine, tr("Duplicar linha"), QKeySequence(Qt::CTRL | Qt::Key_D),
          text("duplicate"), writable);
    a.Add(cmd::EditInsertDateTime, tr("Data e hora"), QKeySequence(Qt::SHIFT | Qt::Key_F7), [this] {
        // Inserts the date, then " - ", then the time, both formatted with the format strings in
        // the preferences and taken from the same instant.
        const QDateTime now = QDateTime::currentDateTime();
        insertText(FormatDateTime(m_bench.Preferences().DateFormat, now) + QStringLiteral(" - ") +
                   FormatDateTime(m_bench.Preferences().TimeFormat, now));
    }, writable);
    a.Add(cmd::EditInsertFuncName, tr("Nome de rotina aleatório"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8), [this] { insertText(RandomRoutineName() + u'('); }, writable);
    auto colour = [this](bool html) {
        return [this, html] {
            // The dialog opens on the last chosen colour. Cancelling returns an invalid colour,
            // which inserts nothing and keeps the previous one.
            const QColor chosen = QColorDialog::getColor(m_lastColour, m_bench.Window(), tr("Cor"));
            if (!chosen.isValid())
                return;
            m_lastColour = chosen;
            // HTML gives two lowercase hex digits per channel, and RGB gives decimals joined by
            // commas; for example, 255,128,0 becomes "#ff8000" or "255,128,0".
            insertText(html ? QString::asprintf("#%.2x%.2x%.2x", chosen.red(), chosen.green(), chosen.blue())
                            : QStringLiteral("%1,%2,%3").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue()));
        };
    };
    a.Add(cmd::EditInsertColorHTML, tr("Cor no Formato HTML..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7), colour(true), writable);
    a.Add(cmd::EditInsertColorRGB, tr("Cor no Formato RGB()..."),
          QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F7), colour(false), writable);
    a.Add(cmd::EditInsertFileAtCursor, tr("Arquivo na posição atual..."),
          QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { insertFileAtCursor(); }, writable);
    a.Add(cmd::EditConvertTabToSpaces, tr("Tabs para Espaços"), QKeySequence(), text("tabs-to-spaces"),
          writable);
    a.Add(cmd::EditConvertSpacesToTab, tr("Espaços para Tabs"), QKeySequence(), text("spaces-to-tabs"),
          writable);
    a.Add(cmd::EditUseOEMCharSet, tr("Conjunto de caracteres DOS (OEM)"), QKeySequence(), [this] {
        // The editor's OEM flag is also passed on in every TTextCommand by RunTextCommand.
        if (TFormEditor *e = m_bench.ActiveEditor())
            e->SetOemMode(!e->OemMode());
        m_bench.UpdateActions();
    }, editable);
    a.SetChecked(cmd::EditUseOEMCharSet, [this] { return m_bench.ActiveEditor() && m_bench.ActiveEditor()->OemMode(); });

    // Block marks and selection modes.
    auto block = [this](const char *command) {
        // Hands the named block command to the active editor as it stands.
        return [this, command] {
            if (TFormEditor *e = m_bench.ActiveEditor())
                e->RunBlockCommand(QString::fromLatin1(command));
        };
    };
    a.Add(cmd::EditStartSelection, tr("Definir início da seleção"), QKeySequence(), block("KB"), writable);
    a.Add(cmd::EditEndSelection, tr("Definir fim da seleção"), QKeySequence(), block("KK"), writable);
    a.Add(cmd::EditCancelSelection, tr("Cancelar seleção"), QKeySequence(), [this] {
        // Collapses the selection onto the caret without moving it.
        if (TFormEditor *e = m_bench.ActiveEditor()) {
            int line = 0, index = 0;
            e->Texto()->getCursorPosition(&line, &index);
            e->Texto()->setSelection(line, index, line, index);
        }
    }, selection);
    a.Add(cmd::EditGotoStartSelection, tr("Ir para o início da seleção"), QKeySequence(), [this] {
        // A negative mark line means the mark is not set, so the caret stays put.
        if (TFormEditor *e = m_bench.ActiveEditor(); e && e->BlockBeginLine() >= 0)
            e->Texto()->setCursorPosition(e->BlockBeginLine(), e->BlockBeginColumn());
    }, editable);
    a.Add(cmd::EditGotoEndSelection, tr("Ir para o final da seleção"), QKeySequence(), [this] {
        if (TFormEditor *e = m_bench.ActiveEditor(); e && e->BlockEndLine() >= 0)
            e->Texto()->setCursorPosition(e->BlockEndLine(), e->BlockEndColumn());
    }, editable);
    // The rectangle between the block marks, or between two corners typed in.
    a.Add(cmd::EditSelectBlock, tr("Selecionar &bloco"), QKeySequence(), [this] {
        // Both marks must be set; the predicate below checks the same condition, so the action is
        // disabled otherwise.
        TFormEditor *e = m_bench.ActiveEditor();
        if (!e || e->BlockBeginLine() < 0 || e->BlockEndLine() < 0)
            return;
        // The marks keep characters of their line; the rectangle is drawn in columns as shown.
        auto column = [e](int line, int index) {
            // Turns a line and character index into a position, then into Scintilla's displayed
            // column, which expands tabs; for example, index 1 after a leading tab of width 4
            // gives column 4.
            return int(e->Texto()->SendScintilla(QsciScintilla::SCI_GETCOLUMN,
                                                 static_cast<unsigned long>(e->Texto()->positionFromLineIndex(line, index))));
        };
        e->SelectRectangle(e->BlockBeginLine(), column(e->BlockBeginLine(), e->BlockBeginColumn()), e->BlockEndLine(),
                           column(e->BlockEndLine(), e->BlockEndColumn()));
    }, [this] {
        const TFormEditor *e = m_bench.ActiveEditor();
        return e && e->BlockBeginLine() >= 0 && e->BlockEndLine() >= 0;
    });
    a.Add(cmd::EditSelectRange, tr("Selecionar &faixa..."), QKeySequence(), [this] { selectRange(); },
          editable);
    auto mode = [this](int scintillaMode) {
        // UpdateActions runs afterwards so the check marks of the two mode actions follow the new
        // mode.
        return [this, scintillaMode] {
            if (TFormEditor *e = m_bench.ActiveEditor())
                e->Texto()->SendScintilla(QsciScintilla::SCI_SETSELECTIONMODE, scintillaMode);
            m_bench.UpdateActions();
        };
    };
    auto inMode = [this](int scintillaMode) {
        return [this, scintillaMode] {
            return m_bench.ActiveEditor() &&
                   m_bench.ActiveEditor()->Texto()->SendScintilla(QsciScintilla::SCI_GETSELECTIONMODE) == scintillaMode;
        };
    };
    a.Add(cmd::EditColumnBlockSelection, tr("Seleção de texto por colunas"),
          QKeySequence(Qt::CTRL | Qt::Key_Period), mode(QsciScintilla::SC_SEL_RECTANGLE), editable);
    a.SetChecked(cmd::EditColumnBlockSelection, inMode(QsciScintilla::SC_SEL_RECTANGLE));
    a.Add(cmd::EditLineBlockSelection, tr("Selecionar bloco de texto por Linhas"),
          QKeySequence(Qt::CTRL | Qt::Key_Minus), mode(QsciScintilla::SC_SEL_LINES), editable);
    a.SetChecked(cmd::EditLineBlockSelection, inMode(QsciScintilla::SC_SEL_LINES));
    a.Add(cmd::EditChangeSelection, tr("Alternar modo de seleção"), QKeySequence(), [this, inMode] {
        TFormEditor *e = m_bench.ActiveEditor();
        if (!e)
            return;
        // From stream mode the next mode is rectangle; from any other mode it is set to lines.
        const int next = inMode(QsciScintilla::SC_SEL_STREAM)() ? QsciScintilla::SC_SEL_RECTANGLE : QsciScintilla::SC_SEL_LINES;
        e->Texto()->SendScintilla(QsciScintilla::SCI_SETSELECTIONMODE, next);
        m_bench.UpdateActions();
    }, editable);

    // Text work.
    a.Add(cmd::EditSortSelection, tr("Ordenar texto..."), QKeySequence(), [this] { sortSelection(); },
          selectionWritable);
    // Copying leaves the source unchanged, so a selection is enough and a read-only editor is
    // allowed.
    a.Add(cmd::EditCopySelection, tr("Copiar seleção para..."), QKeySequence(),
          [this] { copySelectionToFile(); }, selection);
    a.Add(cmd::EditFillSelection, tr("Preencher seleção..."), QKeySequence(), [this] { fillSelection(); },
          selectionWritable);
    auto charset = [this](bool toAnsi) {
        // The selection is re-encoded through the two code pages and then selected again at the
        // same line and index coordinates.
        return [this, toAnsi] {
            TFormEditor *e = m_bench.ActiveEditor();
            if (!e || e->ReadOnly() || !e->Texto()->hasSelectedText())
                return;
            QsciScintilla *sci = e->Texto();
            int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
            sci->getSelection(&l1, &i1, &l2, &i2);
            const QString selected = sci->selectedText();
            // Encoded in one code page, read in the other; what has no place stays.
            const QString converted = toAnsi ? OemToText(EncodeText(selected, TextEncoding::Windows1252))
                                             : DecodeBytes(TextToOem(selected), TextEncoding::Windows1252);
            // The replacement is wrapped so that one undo restores the original characters.
            sci->beginUndoAction();
            sci->replaceSelectedText(converted);
            sci->endUndoAction();
            sci->setSelection(l1, i1, l2, i2);
        };
    };
    a.Add(cmd::EditCharSetOEM2Ansi, tr("&OEM para Ansi"), QKeySequence(), charset(true), selectionWritable);
    a.Add(cmd::EditCharSetAnsi2OEM, tr("&Ansi para OEM"), QKeySequence(), charset(false), selectionWritable);
    auto reselecting = [this](const char *name) {
        // Keeps the selection's coordinates and restores them after a successful case change, so
        // the block stays selected for the next command.
        return [this, name] {
            TFormEditor *e = m_bench.ActiveEditor();
            if (!e)
                return;
            int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
            e->Texto()->getSelection(&l1, &i1, &l2, &i2);
            TTextCommand c;
            c.name = QString::fromLatin1(name);
            if (RunTextCommand(c))
                e->Texto()->setSelection(l1, i1, l2, i2);
        };
    };
    a.Add(cmd::EditConvertCaseToUpperCase, tr("para Maiúsculas"), QKeySequence(), reselecting("upper"),
          selectionWritable);
    a.Add(cmd::EditConvertCaseToLowerCase, tr("para Minúsculas"), QKeySequence(), reselecting("lower"),
          selectionWritable);
    a.Add(cmd::EditConvertCapitalize, tr("Para Nome Próprio"), QKeySequence(), reselecting("proper"),
          selectionWritable);
    a.Add(cmd::EditInvert, tr("&Inverter"), QKeySequence(Qt::ALT | Qt::Key_F3), reselecting("cycle"),
          selectionWritable);
    // Comments change text: they need a writable tab too.
    a.Add(cmd::CommentSelectionAsPRG, tr("Sintaxe: // "), QKeySequence(Qt::CTRL | Qt::Key_Slash),
          text("comment-prg"), selectionWritable);
    // Each comment style is a separate named text command in the engine, used on the selected
    // lines.
    a.Add(cmd::CommentSelectionAsC, tr("Sintaxe: /* */"), QKeySequence(), text("comment-c"),
          selectionWritable);
    a.Add(cmd::CommentSelectionAsDelphi, tr("Sintaxe: {}"), QKeySequence(), text("comment-braces"),
          selectionWritable);
    // Action ids with their captions. surroundNames below holds the matching engine commands in
    // the same order, and the loop's count of 8 must equal the length of both arrays.
    const std::pair<QLatin1StringView, const char *> surrounds[] = {
        {cmd::SurroundCStyle, "{}"}, {cmd::SurroundIf, "if / endif"}, {cmd::SurroundWhile, "while /end"},
        {cmd::SurroundFor, "for / next"}, {cmd::SurroundTry, "try / catch"},
        {cmd::SurroundBegin, "begin sequence  / end"}, {cmd::SurroundFunc, "function"}, {cmd::SurroundProc, "procedure"},
    };
    const char *surroundNames[] = {"surround-c", "surround-if", "surround-while", "surround-for",
                                   "surround-try", "surround-begin", "surround-func", "surround-proc"};
    for (int i = 0; i < 8; ++i)
        a.Add(QString::fromLatin1(surrounds[i].first), QString::fromLatin1(surrounds[i].second), QKeySequence(),
              text(surroundNames[i]), writable);
    // Reindent is one of the two commands whose caret RunTextCommand keeps at the span start.
    a.Add(cmd::EditIdent, tr("Reindentar seleção..."), QKeySequence(), text("reindent"), writable);
    a.Add(cmd::EditAddIdent, tr("Aumentar indentação"), QKeySequence(), [this] {
        // Scintilla's Tab with a selection indents the selected lines instead of replacing them;
        // BACKTAB below outdents them.
        if (TFormEditor *e = m_bench.ActiveEditor())
            e->Texto()->SendScintilla(QsciScintilla::SCI_TAB);
    }, selectionWritable);
    a.Add(cmd::EditRemoveIdent, tr("Diminuir indentação"), QKeySequence(), [this] {
        if (TFormEditor *e = m_bench.ActiveEditor())
            e->Texto()->SendScintilla(QsciScintilla::SCI_BACKTAB);
    }, selectionWritable);

    // Bookmarks.
    for (int n = 0; n < 10; ++n) {
        // Ten slots, 0 to 9. Each gets a define action and a goto action whose id ends in the slot
        // number.
        a.Add(QStringLiteral("actBookMarkDefine%1").arg(n), tr("Posição %1").arg(n), QKeySequence(), [this, n] {
            if (TFormEditor *e = m_bench.ActiveEditor())
                e->ToggleBookmark(n);
        }, editable);
        a.Add(QStringLiteral("actGotoBookMark%1").arg(n), tr("Posição %1").arg(n), QKeySequence(), [this, n] {
            if (TFormEditor *e = m_bench.ActiveEditor())
                e->GotoBookmark(n);
        }, editable);
    }
    a.Add(cmd::BookMarkGotoNext, tr("Ir para o próximo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
          [this] {
              if (TFormEditor *e = m_bench.ActiveEditor())
                  e->GotoNearBookmark(true);
          }, editable);
    a.Add(cmd::BookMarkGotoPrior, tr("Ir para o anterior"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
          [this] {
              if (TFormEditor *e = m_bench.ActiveEditor())
                  e->GotoNearBookmark(false);
          }, editable);
    a.Add(cmd::BookMarkSelect, tr("Selecionar..."), QKeySequence(), [this] { chooseBookmark(); }, editable);
    a.Add(cmd::BookMarkClear, tr("Limpar todos os marcadores"), QKeySequence(), [this] {
        if (TFormEditor *e = m_bench.ActiveEditor())
            e->ClearBookmarks();
    }, editable);
}

void TEditingTool::ApplyPreferencesToEditors()
{
    // Applies the current preferences to every view of every open tab, including split views.
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        for (TFormEditor *editor : m_bench.Editors()->GetTab(i)->Views())
            editor->ApplyPreferences(m_bench.Preferences());
}

void TEditingTool::ShowPreferences()
{
    // The dialog is modal; onApplied may run while it is still open, each time preferences are
    // applied.
    TChangePreferences dialog(m_bench.Folders(), m_bench.Preferences(), m_bench.Prompt(), m_bench.Window());
    // Keywords are reloaded in every view before the preferences and the key scheme are applied
    // again.
    dialog.onApplied = [this] {
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            for (TFormEditor *editor : m_bench.Editors()->GetTab(i)->Views())
                editor->ReloadKeywords();
        ApplyPreferencesToEditors();
        m_bench.ApplyKeyScheme();
    };
    dialog.exec();
}

void TEditingTool::insertFileAtCursor()
{
    FileNameRequest request;
    request.title = tr("Abrir arquivos...");
    request.filter = FullFileFilter();
    const std::optional<QString> name = m_bench.Prompt().AskFileName(request);
    // A cancelled or empty answer inserts nothing.
    if (!name || name->isEmpty())
        return;
    QFile f(*name);
    if (!f.open(QIODevice::ReadOnly)) {
        m_bench.Prompt().ShowError(tr("Não foi possível ler o arquivo \"%1\": %2").arg(*name, f.errorString()));
        return;
    }
    // Files over 10 MiB (10,485,760 bytes) need a yes, with No as the default answer.
    if (f.size() > 10 * 1024 * 1024 &&
        m_bench.Prompt().Message(tr("O arquivo \"%1\" tem mais de 10 MB. Deseja inseri-lo assim mesmo?").arg(*name),
                             tr("Inserir arquivo"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    const QByteArray bytes = f.readAll();
    // Checked after readAll, because the open may succeed while the read still fails.
    if (f.error() != QFileDevice::NoError) {
        m_bench.Prompt().ShowError(tr("Não foi possível ler o arquivo \"%1\": %2").arg(*name, f.errorString()));
        return;
    }
    // Any NUL byte marks the file as binary and asks for confirmation, with No as the default.
    if (bytes.contains('\0') &&
        m_bench.Prompt().Message(tr("O arquivo \"%1\" parece binário (contém bytes nulos). Deseja inseri-lo assim mesmo?")
                                 .arg(*name),
                             tr("Inserir arquivo"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    // The bytes are decoded by DecodeTextBytes and inserted at the caret as one undo step through
    // insertText.
    insertText(DecodeTextBytes(bytes).text);
}

void TEditingTool::sortSelection()
{
    // The checkboxes are children of the stack dialog, so they are deleted when it goes out of
    // scope after their state has been read.
    QDialog dialog(m_bench.Window());
    dialog.setWindowTitle(tr("Ordenar texto"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *descending = new QCheckBox(tr("&Ordem inversa"), &dialog);
    auto *ignoreCase = new QCheckBox(tr("&Ignorar maiúsculas/minúsculas"), &dialog);
    auto *numeric = new QCheckBox(tr("Ordenar como &números"), &dialog);
    layout->addWidget(descending);
    layout->addWidget(ignoreCase);
    layout->addWidget(numeric);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TTextCommand c;
    c.name = QStringLiteral("sort");
    // The three boxes fill the sort options in the order descending, ignore case, numeric.
    c.sort = {descending->isChecked(), ignoreCase->isChecked(), numeric->isChecked()};
    // The span comes from the current selection, which the action's predicate requires, and the
    // caret returns to the span start afterwards.
    RunTextCommand(c);
}

void TEditingTool::selectRange()
{
    TFormEditor *e = m_bench.ActiveEditor();
    if (!e)
        return;
    QsciScintilla *sci = e->Texto();
    // The corners of the selection there is (or the caret), as shown.
    auto corner = [sci](long position, long virtualSpace) {
        // Turns a position into its line and displayed column, adding the virtual space that a
        // rectangle can have beyond the end of a line.
        const int line = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
        const int column = int(sci->SendScintilla(QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(position)) + virtualSpace);
        return std::pair{line, column};
    };
    // A rectangle reports its anchor and caret with virtual space; a stream selection or a bare
    // caret uses the plain anchor and current position with none.
    const bool rectangle = sci->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE);
    const auto [anchorLine, anchorColumn] =
        rectangle ? corner(sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHOR),
                           sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE))
                  : corner(sci->SendScintilla(QsciScintilla::SCI_GETANCHOR), 0);
    const auto [caretLine, caretColumn] =
        rectangle ? corner(sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONCARET),
                           sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE))
                  : corner(sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 0);
    QDialog dialog(m_bench.Window());
    dialog.setObjectName(QStringLiteral("SelectRangeDialog"));
    dialog.setWindowTitle(tr("Selecionar faixa"));
    auto *form = new QFormLayout(&dialog);
    // Spin boxes show 1-based values: value + 1, with a range of 1 up to the maximum (at least 1).
    auto spin = [&](int value, int maximum) {
        auto *box = new QSpinBox(&dialog);
        box->setRange(1, std::max(1, maximum));
        box->setValue(value + 1);
        return box;
    };
    const int lines = sci->lines();
    QSpinBox *fromLine = spin(std::min(anchorLine, caretLine), lines);
    QSpinBox *fromColumn = spin(std::min(anchorColumn, caretColumn), 100000);
    QSpinBox *toLine = spin(std::max(anchorLine, caretLine), lines);
    QSpinBox *toColumn = spin(std::max(anchorColumn, caretColumn), 100000);
    fromLine->setObjectName(QStringLiteral("FromLine"));
    fromColumn->setObjectName(QStringLiteral("FromColumn"));
    toLine->setObjectName(QStringLiteral("ToLine"));
    toColumn->setObjectName(QStringLiteral("ToColumn"));
    form->addRow(tr("&Da linha:"), fromLine);
    form->addRow(tr("Da &coluna:"), fromColumn);
    form->addRow(tr("&Até a linha:"), toLine);
    form->addRow(tr("A&té a coluna:"), toColumn);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Queued so the hook runs once exec's event loop has the dialog on screen; capturing by
    // reference is fine because exec blocks until the dialog closes.
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(&dialog, [&] { m_bench.DialogHook()(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rectangle ends after its last column.
    e->SelectRectangle(fromLine->value() - 1, fromColumn->value() - 1, toLine->value() - 1, toColumn->value());
    // A to-column of 10 is passed as 10, so column index 9, shown as column 10, is inside the
    // rectangle.
    sci->setFocus();
}

void TEditingTool::fillSelection()
{
    TFormEditor *e = m_bench.ActiveEditor();
    if (!e)
        return;
    // Runs when either the selection mode is rectangular or the current selection is a rectangle;
    // anything else is refused with a message.
    if (e->Texto()->SendScintilla(QsciScintilla::SCI_GETSELECTIONMODE) != QsciScintilla::SC_SEL_RECTANGLE &&
        !(e->Texto()->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE))) {
        m_bench.Prompt().ShowError(tr("Esta opção só pode ser executada em textos selecionados no modo COLUNA."));
        return;
    }
    QDialog dialog(m_bench.Window());
    dialog.setWindowTitle(tr("Preencher seleção"));
    auto *form = new QFormLayout(&dialog);
    auto *start = new QLineEdit(&dialog);
    auto *end = new QLineEdit(&dialog);
    auto *body = new QLineEdit(&dialog);
    auto *trimEnd = new QCheckBox(tr("&Remover espaços do fim das linhas"), &dialog);
    auto *trimStart = new QCheckBox(tr("Remover espaços do início das linhas"), &dialog);
    auto *exact = new QCheckBox(tr("Preencher seleção com a qtde exata de bytes"), &dialog);
    form->addRow(tr("No início das linhas:"), start);
    form->addRow(tr("No final das linhas:"), end);
    form->addRow(tr("Na seleção:"), body);
    form->addRow(trimEnd);
    form->addRow(trimStart);
    form->addRow(exact);
    // Also enables the exact-bytes option only when there is text to fill with.
    auto warn = [&] {
        // Red while the start does not end with a blank or the end does not begin with one.
        const bool odd = (!start->text().isEmpty() && !start->text().endsWith(u' ')) ||
                         (!end->text().isEmpty() && !end->text().startsWith(u' '));
        const QString style = odd ? QStringLiteral("QLineEdit { background: red; color: white; }") : QString();
        start->setStyleSheet(style);
        end->setStyleSheet(style);
        exact->setEnabled(!body->text().isEmpty());
    };
    connect(start, &QLineEdit::textChanged, &dialog, warn);
    connect(end, &QLineEdit::textChanged, &dialog, warn);
    connect(body, &QLineEdit::textChanged, &dialog, warn);
    // Called once before showing so the colours and the enabled state match the empty fields.
    warn();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TTextCommand c;
    c.name = QStringLiteral("fill");
    // Exact counts only while enabled, so a box left checked before the body text was cleared is
    // ignored.
    c.fill = {start->text(), end->text(), body->text(), exact->isChecked() && exact->isEnabled(), trimEnd->isChecked(),
              trimStart->isChecked()};
    // The column block as the text commands see it.
    QsciScintilla *sci = e->Texto();
    // The span comes from the rectangle's anchor and caret; only the lines are put in order here,
    // and the columns stay as the anchor and caret give them.
    TTextSpan span;
    const long anchor = sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHOR);
    const long caret = sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONCARET);
    sci->lineIndexFromPosition(int(anchor), &span.line1, &span.col1);
    sci->lineIndexFromPosition(int(caret), &span.line2, &span.col2);
    if (span.line1 > span.line2)
        std::swap(span.line1, span.line2);
    span.column = true;
    const QString before = e->Text();
    const TTextOutcome outcome = vorn::RunTextCommand(before, span, c);
    if (!outcome.refusal.isEmpty()) {
        m_bench.Prompt().ShowError(outcome.refusal);
        return;
    }
    // Only the differing text is replaced as one undo step; unlike RunTextCommand, the caret is
    // not set here.
    replaceChanged(sci, before, outcome.text);
}

void TEditingTool::copySelectionToFile()
{
    TFormEditor *e = m_bench.ActiveEditor();
    if (!e || !e->Texto()->hasSelectedText())
        return;
    FileNameRequest request;
    request.save = true;
    request.title = tr("Copiar seleção para...");
    request.filter = FullFileFilter();
    const std::optional<QString> name = m_bench.Prompt().AskFileName(request);
    if (!name || name->isEmpty())
        return;
    // The index of a tab already showing that file, or negative when none.
    const int open = m_bench.Editors()->FindTabByFileName(*name);
    // If that tab has unsaved edits, writing needs a yes, with No as the default, because
    // reloading it discards them.
    if (open >= 0 && m_bench.Editors()->GetTab(open)->Changed() &&
        m_bench.Prompt().Message(tr("O arquivo \"%1\" está aberto com alterações não salvas, que serão perdidas ao "
                                "recarregá-lo. Deseja gravar a seleção nele assim mesmo?")
                                 .arg(*name),
                             tr("Copiar seleção"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    QString error;
    const QString selected = e->Texto()->selectedText();
    // The encoding is picked from the selected text and the editor's own encoding; on failure, the
    // message carries the writer's error.
    if (!WriteTextFile(*name, selected, EncodingForWriting(selected, e->Encoding()), &error)) {
        m_bench.Prompt().ShowError(tr("Não foi possível gravar \"%1\": %2").arg(*name, error));
        return;
    }
    m_bench.Prompt().ShowInfo(tr("Arquivo \"%1\" salvo com sucesso!").arg(*name));
    // An open tab has its changed flag cleared, matching the warning above, before CheckDiskChange
    // looks at the new file; then it is brought to the front.
    if (open >= 0) {
        TVornTabSheet *tab = m_bench.Editors()->GetTab(open);
        tab->SetChanged(false);
        tab->CheckDiskChange();
        m_bench.Pages()->setCurrentIndex(open);
    } else {
        // With no tab showing the file, it is opened in a new one.
        m_bench.Editors()->OpenFile(*name, QString(), true);
    }
}

void TEditingTool::chooseBookmark()
{
    TFormEditor *e = m_bench.ActiveEditor();
    if (!e)
        return;
    QDialog dialog(m_bench.Window());
    dialog.setWindowTitle(tr("Ir para marcador..."));
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QTreeWidget(&dialog);
    list->setHeaderLabels({tr("#"), tr("Linha"), tr("Conteúdo")});
    list->setRootIsDecorated(false);
    layout->addWidget(list);
    // Made 0-based to compare with bookmark lines; CaretLine is 1-based.
    const int caret = e->CaretLine() - 1;
    QTreeWidgetItem *current = nullptr;
    int best = -1;
    for (int n = 0; n < 10; ++n) {
        const int line = e->BookmarkLine(n);
        if (line < 0)
            continue;
        auto *row = new QTreeWidgetItem(
            list, {QString::number(n), QString::number(line + 1), e->Texto()->text(line).trimmed()});
        // The 0-based line is stored in the row, and the jump reads it from there rather than from
        // the shown text.
        row->setData(0, Qt::UserRole, line);
        if (line <= caret && line > best) {
            best = line;
            current = row;
        }
    }
    list->sortItems(1, Qt::AscendingOrder);
    if (current)
        list->setCurrentItem(current);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click accepts at once, using the clicked row as current.
    connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return;
    const int line = list->currentItem()->data(0, Qt::UserRole).toInt();
    e->Texto()->setCursorPosition(line, 0);
    e->Texto()->ensureLineVisible(line);
}

bool TEditingTool::FormatActive(bool selectionOnly)
{
    // Interactive, so non-Harbour files and skipped regions are reported to the user.
    return FormatTab(m_bench.Editors()->GetTab(-1), selectionOnly, true);
}

// Returns true only when the formatter changed the text. A missing, read-only or non-Harbour tab
// returns false; interactive decides whether messages are shown.
bool TEditingTool::FormatTab(TVornTabSheet *tab, bool selectionOnly, bool interactive)
{
    TFormEditor *editor = tab ? tab->Editor() : nullptr;
    if (!editor || editor->ReadOnly())
        return false;
    // An unnamed tab is treated as a .prg source so it passes the language check and the formatter
    // gets a name.
    const QString fileName = tab->FileName().isEmpty() ? QStringLiteral("sem-nome.prg") : tab->FileName();
    const TSourceLanguage language = SourceLanguageOf(fileName);
    if (language == TSourceLanguage::None || language == TSourceLanguage::C) {
        if (interactive)
            m_bench.Prompt().ShowInfo(tr("Só fontes Harbour (.prg, .ch) são formatados."));
        return false;
    }
    QsciScintilla *sci = editor->Texto();
    TFormatRange range;
    if (selectionOnly) {
        int line1 = 0, index1 = 0, line2 = 0, index2 = 0;
        sci->getSelection(&line1, &index1, &line2, &index2);
        // A negative start line means there is no selection, so nothing is formatted.
        if (line1 < 0)
            return false;
        // A selection that ends at the start of a line does not take that line.
        if (line2 > line1 && index2 == 0)
            --line2;
        range = {line1, line2};
    }
    // The project's folders and defines, the settings file found for the source.
    const TProject *project = m_bench.Projects().Current();
    // A tab bound to a unit uses the project that owns that unit when it is found; otherwise it
    // uses the current project.
    if (tab->UnitID() != 0)
        if (const TProjectList::UnitRef ref = m_bench.Projects().FindByUnitID(tab->UnitID(), tab->FileName()); ref.project)
            project = ref.project;
    QStringList settingsErrors;
    // Problems in the settings file are collected and shown only in interactive runs.
    const TFormatOptions options = FormatOptionsFor(fileName, QString(), &settingsErrors);
    const TFormatResult result =
        FormatSource(fileName, editor->Text().toUtf8(), options, PreprocessorOptionsFor(project, &m_bench.Compilers()), range);
    if (result.Changed()) {
        // Each changed run of lines replaced, from the last up: one undo step.
        int caretLine = 0, caretIndex = 0;
        // Edits are applied from the last to the first, so each one's line numbers still hold
        // after later runs change the line count.
        sci->getCursorPosition(&caretLine, &caretIndex);
        sci->beginUndoAction();
        for (auto it = result.Edits.rbegin(); it != result.Edits.rend(); ++it) {
            const long from = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(it->FirstLine));
            const int endLine = it->FirstLine + it->LineCount;
            const long to = endLine < sci->lines() ? sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(endLine))
                                                   : sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
            sci->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
            sci->SendScintilla(QsciScintilla::SCI_SETTARGETEND, static_cast<unsigned long>(to));
            sci->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(it->Text.size()), it->Text.constData());
        }
        sci->endUndoAction();
        // The caret returns to its old line, clamped to the last line, and then moves to the first
        // non-blank character of that line.
        sci->setCursorPosition(std::min(caretLine, std::max(0, sci->lines() - 1)), 0);
        sci->SendScintilla(QsciScintilla::SCI_VCHOME);
    }
    if (interactive) {
        QStringList notes = settingsErrors;
        for (const TFormatDiagnostic &d : result.Diagnostics)
            notes << tr("Linha %1: %2").arg(d.Line + 1).arg(d.Message);
        if (!notes.isEmpty())
            m_bench.Prompt().ShowInfo(tr("Trechos deixados como estavam:") + u'\n' + notes.mid(0, 20).join(u'\n'));
    }
    // The result does not depend on whether any notes were shown.
    return result.Changed();
}

} // namespace vorn
