/*
 * Connects the code model to the editor's Scintilla views in two ways: text indicators that colour
 * names by their kind, and a gutter marker with a menu of quick fixes for the caret. Initialise
 * registers both commands and a 250 ms single-shot timer. Caret, selection, tab and model events
 * restart that timer, and when it fires updateLightBulb asks FixesAtCaret whether to mark the
 * caret's line. RefreshColours runs when a file's analysis lands or the model changes. It clears
 * and refills seven indicators from SemanticTokens, but only after modelReadsTab agrees the model
 * read the tab's text. ApplyFix previews a fix as - and + lines, checks that the text did not
 * change meanwhile, turns line and UTF-16 column places into UTF-8 byte offsets and hands the
 * sorted edits to ReplaceRanges. prepare must run on a view before its markers or indicators are
 * used, and a view property makes repeated calls do nothing.
 */
#include "workspace/ui/codeinsighttool.h"

#include "codemodel/semantictokens.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "search/replacefiles.h"
#include "workbench/commandids.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The colours of the kinds of names, in the order of the indicators.
const QColor kSemanticColours[TCodeInsightTool::kSemanticIndicators] = {
    QColor(0x00, 0x5F, 0x87), // LOCAL
    QColor(0x87, 0x00, 0xAF), // STATIC
    QColor(0x87, 0x5F, 0x00), // field
    QColor(0xAF, 0x00, 0x5F), // memvar
    QColor(0x00, 0x87, 0x5F), // parameter
    QColor(0xAF, 0x5F, 0x00), // #define, rule
    QColor(0x5F, 0x5F, 0xAF), // method, message
};

// Returns an offset from 0 to 6 into kSemanticColours. Method and Property share 6. -1 means the
// kind gets no colour, and RefreshColours skips such tokens.
int IndicatorOf(TSemanticKind kind)
{
    switch (kind) {
    case TSemanticKind::Local: return 0;
    case TSemanticKind::Static: return 1;
    case TSemanticKind::Field: return 2;
    case TSemanticKind::Memvar: return 3;
    case TSemanticKind::Parameter: return 4;
    case TSemanticKind::Macro: return 5;
    case TSemanticKind::Method: case TSemanticKind::Property: return 6;
    default: return -1;
    }
}

// Paints the 14×14 gutter marker at run time: a filled circle above a small grey rectangle, on a
// transparent background so the margin shows through. The half-pixel coordinates keep the
// one-pixel pen on whole pixels.
QPixmap LightBulb()
{
    QPixmap bulb(14, 14);
    bulb.fill(Qt::transparent);
    QPainter p(&bulb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xFF, 0xD0, 0x20));
    p.drawEllipse(QRectF(2.5, 0.5, 9, 9));
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(QRectF(4.5, 9.5, 5, 3.5));
    return bulb;
}

// A place of a view as the code model counts: 0-based line, UTF-16 column.
std::pair<int, int> PlaceOf(QsciScintilla *view, long position)
{
    // Scintilla positions are UTF-8 byte offsets. The column comes from decoding the line's bytes
    // before the position and counting UTF-16 units. For the line "é abc", a position 5 bytes past
    // the line start covers "é ab" (2+1+1+1 bytes), so the column is 4.
    const int line = int(view->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
    const long start = view->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const QByteArray bytes = view->text(line).toUtf8();
    return {line, int(QString::fromUtf8(bytes.left(position - start)).size())};
}

// The byte offset in the UTF-8 text of a 0-based line and UTF-16 column.
qsizetype ByteOffset(const QString &text, const std::vector<qsizetype> &lineStarts, int line, int column)
{
    // A negative line clamps to offset 0. A line past the last clamps to the end of the text in
    // bytes.
    if (line < 0)
        return 0;
    if (size_t(line) >= lineStarts.size())
        return text.toUtf8().size();
    // A line ends at its newline (the next line's start minus one), or at the text's length on the
    // last line. A column past that end therefore stops there instead of spilling into the next
    // line, and a negative column counts as 0.
    const qsizetype lineEnd = size_t(line) + 1 < lineStarts.size() ? lineStarts[size_t(line) + 1] - 1 : text.size();
    const qsizetype at = std::min(lineStarts[size_t(line)] + std::max(column, 0), lineEnd);
    return QStringView(text).left(at).toUtf8().size();
}

} // namespace

TCodeInsightTool::TCodeInsightTool(IWindowBench &bench) : m_bench(bench) {}

void TCodeInsightTool::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    // The quick-fix command is bound to Alt+Return and is enabled only while there is an active
    // editor.
    a.Add(cmd::EditQuickFix, tr("Correções rápidas..."), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { ShowFixes(); },
          [this] { return m_bench.ActiveEditor() != nullptr; });
    // Flips the preference and recolours every open tab at once. With the preference off,
    // RefreshColours only clears the indicators.
    a.Add(cmd::ViewSemanticColours, tr("Colorir os nomes pelo &que são"), QKeySequence(), [this] {
        TVornPreferences &p = m_bench.Preferences();
        p.SemanticColours = !p.SemanticColours;
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            RefreshColours(m_bench.Editors()->GetTab(i));
    });
    // The checked state is read from the preference each time it is asked, so it always matches
    // the current setting.
    a.SetChecked(cmd::ViewSemanticColours, [this] { return m_bench.Preferences().SemanticColours; });

    // Debounces the fix lookup. Every caret move, selection change, tab switch, model change or
    // landed analysis restarts the timer, so FixesAtCaret runs only after 250 ms with no further
    // restart.
    m_caretPause = new QTimer(this);
    m_caretPause->setSingleShot(true);
    m_caretPause->setInterval(250);
    connect(m_caretPause, &QTimer::timeout, this, &TCodeInsightTool::updateLightBulb);

    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    // landed receives the analysed file's path and recolours the tabs showing that file.
    connect(symbols, &TSymbolsTool::fileAnalysed, this, &TCodeInsightTool::landed);
    // A change to the whole model can alter the kinds of names in any file, so every tab is
    // recoloured and the bulb is checked again.
    connect(symbols, &TSymbolsTool::modelChanged, this, [this] {
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            RefreshColours(m_bench.Editors()->GetTab(i));
        m_caretPause->start();
    });
    connect(m_bench.Editors(), &TEditorPages::tabOpened, this, [this](TVornTabSheet *tab) {
        // Each view of a new tab is prepared, wired to the pause timer and coloured. The timer is
        // the context object of those connections, so they end when it is destroyed.
        ForEachView(tab, this, [this, tab](TFormEditor *view) {
            prepare(view->Texto());
            connect(view->Texto(), &QsciScintilla::cursorPositionChanged, m_caretPause, [this] { m_caretPause->start(); });
            connect(view->Texto(), &QsciScintilla::selectionChanged, m_caretPause, [this] { m_caretPause->start(); });
            // A click on the light bulb opens the fixes.
            QsciScintilla *sci = view->Texto();
            // A margin click opens the menu only on a line whose marker set has bit
            // kLightBulbMarker. Which margin was clicked is ignored.
            connect(sci, &QsciScintilla::marginClicked, this, [this, sci](int, int line, Qt::KeyboardModifiers) {
                if (sci->markersAtLine(line) & (1u << kLightBulbMarker))
                    ShowFixes();
            });
            RefreshColours(tab);
        });
    });
    connect(m_bench.Editors(), &TEditorPages::activeTabChanged, m_caretPause, [this] { m_caretPause->start(); });
}

void TCodeInsightTool::prepare(QsciScintilla *view)
{
    // The dynamic property marks views already set up, so the calls from RefreshColours and
    // updateLightBulb do not redefine the marker and indicators.
    if (view->property("vornInsight").toBool())
        return;
    view->setProperty("vornInsight", true);
    view->markerDefine(LightBulb(), kLightBulbMarker);
    // The bulb's bit is ORed into margin 1's current marker mask rather than replacing it, so
    // markers already shown in that margin keep showing.
    const long mask = view->SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, 1UL);
    view->setMarginMarkerMask(1, int(mask | (1L << kLightBulbMarker)));
    for (int i = 0; i < kSemanticIndicators; ++i) {
        // INDIC_TEXTFORE recolours the text itself rather than drawing under it. Indicators
        // kFirstSemanticIndicator to kFirstSemanticIndicator+6 take kSemanticColours in order.
        view->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kFirstSemanticIndicator + i, QsciScintilla::INDIC_TEXTFORE);
        view->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kFirstSemanticIndicator + i, kSemanticColours[i]);
    }
}

QString TCodeInsightTool::fileOf(TVornTabSheet *tab) const
{
    // A null tab or a tab without a file name gives an empty string, which modelReadsTab rejects.
    // The absolute path lets landed compare tabs with the analysed file's path.
    return tab && !tab->FileName().isEmpty() ? QFileInfo(tab->FileName()).absoluteFilePath() : QString();
}

bool TCodeInsightTool::modelReadsTab(TVornTabSheet *tab) const
{
    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    // Short-circuits in order: the tab, its editor, a loaded code model and a file name must all
    // exist before ModelReads is asked about the editor's current text and modified state.
    return tab && tab->Editor() && symbols->CodeModel() && !fileOf(tab).isEmpty()
           && symbols->ModelReads(fileOf(tab), tab->Editor()->Text(), tab->Editor()->Modified());
}

void TCodeInsightTool::landed(const QString &file)
{
    // Several tabs may show the same file, and each of them is recoloured.
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab && fileOf(tab) == file)
            RefreshColours(tab);
    m_caretPause->start();
}

void TCodeInsightTool::RefreshColours(TVornTabSheet *tab)
{
    // A tab without an editor has nothing to colour, so its views are left as they are.
    if (!tab || !tab->Editor())
        return;
    const std::vector<TFormEditor *> views = tab->Views();
    // An analysis of an older text would colour the wrong words: the text's
    // own comes after the next pause in typing.
    std::vector<TSemanticToken> tokens;
    // With the preference off, tokens stays empty and the loop below only clears.
    const bool wanted = m_bench.Preferences().SemanticColours;
    if (wanted) {
        // Returning here keeps the old colours rather than clearing them, so names stay coloured
        // while the model catches up with the text.
        if (!modelReadsTab(tab))
            return;
        const auto snapshot = m_bench.Tool<TSymbolsTool>()->CodeModel()->Snapshot();
        // A file missing from the snapshot yields no tokens, which clears the view's colours.
        if (const TFileModel *model = snapshot->Model(fileOf(tab)))
            tokens = SemanticTokens(*snapshot, *model, tab->Editor()->Text());
    }
    // Every view of a tab shows the same text, so the same tokens colour each one.
    for (TFormEditor *view : views) {
        QsciScintilla *sci = view->Texto();
        prepare(sci);
        const long length = sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        // All seven indicators are cleared over the whole document before any fill, so a name
        // whose kind changed loses its old colour.
        for (int i = 0; i < kSemanticIndicators; ++i) {
            sci->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kFirstSemanticIndicator + i);
            sci->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0UL, length);
        }
        int lastLine = -1;
        QString lineText;
        long lineStart = 0;
        for (const TSemanticToken &t : tokens) {
            const int indicator = IndicatorOf(t.Kind);
            if (indicator < 0)
                continue;
            // The line's text and start position are cached and refetched only when the token's
            // line changes, so consecutive tokens on one line share a single lookup.
            if (t.Line != lastLine) {
                lastLine = t.Line;
                lineText = sci->text(t.Line);
                lineStart = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, t.Line);
            }
            // Start and Length are UTF-16 units within the line, and the UTF-8 size of the prefix
            // gives Scintilla's byte offset. In the line "é x", a token at Start 2 with Length 1
            // spans bytes lineStart+3 to lineStart+4.
            const long from = lineStart + QStringView(lineText).left(t.Start).toUtf8().size();
            const long to = lineStart + QStringView(lineText).left(t.Start + t.Length).toUtf8().size();
            // Empty ranges and ranges running past the document's end are skipped.
            if (to <= from || to > length)
                continue;
            sci->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kFirstSemanticIndicator + indicator);
            sci->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), to - from);
        }
    }
}

std::vector<TQuickFix> TCodeInsightTool::FixesAtCaret() const
{
    TFormEditor *editor = m_bench.ActiveEditor();
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    // No active editor, or a model that has not read the tab's text, means no fixes.
    if (!editor || !modelReadsTab(tab))
        return {};
    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    const auto snapshot = symbols->CodeModel()->Snapshot();
    QsciScintilla *sci = editor->Texto();
    // The selection's start and end become the request's range in the model's places. With no
    // selection, both are the caret.
    const long from = sci->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long to = sci->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    TQuickFixRequest request;
    request.Path = fileOf(tab);
    request.Text = editor->Text();
    std::tie(request.Line, request.Column) = PlaceOf(sci, from);
    std::tie(request.EndLine, request.EndColumn) = PlaceOf(sci, to);
    request.Preprocessor = symbols->ModelPreprocessor();
    return QuickFixes(*snapshot, request);
}

void TCodeInsightTool::updateLightBulb()
{
    // The marker is removed from whichever view last got it, even if another editor is active now.
    // QPointer nulls m_bulbView if that view was destroyed.
    if (m_bulbView)
        m_bulbView->markerDeleteAll(kLightBulbMarker);
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor)
        return;
    bool any = false;
    // Only an enabled fix (one with an empty Disabled reason) lights the bulb. Disabled fixes
    // still appear in the menu.
    for (const TQuickFix &fix : FixesAtCaret())
        any = any || fix.Disabled.isEmpty();
    if (!any)
        return;
    m_bulbView = editor->Texto();
    prepare(m_bulbView);
    // The marker goes on the line of the caret position, not on the selection's start.
    m_bulbView->markerAdd(int(m_bulbView->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                                       m_bulbView->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS))),
                          kLightBulbMarker);
}

void TCodeInsightTool::ShowFixes()
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor)
        return;
    const std::vector<TQuickFix> fixes = FixesAtCaret();
    // The menu lives on the stack and exec blocks until it closes. Each action's lambda holds its
    // own copy of the fix to pass to ApplyFix.
    QMenu menu(editor->Texto());
    menu.setObjectName(QStringLiteral("QuickFixMenu"));
    for (const TQuickFix &fix : fixes) {
        // A disabled fix shows its reason in parentheses and cannot be chosen.
        QAction *action = menu.addAction(fix.Disabled.isEmpty() ? fix.Title : tr("%1 (%2)").arg(fix.Title, fix.Disabled));
        action->setEnabled(fix.Disabled.isEmpty());
        connect(action, &QAction::triggered, this, [this, fix] { ApplyFix(fix); });
    }
    if (fixes.empty())
        menu.addAction(tr("Nenhuma correção aqui"))->setEnabled(false);
    QsciScintilla *sci = editor->Texto();
    const long caret = sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const QPoint at(int(sci->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, caret)),
                    int(sci->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, caret)) + sci->textHeight(0));
    if (onMenuShown)
        QMetaObject::invokeMethod(&menu, [this, &menu] { onMenuShown(menu); }, Qt::QueuedConnection);
    menu.exec(sci->viewport()->mapToGlobal(at));
}

bool TCodeInsightTool::ApplyFix(const TQuickFix &fix)
{
    TFormEditor *editor = m_bench.ActiveEditor();
    // Nothing is done for a disabled fix or for a fix with no changes. Both return false, like a
    // cancel.
    if (!editor || !fix.Disabled.isEmpty() || fix.Changes.empty())
        return false;
    if (editor->ReadOnly()) {
        m_bench.Prompt().ShowError(tr("O arquivo está aberto somente para leitura."));
        return false;
    }
    const QString text = editor->Text();
    // The change as lines before and after, each change apart.
    QString shown;
    // The preview works on the text split at '\n', indexed by each change's Line.
    const QStringList lines = text.split(u'\n');
    for (const TTextChange &c : fix.Changes) {
        shown += tr("linha %1").arg(c.Line + 1) + QLatin1Char('\n');
        // Lists the old lines with "-" from Line to EndLine, clamped to the last line. Line
        // EndLine is left out when the change ends at its column 0 past the first line, since none
        // of it is replaced. A pure insertion lists no "-" line.
        for (int l = c.Line; l <= std::min<int>(c.EndLine, int(lines.size()) - 1); ++l) {
            if (l == c.EndLine && c.EndColumn == 0 && c.EndLine > c.Line)
                break;
            if (l != c.Line || c.Column != c.EndColumn || c.Line != c.EndLine)
                shown += QStringLiteral("- ") + lines.at(l) + QLatin1Char('\n');
        }
        // Whole lines replaced (the change ends at a line's start) leave
        // the next line as it is.
        const bool wholeLines = c.EndLine > c.Line && c.EndColumn == 0 && c.Column == 0;
        // The new first line joins the old text before Column, the inserted text and the old rest
        // after EndColumn. For "abc def" with Column 4, EndColumn 7 and Text "xyz", the result is
        // "+ abc xyz".
        const QString before = lines.value(c.Line).left(c.Column);
        const QString after = wholeLines || c.EndLine >= lines.size() ? QString() : lines.value(c.EndLine).mid(c.EndColumn);
        // A pure insertion (same line and column) shows just the inserted text, without the
        // surrounding line.
        QString made = c.Line == c.EndLine && c.Column == c.EndColumn ? c.Text : before + c.Text + after;
        // One trailing newline is dropped so that the split below does not add an empty "+" line.
        if (made.endsWith(u'\n'))
            made.chop(1);
        // Deleting whole lines shows only their "-" lines.
        if (!(wholeLines && c.Text.isEmpty()))
            for (const QString &l : made.split(u'\n'))
                shown += QStringLiteral("+ ") + l + QLatin1Char('\n');
        shown += QLatin1Char('\n');
    }
    // The dialog owns its child widgets, which go away with it when ApplyFix returns.
    QDialog preview(m_bench.Window());
    preview.setObjectName(QStringLiteral("QuickFixPreview"));
    preview.setWindowTitle(fix.Title);
    preview.resize(720, 420);
    auto *layout = new QVBoxLayout(&preview);
    layout->addWidget(new QLabel(tr("%1: as linhas com - saem, as com + entram.").arg(fix.Title), &preview));
    auto *change = new QPlainTextEdit(shown, &preview);
    change->setReadOnly(true);
    change->setLineWrapMode(QPlainTextEdit::NoWrap);
    change->setFont(QFont(m_bench.Preferences().EditorFont()));
    layout->addWidget(change, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &preview);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Aplicar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, &preview, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &preview, &QDialog::reject);
    layout->addWidget(buttons);
    if (onPreviewShown)
        QMetaObject::invokeMethod(&preview, [this, &preview, change] { onPreviewShown(preview, *change); }, Qt::QueuedConnection);
    if (preview.exec() != QDialog::Accepted)
        return false;
    // The byte offsets below are computed from the text that was previewed. If the active editor
    // or its text changed, the fix is refused rather than applied at the wrong places.
    if (editor != m_bench.ActiveEditor() || editor->Text() != text) {
        m_bench.Prompt().ShowError(tr("O texto mudou desde a visualização: a correção não foi feita."));
        return false;
    }
    // Offsets in the document's UTF-8 bytes, made as one undo step.
    std::vector<qsizetype> lineStarts{0};
    // lineStarts holds the UTF-16 index where each line starts, and ByteOffset turns these into
    // UTF-8 bytes.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\n')
            lineStarts.push_back(i + 1);
    std::vector<TReplaceEdit> edits;
    for (const TTextChange &c : fix.Changes) {
        const qsizetype from = ByteOffset(text, lineStarts, c.Line, c.Column);
        // to never falls below from, so a reversed range becomes an insertion of length zero.
        const qsizetype to = std::max(from, ByteOffset(text, lineStarts, c.EndLine, c.EndColumn));
        edits.push_back({from, to - from, c.Text.toUtf8()});
    }
    // All offsets refer to the same original text, and ReplaceRanges receives them in ascending
    // order.
    std::sort(edits.begin(), edits.end(), [](const TReplaceEdit &a, const TReplaceEdit &b) { return a.offset < b.offset; });
    editor->ReplaceRanges(edits);
    // The text changed, so the bulb is checked again after the next pause.
    m_caretPause->start();
    return true;
}

} // namespace vorn
