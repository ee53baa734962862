/*
 * TFormEditor wraps a QScintilla view of a TCodeDocument, which it either receives (and may share
 * with other views) or makes for itself. Around the view it places a status row, a notice bar, a
 * column ruler, an optional find bar, and popups for completion, parameter hints and a delayed
 * symbol link. The constructor defines markers, indicators, key bindings and signal wiring.
 * ApplyPreferences supplies the fonts, colours and key behaviour, and the document's loaded,
 * textReset and readOnlyChanged signals drive the lexer choice, the notices and the read-only
 * state. Text changes are caught before they happen, and the status refresh they need is batched
 * into one queued call. Keys and mouse events on the view pass through eventFilter first, which
 * handles Alt rectangle drags, Ctrl+click to a declaration, Ctrl+K block chords, smart End and
 * Tab, and read-only beeps.
 */
#include "workspace/ui/formeditor.h"
#include "workbench/commandids.h"

#include "textutils/ui/masterkeywords.h"
#include "textutils/ui/columnruler.h"
#include "textutils/ui/formattedpainter.h"
#include "textutils/ui/editoraccessibility.h"
#include "textutils/ui/vornlexer.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"
#include "workspace/ui/completionpopup.h"
#include "codemodel/sourcetext.h"
#include "textutils/modelcompletion.h"
#include "workspace/ui/noticebar.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "search/ui/findbar.h"
#include <algorithm>
#include <cctype>
#include <cstring>

namespace vorn {

namespace {

// Indices into m_status; refreshStatus writes the cells by these names and StatusText reads them
// by number.
enum Panel { pnTextPos = 0, pnTextPos2 = 1, pnInsert = 2, pnAlterado = 3 };

// A cell of the status row: its width when there is room, less (its text
// clipped) when two views share the width.
class TStatusCell : public QLabel
{
public:
    // width is the preferred width, in pixels, that the cell asks for when there is room.
    TStatusCell(int width, QWidget *parent) : QLabel(parent), m_width(width) {}
    // The preferred width is the larger of the label's own hint and the given width, so a short
    // text such as "Insere" still gets a cell 90 pixels wide.
    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return {std::max(hint.width(), m_width), hint.height()};
    }
    // A minimum width of zero lets the layout shrink the cell, clipping its text, because the
    // status box ignores its size hint horizontally.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int m_width;
};

} // namespace

// Delegates with a null document, so the other constructor makes a document of its own, parented
// to this editor.
TFormEditor::TFormEditor(QWidget *parent) : TFormEditor(static_cast<TCodeDocument *>(nullptr), parent) {}

// A document that is passed in is used as given, which lets several editors show one text;
// otherwise a new one is made with this editor as its parent.
TFormEditor::TFormEditor(TCodeDocument *document, QWidget *parent)
    : QWidget(parent), m_document(document ? document : new TCodeDocument(this))
{
    m_texto = new QsciScintilla(this);
    // Before the lexer: it is set on the text the view shows.
    m_document->AttachView(m_texto);
    InstallEditorAccessibility();
    m_texto->setObjectName(QStringLiteral("Texto"));
    m_texto->setUtf8(true);
    // The program's own lexer is always made; the C lexer is added later by chooseLexer, only when
    // a C source is shown.
    m_lexer = new TVornLexer(m_texto);
    LoadKeywordLists(m_lexer->Highlighter());
    m_texto->setLexer(m_lexer);
    m_texto->setAutoIndent(true);
    m_texto->setTabIndents(true);
    m_texto->setBackspaceUnindents(true);
    m_texto->setMarginLineNumbers(0, true);
    // Margin 1 shows the bookmarks: a numbered picture for each of 0 to 9.
    m_texto->setMarginType(1, QsciScintilla::SymbolMargin);
    m_texto->setMarginWidth(1, 14);
    // The mask lets margin 1 show the ten bookmark markers and the error cross only; the error
    // line's background marker is kept out of the gutter.
    m_texto->setMarginMarkerMask(1, kBookmarkMask | (1u << kErrorGlyphMarker));
    // Each bookmark picture is a 12×12 rounded blue square with its white digit, defined as marker
    // kFirstBookmarkMarker + n; bookmark 3 is marker kFirstBookmarkMarker + 3, which BookmarkLine
    // searches for with the mask bit 1 << (kFirstBookmarkMarker + 3).
    for (int n = 0; n < 10; ++n) {
        QImage picture(12, 12, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x20, 0x60, 0xC0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, 12, 12), 2, 2);
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, QString::number(n));
        p.end();
        m_texto->markerDefine(picture, kFirstBookmarkMarker + n);
    }
    {
        // The error line: its paper and text colours, and a cross in the gutter.
        QImage cross(12, 12, QImage::Format_ARGB32);
        cross.fill(Qt::transparent);
        QPainter p(&cross);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xC0, 0x10, 0x10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 12, 12));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(3.5, 3.5), QPointF(8.5, 8.5));
        p.drawLine(QPointF(8.5, 3.5), QPointF(3.5, 8.5));
        p.end();
        m_texto->markerDefine(cross, kErrorGlyphMarker);
        m_texto->markerDefine(QsciScintilla::Background, kErrorLineMarker);
        // INDIC_TEXTFORE recolours the text itself; ApplyPreferences sets that colour from the
        // error line colour item.
        m_texto->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kErrorTextIndicator, QsciScintilla::INDIC_TEXTFORE);
    }
    // The code model's diagnostics: the squiggles are drawn under the text
    // so the selection and the colours stay readable over them.
    const struct
    {
        int indicator;
        int style;
        QColor colour;
    } squiggles[] = {{kErrorSquiggleIndicator, QsciScintilla::INDIC_SQUIGGLEPIXMAP, QColor(0xE0, 0x10, 0x10)},
                     {kWarningSquiggleIndicator, QsciScintilla::INDIC_SQUIGGLEPIXMAP, QColor(0xD0, 0x90, 0x00)},
                     {kHintIndicator, QsciScintilla::INDIC_DOTS, QColor(0x70, 0x70, 0x70)}};
    // Each indicator gets its style and colour and is drawn under the text; SetDiagnostics fills
    // them and DiagnosticTextAt reads them back.
    for (const auto &q : squiggles) {
        m_texto->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, q.indicator, q.style);
        m_texto->SendScintilla(QsciScintilla::SCI_INDICSETFORE, q.indicator, q.colour);
        m_texto->SendScintilla(QsciScintilla::SCI_INDICSETUNDER, q.indicator, 1L);
    }
    // Each change to the debugger's marks goes to markErrorLine; a line outside the text there
    // means that every mark is drawn again.
    m_debugger.OnMarksChange = [this](TDebugger &, int line) { markErrorLine(line); };
    // Once lines are added or removed, the marks no longer stand on the lines they were set on, so
    // a lines-changed state clears them all.
    m_debugger.OnStateChange = [](TDebugger &marks, int, int state) {
        if (state == TDebugger::kLinesChanged)
            marks.ClearMarks();
    };
    // Text changes are taken as they are about to happen: QScintilla answers
    // every change it is told of with a count of the characters from the
    // start of the document (for assistive technology), seconds a key at the
    // end of a large file. So the editor is told only of changes to come,
    // unless assistive technology is listening; what needs the caret line
    // is taken then, the rest once the edit is done.
    m_texto->SendScintilla(QsciScintilla::SCI_SETMODEVENTMASK,
                           QAccessible::isActive()
                               ? static_cast<unsigned long>(QsciScintilla::SC_MODEVENTMASKALL)
                               : static_cast<unsigned long>(QsciScintilla::SC_MOD_BEFOREINSERT |
                                                            QsciScintilla::SC_MOD_BEFOREDELETE));
    // Only the before-change notifications are acted on; with the full mask, for assistive
    // technology, other types arrive too and are ignored here.
    connect(m_texto, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
                if (type & (QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE))
                    textAboutToChange(position, type, text, length);
            });
    // The horizontal scroll range grows with the widest line that has been shown, so long lines
    // can be reached by scrolling.
    m_texto->setScrollWidthTracking(true);
    m_texto->setBraceMatching(QsciScintilla::NoBraceMatch); // drawn by refreshBraces

    // Keys the program uses for its own commands are taken from the editor.
    QsciScintilla *sci = m_texto;
    // Ctrl plus each of these characters is unbound in Scintilla, so these key combinations reach
    // the program's shortcuts; Scintilla codes a key as the character plus the modifier shifted
    // left by 16 bits.
    for (char key : {'/', 'K', 'B', 'E', 'D', 'L', 'T', 'U'})
        sci->SendScintilla(QsciScintilla::SCI_CLEARCMDKEY,
                           static_cast<unsigned long>(key + (QsciScintilla::SCMOD_CTRL << 16)));
    // Ctrl+Shift+Z redoes too, as the Editar menu shows.
    constexpr int redoKey = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z).toCombined(); // QScintilla keys are ints
    // The alternate key is added only when redo is not already on it and no other command holds
    // it, so no binding that is already there is taken away.
    if (QsciCommand *redo = sci->standardCommands()->find(QsciCommand::Redo);
        redo && redo->key() != redoKey && !sci->standardCommands()->boundTo(redoKey))
        redo->setAlternateKey(redoKey);
    // Ctrl+Del deletes the word at the caret.
    sci->SendScintilla(QsciScintilla::SCI_ASSIGNCMDKEY,
                       static_cast<unsigned long>(QsciScintilla::SCK_DELETE + (QsciScintilla::SCMOD_CTRL << 16)),
                       QsciScintilla::SCI_DELWORDRIGHT);

    // The status row takes the width it is given: two views side by side
    // narrow their cells rather than widen the window.
    auto *statusBox = new QWidget(this);
    // An ignored horizontal policy means the row's width never pushes the editor wider; a fixed
    // vertical policy keeps the row one line high.
    statusBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(2, 0, 2, 0);
    // Four cells: the line position 140 pixels wide and the other three 90, all able to shrink
    // (see TStatusCell).
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new TStatusCell(i == pnTextPos ? 140 : 90, statusBox);
        m_status[i]->setFrameShape(QFrame::StyledPanel);
        statusRow->addWidget(m_status[i], i == pnAlterado ? 0 : 0);
    }
    m_status[pnTextPos]->setObjectName(QStringLiteral("pnTextPos"));
    m_status[pnTextPos2]->setObjectName(QStringLiteral("pnTextPos2"));
    m_status[pnInsert]->setObjectName(QStringLiteral("pnInsert"));
    m_status[pnAlterado]->setObjectName(QStringLiteral("pnAlterado"));
    // The stretch pushes the work label and the problems button to the right end of the row.
    statusRow->addStretch(1);
    m_work = new QLabel(statusBox);
    m_work->setObjectName(QStringLiteral("pnWork"));
    // Hidden until SetWorkStatus gives it text; SetProblemsStatus does the same for the problems
    // button.
    m_work->hide();
    statusRow->addWidget(m_work);
    m_problems = new QToolButton(statusBox);
    m_problems->setObjectName(QStringLiteral("pnProblems"));
    m_problems->setAutoRaise(true);
    m_problems->setToolTip(tr("Mostra a página Problemas"));
    m_problems->hide();
    // A click only emits a command request; the page is shown by whoever handles
    // cmd::ViewProblems.
    connect(m_problems, &QToolButton::clicked, this, [this] { Q_EMIT commandRequested(cmd::ViewProblems); });
    statusRow->addWidget(m_problems);

    m_notice = new TNoticeBar(this);
    m_notice->setObjectName(QStringLiteral("EditorNotice"));

    // From top to bottom: notice, ruler, text (the only item that stretches) and status row;
    // FindBar later inserts its bar just after the text.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ruler = new TColumnRuler(m_texto, this);
    m_ruler->hide();
    layout->addWidget(m_notice);
    layout->addWidget(m_ruler);
    layout->addWidget(m_texto, 1);
    layout->addWidget(statusBox);

    m_quickMenu = new QMenu(this);
    // The button is a child of the viewport, so refreshSelectionButton can place it with the
    // text's own y coordinates.
    m_quickButton = new QToolButton(m_texto->viewport());
    m_quickButton->setObjectName(QStringLiteral("QuickBtn"));
    m_quickButton->setToolTip(tr("Clique"));
    m_quickButton->setText(QStringLiteral("…"));
    m_quickButton->setAutoRaise(true);
    m_quickButton->hide();
    connect(m_quickButton, &QToolButton::clicked, this, [this] {
        // The menu opens just under the button, one pixel to its left.
        m_quickMenu->popup(m_quickButton->mapToGlobal(QPoint(-1, m_quickButton->height())));
    });

    connect(m_texto, &QsciScintilla::cursorPositionChanged, this, [this](int line, int) {
        // Leaving a line that was edited takes the blanks at its end away.
        if (line != m_caretLine && m_editedLine == m_caretLine && m_preferences.TrimLines && !m_texto->isReadOnly())
            trimLineEnd(m_caretLine);
        // The line is 0-based and is stored after the trim check, so the next move compares
        // against the line the caret is on now.
        m_caretLine = line;
        // A visible hint is refreshed as the caret moves, so it follows the argument being typed
        // and closes when the call ends.
        if (m_paramHint && m_paramHint->isVisible())
            ShowParameterHint(); // the hint follows the caret, and goes when the call ends
        refreshStatus();
        refreshBraces();
    });
    // A typed character may open the completion list (the text has it by now).
    connect(m_texto, &QsciScintilla::SCN_CHARADDED, this, [this](int) { AutoCompletion(); });
    // A change of selection can show or hide the quick button and turns off brace highlighting
    // (refreshBraces shows none while text is selected).
    connect(m_texto, &QsciScintilla::selectionChanged, this, [this] {
        refreshSelectionButton();
        refreshBraces();
        Q_EMIT statusChanged();
    });
    // The modified flag changes when text is saved or undone back to its saved state, which
    // changes the Alterado cell.
    connect(m_texto, &QsciScintilla::modificationChanged, this, [this] { refreshStatus(); });
    m_texto->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request, so the enabled states are current, and it deletes
    // itself when it closes.
    connect(m_texto, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu *menu = CreateContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_texto->mapToGlobal(pos));
    });
    // The filter goes on the view (keys, focus) and on its viewport (mouse, paint); eventFilter
    // tells them apart by the watched object.
    m_texto->installEventFilter(this);
    m_texto->viewport()->installEventFilter(this);
    m_texto->viewport()->setMouseTracking(true);

    // The document announces a new file, new text or a new read-only state, and each announcement
    // refreshes this view.
    connect(m_document, &TCodeDocument::loaded, this, &TFormEditor::documentLoaded);
    connect(m_document, &TCodeDocument::textReset, this, &TFormEditor::documentReset);
    connect(m_document, &TCodeDocument::readOnlyChanged, this, &TFormEditor::documentReadOnlyChanged);

    // The default look until whoever made the view gives it the user's.
    ApplyPreferences(TVornPreferences());
    // A document may come with its text: the view shows it as loaded.
    documentLoaded();
}

TFormEditor::~TFormEditor() = default;

void TFormEditor::textAboutToChange(int position, int type, const char *text, int length)
{
    // lineOf maps a byte position to its 0-based line in the text as it stands before the change.
    const auto lineOf = [this](long pos) { return m_texto->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos); };
    // Every view of the document hears the change; it is this one's edit
    // unless the user types in another.
    if (!anotherViewHasFocus())
        m_editedLine = static_cast<int>(lineOf(m_texto->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS)));
    // The debugger's marks stand on lines: they go when lines come or go.
    bool linesChange = false;
    if (type & QsciScintilla::SC_MOD_BEFOREDELETE)
        linesChange = lineOf(position) != lineOf(long(position) + length);
    else
        linesChange = !text || std::memchr(text, '\n', static_cast<size_t>(length)) ||
                      std::memchr(text, '\r', static_cast<size_t>(length));
    // LinesChanged passes kLinesChanged to OnStateChange, which clears the marks.
    if (linesChange)
        m_debugger.LinesChanged();
    // Only one refresh is queued at a time, so a burst of changes such as a paste or a replace-all
    // gives one refreshStatus and one textEdited.
    if (m_changePending)
        return;
    m_changePending = true;
    // Queued, the lambda runs after Scintilla has applied the change, so the line count and the
    // status read the new text.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changePending = false;
            refreshStatus();
            Q_EMIT textEdited();
            // The margin is measured again only when the line count differs from the last time
            // updateMarginWidth ran.
            if (m_texto->lines() != m_marginLines)
                updateMarginWidth();
        },
        Qt::QueuedConnection);
}

namespace {

// A preference colour on this platform: system colours are palette roles.
QColor resolved(const TVornColor &color, const QColor &otherwise)
{
    const QPalette palette = QApplication::palette();
    switch (color.kind) {
    // An RGB colour is used as stored; None and Default both give the caller's fallback.
    case TVornColor::Kind::Rgb: return QColor::fromRgb(QRgb(color.rgb));
    case TVornColor::Kind::None:
    case TVornColor::Kind::Default: return otherwise;
    case TVornColor::Kind::System: break;
    }
    // A system colour becomes its palette role, and the fallback is used when the platform has no
    // such role.
    return SystemPaletteColor(color.system, palette).value_or(otherwise);
}

// Fixed pitch when two texts of the same length measure alike in the font.
bool measuresFixed(const QFont &font)
{
    const QFontMetrics metrics(font);
    // Both strings are 8 characters long, one with wide letters and one with narrow ones; in a
    // proportional font their widths differ, so equal widths are taken as fixed pitch.
    return metrics.horizontalAdvance(QStringLiteral("A bWKqPg")) == metrics.horizontalAdvance(QStringLiteral("0 w q iW"));
}

} // namespace

TFindBar *TFormEditor::FindBar()
{
    // The bar is made on the first call and kept; the layout is the QVBoxLayout the constructor
    // set.
    if (!m_findBar) {
        m_findBar = new TFindBar(m_texto, this);
        // Under the text, above the status row.
        auto *box = static_cast<QVBoxLayout *>(layout());
        box->insertWidget(box->indexOf(m_texto) + 1, m_findBar);
    }
    return m_findBar;
}

void TFormEditor::ApplyPreferences(const TVornPreferences &p)
{
    QFont font(p.EditorFont());
    // A font counts as missing only when it is not an exact match and the family the system picked
    // has a different name; then the system's fixed font is used.
    if (!QFontInfo(font).exactMatch() && QFontInfo(font).family() != font.family())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont); // the stored font is not installed
    // A text size of 0 or less means 9 points; a tab size of 0 or less below means 3.
    font.setPointSize(p.TextSize > 0 ? p.TextSize : 9);
    font.setFixedPitch(measuresFixed(font));
    // The preferences are stored before applyLexerFonts, which reads the comment item's italics
    // from m_preferences.
    m_preferences = p;
    m_ruler->setVisible(p.ShowRuler);
    applyLexerFonts(font);
    if (!m_texto->lexer())
        m_texto->setFont(font); // a large file, shown without a lexer
    m_texto->setMarginsFont(font);
    m_texto->setTabWidth(p.TabSize > 0 ? p.TabSize : 3);
    // m_preferTabs decides only when the document has no indent style of its own (see
    // IndentsWithTabs).
    m_preferTabs = !p.TabToSpaces;
    m_texto->setIndentationsUseTabs(IndentsWithTabs());
    m_texto->setMarginLineNumbers(0, p.ShowLineNumbers);
    // LeftMargin decides whether margin 0 has any width, and ShowLineNumbers whether it shows
    // numbers; updateMarginWidth reads m_lineNumbers.
    m_lineNumbers = p.LeftMargin;
    updateMarginWidth();
    m_texto->setEdgeMode(p.RightMargin ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    m_texto->setEdgeColumn(p.RightMarginSize);
    // Home goes to the first character of the text first (then to column 1).
    m_texto->SendScintilla(QsciScintilla::SCI_ASSIGNCMDKEY, QsciScintilla::SCK_HOME,
                           p.SmartHome ? QsciScintilla::SCI_VCHOME : QsciScintilla::SCI_HOME);
    // Shift+Home follows the same choice, extending the selection to the first character of the
    // text or to column 1.
    m_texto->SendScintilla(QsciScintilla::SCI_ASSIGNCMDKEY, QsciScintilla::SCK_HOME + (QsciScintilla::SCMOD_SHIFT << 16),
                           p.SmartHome ? QsciScintilla::SCI_VCHOMEEXTEND : QsciScintilla::SCI_HOMEEXTEND);

    // Colours.
    const TVornColorPrefs &c = p.Colors;
    // The whitespace item's colours are the defaults: every other item that leaves a colour as
    // None or Default falls back to them.
    const QColor text = resolved(c[ciWhiteSpace].ForeColor, QApplication::palette().color(QPalette::Text));
    const QColor paper = resolved(c[ciWhiteSpace].BackColor, QApplication::palette().color(QPalette::Base));
    // Style -1 sets every style at once, before the per-kind colours below.
    m_lexer->setDefaultColor(text);
    m_lexer->setDefaultPaper(paper);
    m_lexer->setColor(text, -1);
    m_lexer->setPaper(paper, -1);
    // Each colour item maps to one or more of the highlighter's token kinds, which the program's
    // lexer uses as its Scintilla style numbers.
    const struct { TVornColorKey item; std::initializer_list<int> styles; } kinds[] = {
        {ciWhiteSpace, {tkSpace, tkNull, tkUnknown}},
        {ciComment, {tkComment}},     {ciReservedWords, {tkKey}},   {ciIdentifier, {tkIdentifier}},
        {ciSymbol, {tkSymbol, tkDot}}, {ciStrings, {tkString}},     {ciNumbers, {tkNumber}},
        {ciConstants, {tkConstant}},  {ciFunctions, {tkObject, tkVariable}},
    };
    for (const auto &k : kinds) {
        const TVornColorItem &item = c[k.item];
        for (const int style : k.styles) {
            m_lexer->setColor(resolved(item.ForeColor, text), style);
            m_lexer->setPaper(resolved(item.BackColor, paper), style);
            QFont f = font;
            // The bold, italic and underline bits of the item override the plain fonts that
            // applyLexerFonts set just before.
            f.setBold(item.FontStyle & fsBold);
            f.setItalic(item.FontStyle & fsItalic);
            f.setUnderline(item.FontStyle & fsUnderline);
            m_lexer->setFont(f, style);
        }
    }
    m_texto->setPaper(paper);
    m_texto->setColor(text);
    m_texto->setCaretForegroundColor(text);
    const TVornColorItem &current = c[ciCurrentLine];
    // The current line is highlighted only when its back colour is an explicit RGB or system
    // colour; None and Default turn the highlight off.
    const bool caretLine = current.BackColor.kind == TVornColor::Kind::Rgb || current.BackColor.kind == TVornColor::Kind::System;
    m_texto->setCaretLineVisible(caretLine);
    if (caretLine)
        m_texto->setCaretLineBackgroundColor(resolved(current.BackColor, paper));
    m_texto->setSelectionForegroundColor(resolved(c[ciSelectedText].ForeColor, QApplication::palette().color(QPalette::HighlightedText)));
    m_texto->setSelectionBackgroundColor(resolved(c[ciSelectedText].BackColor, QApplication::palette().color(QPalette::Highlight)));
    // The margins' background comes from the gutter item's ForeColor, and the line numbers' colour
    // from the line number item.
    m_texto->setMarginsBackgroundColor(resolved(c[ciGutter].ForeColor, QApplication::palette().color(QPalette::Button)));
    m_texto->setMarginsForegroundColor(resolved(c[ciLineNumber].ForeColor, text));
    // The flag is stored before refreshBraces, so turning the preference off clears a highlight
    // that is already shown.
    m_highlightBraces = p.HighlightBraces;
    m_texto->SendScintilla(QsciScintilla::SCI_STYLESETFORE, QsciScintilla::STYLE_BRACELIGHT,
                           resolved(c[ciHighlightBraces].ForeColor, text));
    m_texto->SendScintilla(QsciScintilla::SCI_STYLESETBACK, QsciScintilla::STYLE_BRACELIGHT,
                           resolved(c[ciHighlightBraces].BackColor, paper));
    refreshBraces();
    // The error line falls back to dark red paper, and its text colour (the indicator's) falls
    // back to white.
    m_texto->setMarkerBackgroundColor(resolved(c[ciErrorLine].BackColor, QColor(0x80, 0, 0)), kErrorLineMarker);
    m_texto->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kErrorTextIndicator,
                           resolved(c[ciErrorLine].ForeColor, Qt::white));
}

void TFormEditor::markErrorLine(int line)
{
    // The line is 1-based; the length is taken before the clear that covers the whole text.
    const long length = m_texto->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    m_texto->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kErrorTextIndicator);
    if (line < 1 || line > m_texto->lines()) {
        // Every mark went (or one outside the text): the whole editor is redrawn.
        m_texto->markerDeleteAll(kErrorLineMarker);
        m_texto->markerDeleteAll(kErrorGlyphMarker);
        m_texto->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0, length);
        // Each mark still inside the text is drawn again through the in-range branch; a call with
        // 0 therefore rebuilds every mark.
        for (int marked : m_debugger.Marks())
            if (marked <= m_texto->lines())
                markErrorLine(marked);
        return;
    }
    // Both markers and the text indicator use the 0-based line.
    m_texto->markerAdd(line - 1, kErrorLineMarker);
    m_texto->markerAdd(line - 1, kErrorGlyphMarker);
    // The indicator runs from the line's start to its end, not counting the line break, so the
    // whole text of the line is recoloured.
    const long start = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
    const long end = m_texto->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line - 1);
    m_texto->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, start, end - start);
}

void TFormEditor::trimLineEnd(int line)
{
    if (line < 0 || line >= m_texto->lines())
        return;
    const long start = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long end = m_texto->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    // Walks back from the line's end over spaces and tabs; for "x = 1  \t", blanks stops just
    // after "1" and the three blanks are replaced.
    long blanks = end;
    while (blanks > start) {
        const int c = int(m_texto->SendScintilla(QsciScintilla::SCI_GETCHARAT, blanks - 1));
        if (c != ' ' && c != '\t')
            break;
        --blanks;
    }
    if (blanks == end)
        return;
    m_editedLine = -1;
    m_texto->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, blanks, end);
    // Replacing the target with an empty string of length 0 deletes the blanks, as one undoable
    // edit.
    m_texto->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(0), static_cast<const char *>(""));
}

void TFormEditor::ReloadKeywords()
{
    // New keyword lists change the styles of text that is already shown, so the whole text is
    // styled again.
    LoadKeywordLists(m_lexer->Highlighter());
    m_texto->recolor();
}

void TFormEditor::applyLexerFonts(const QFont &font)
{
    // ApplyPreferences calls this before it sets each kind's bold and italic, which override these
    // plain fonts.
    m_lexer->setFont(font, -1);
    for (int style = 0; style < kSynTokenKindCount; ++style)
        m_lexer->setFont(font, style);
    // The C lexer exists only once a C source has been shown; its four comment styles take their
    // italics from the comment colour item.
    if (m_cLexer) {
        m_cLexer->setFont(font, -1);
        QFont italic = font;
        italic.setItalic(m_preferences.Colors[ciComment].FontStyle & fsItalic);
        for (int style : {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
                          QsciLexerCPP::CommentLineDoc})
            m_cLexer->setFont(italic, style);
    }
}

// False when no lexer is set (a large file) or when the program's lexer is in use.
bool TFormEditor::UsesCLexer() const { return m_cLexer && m_texto->lexer() == m_cLexer; }

void TFormEditor::chooseLexer(const QString &fileName)
{
    if (m_largeFile) {
        // No lexer at all: Scintilla's null one marks the text styled without
        // touching a byte, where a lexer fills 200 MB of styles at a jump.
        if (m_texto->lexer())
            m_texto->setLexer(nullptr);
        m_texto->SendScintilla(QsciScintilla::SCI_SETLEXER, QsciScintilla::SCLEX_NULL);
        // ApplyPreferences sets the font on the view itself, because there is no QScintilla lexer
        // to carry it (its branch for a view without a lexer).
        ApplyPreferences(m_preferences); // the font and colours, on the text's own style
        return;
    }
    // Every name that is not a C source uses the program's lexer.
    if (!IsCSourceName(fileName)) {
        if (m_texto->lexer() != m_lexer)
            m_texto->setLexer(m_lexer);
        return;
    }
    // The C lexer is made once, and takes its colours from the program's lexer at that moment.
    if (!m_cLexer) {
        // The C lexer wears the colours of the program's own colour items.
        m_cLexer = new QsciLexerCPP(m_texto);
        m_cLexer->setDefaultPaper(m_lexer->paper(tkSpace));
        m_cLexer->setPaper(m_lexer->paper(tkSpace), -1);
        m_cLexer->setColor(m_lexer->color(tkIdentifier), -1);
        const struct { int style; int kind; } colours[] = {
            {QsciLexerCPP::Comment, tkComment},         {QsciLexerCPP::CommentLine, tkComment},
            {QsciLexerCPP::CommentDoc, tkComment},      {QsciLexerCPP::CommentLineDoc, tkComment},
            {QsciLexerCPP::Keyword, tkKey},             {QsciLexerCPP::KeywordSet2, tkKey},
            {QsciLexerCPP::Number, tkNumber},           {QsciLexerCPP::DoubleQuotedString, tkString},
            {QsciLexerCPP::SingleQuotedString, tkString}, {QsciLexerCPP::RawString, tkString},
            {QsciLexerCPP::PreProcessor, tkConstant},   {QsciLexerCPP::Operator, tkSymbol},
            {QsciLexerCPP::Identifier, tkIdentifier},
        };
        for (const auto &c : colours)
            m_cLexer->setColor(m_lexer->color(c.kind), c.style);
        // With m_cLexer set by now, applyLexerFonts also gives the C lexer its fonts and its
        // italic comments.
        applyLexerFonts(m_lexer->font(tkIdentifier));
    }
    if (m_texto->lexer() != m_cLexer)
        m_texto->setLexer(m_cLexer);
}

bool TFormEditor::IndentsWithTabs() const
{
    // The document's indent style: negative means unknown, so the preference decides; 1 means
    // tabs; any other value means spaces.
    const int style = m_document->IndentStyle();
    return style < 0 ? m_preferTabs : style == 1;
}

void TFormEditor::updateMarginWidth()
{
    // The count is recorded so that the queued refresh after an edit can skip this work when the
    // count has not changed.
    m_marginLines = m_texto->lines();
    if (!m_lineNumbers) {
        m_texto->setMarginWidth(0, 0);
        return;
    }
    // Room for the widest number and a little air, so a six-digit line
    // number is never clipped.
    const int digits = static_cast<int>(QString::number(std::max(1, m_texto->lines())).size());
    // The width is measured from a string of zeros: at least 5, or the digits plus 2; 40 lines
    // give 4, so 5 is used, and 123456 lines give 8.
    m_texto->setMarginWidth(0, QString(std::max(5, digits + 2), u'0'));
}

bool TFormEditor::LoadFile(const QString &fileName, int pendingColumn, int pendingLine, QString *error)
{
    if (!m_document->Load(fileName, error))
        return false;
    // pendingLine is 1-based; a line outside the loaded text leaves the caret where loading put
    // it.
    if (pendingLine >= 1 && pendingLine <= m_texto->lines()) {
        int column = pendingColumn;
        // A column below 1 means the first non-blank character; for "    foo" the loop stops at
        // column 5.
        if (column < 1) {
            const QString line = m_texto->text(pendingLine - 1);
            column = 1;
            while (column - 1 < line.size() && (line.at(column - 1) == u' ' || line.at(column - 1) == u'\t'))
                ++column;
        }
        GotoPosition(column, pendingLine);
    }
    refreshStatus();
    return true;
}

void TFormEditor::documentReset()
{
    updateMarginWidth();
    m_texto->setIndentationsUseTabs(IndentsWithTabs());
    // The input method is turned off while the document is read-only, so composed text cannot be
    // typed into it.
    m_texto->setAttribute(Qt::WA_InputMethodEnabled, !m_document->ReadOnly());
    refreshStatus();
}

void TFormEditor::documentLoaded()
{
    // The large-file flag is read before chooseLexer, which leaves a large file without any lexer.
    m_largeFile = m_document->IsLarge();
    chooseLexer(m_document->FileName());
    // Only one notice is shown, in this order: binary, broken long lines, large file, lines longer
    // than the lexer styles. Without any of them, an earlier notice is hidden.
    if (m_document->IsBinary()) {
        m_notice->ShowNotice(tr("arquivo binário: aberto somente para leitura"),
                             {{tr("Permitir edição"), [this] { m_document->SetReadOnly(false); }}});
    } else if (m_document->LinesBroken()) {
        m_notice->ShowNotice(tr("O arquivo tem linhas com mais de %L1 caracteres (a mais longa tem %L2): elas foram "
                                "quebradas para a exibição e o arquivo está somente para leitura, pois gravá-lo "
                                "mudaria o conteúdo.")
                                 .arg(kLineLengthLimit)
                                 .arg(m_document->LongestLine()),
                             {});
    } else if (m_largeFile) {
        // The length in bytes shifted right by 20 gives whole MB: 209,715,200 bytes show as 200.
        m_notice->ShowNotice(tr("Arquivo grande (%L1 MB): aberto sem as cores da sintaxe e sem a lista de símbolos.")
                                 .arg(m_texto->length() >> 20),
                             {{tr("Mostrar as cores"),
                               [this] {
                                   // Clearing the flag before chooseLexer makes it pick a real
                                   // lexer; recolor then styles the whole text.
                                   m_largeFile = false;
                                   chooseLexer(m_document->FileName());
                                   m_texto->recolor();
                               }},
                              {tr("Fechar"), {}}});
    } else if (m_document->LongestLine() > TVornLexer::kStyledLineLimit && !UsesCLexer()) {
        // This notice is not shown when the C lexer styles the text.
        m_notice->ShowNotice(tr("O arquivo tem linhas com mais de %L1 caracteres: o realce de sintaxe delas para "
                                "nesse ponto.")
                                 .arg(TVornLexer::kStyledLineLimit),
                             {{tr("Fechar"), {}}});
    } else {
        m_notice->HideNotice();
    }
    // documentReset runs last, after the lexer has been chosen, so the margin, the indentation and
    // the read-only input follow the new file.
    documentReset();
}

void TFormEditor::documentReadOnlyChanged(bool readOnly)
{
    if (!readOnly)
        m_notice->HideNotice(); // the user chose to edit the binary file
    documentReset();
}

bool TFormEditor::anotherViewHasFocus() const
{
    // Two views share a document when Scintilla gives them the same document pointer; the result
    // is true only when the focus is in another view of this text.
    const auto *focused = qobject_cast<const QsciScintilla *>(QApplication::focusWidget());
    return focused && focused != m_texto &&
           focused->SendScintilla(QsciScintilla::SCI_GETDOCPOINTER) == m_texto->SendScintilla(QsciScintilla::SCI_GETDOCPOINTER);
}

void TFormEditor::SelectRectangle(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    const int lines = m_texto->lines();
    auto place = [&](int line, int column, int anchorMessage, int virtualMessage) {
        // Lines and columns are 0-based; the line is clamped to the text and a negative column
        // becomes 0.
        line = std::clamp(line, 0, std::max(0, lines - 1));
        column = std::max(0, column);
        // FINDCOLUMN stops at the line's end, and the columns that are left over become virtual
        // space. Column 30 on a 10-column line gives the line-end position, reached 10, and 20
        // columns of virtual space.
        const long position = m_texto->SendScintilla(QsciScintilla::SCI_FINDCOLUMN, static_cast<unsigned long>(line),
                                                     static_cast<long>(column));
        const long reached = m_texto->SendScintilla(QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(position));
        m_texto->SendScintilla(static_cast<unsigned int>(anchorMessage), static_cast<unsigned long>(position));
        m_texto->SendScintilla(static_cast<unsigned int>(virtualMessage), static_cast<unsigned long>(std::max(0L, column - reached)));
    };
    // Virtual space is switched on for rectangular selections so a corner can sit past a short
    // line's end; OR keeps the options already set.
    m_texto->SendScintilla(QsciScintilla::SCI_SETVIRTUALSPACEOPTIONS,
                           static_cast<unsigned long>(m_texto->SendScintilla(QsciScintilla::SCI_GETVIRTUALSPACEOPTIONS) |
                                                      QsciScintilla::SCVS_RECTANGULARSELECTION));
    // Setting a corner makes the selection rectangular; typing goes on as usual.
    place(caretLine, caretColumn, QsciScintilla::SCI_SETRECTANGULARSELECTIONCARET,
          QsciScintilla::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE);
    place(anchorLine, anchorColumn, QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHOR,
          QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    m_texto->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
    // Scintilla reports no view update for a selection set this way.
    refreshStatus();
    m_ruler->Follow();
}

QString TFormEditor::WordAtCaret() const
{
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    return m_texto->wordAtLineIndex(line, index);
}

int TFormEditor::BookmarkLine(int number) const
{
    if (number < 0 || number > 9)
        return -1;
    const int line = int(m_texto->SendScintilla(QsciScintilla::SCI_MARKERNEXT, 0, 1u << (kFirstBookmarkMarker + number)));
    return line;
}

void TFormEditor::ToggleBookmark(int number)
{
    if (number < 0 || number > 9)
        return;
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    // Toggling on the bookmark's own line removes it; anywhere else, the bookmark moves to the
    // caret line.
    const bool here = BookmarkLine(number) == line;
    m_texto->markerDeleteAll(kFirstBookmarkMarker + number); // a number marks one line
    if (!here) {
        m_texto->markerAdd(line, kFirstBookmarkMarker + number);
        // The column is kept for BookmarkColumn; GotoBookmark itself goes to the line's start.
        m_bookmarkColumns[size_t(number)] = index;
    }
    Q_EMIT statusChanged();
}

void TFormEditor::SetBookmark(int number, int line, int column)
{
    // The line is 0-based; a line outside the text or a number outside 0 to 9 is ignored, and no
    // statusChanged is emitted.
    if (number < 0 || number > 9 || line < 0 || line >= m_texto->lines())
        return;
    m_texto->markerDeleteAll(kFirstBookmarkMarker + number);
    m_texto->markerAdd(line, kFirstBookmarkMarker + number);
    m_bookmarkColumns[size_t(number)] = column;
}

int TFormEditor::BookmarkColumn(int number) const
{
    return number >= 0 && number <= 9 ? m_bookmarkColumns[size_t(number)] : 0;
}

void TFormEditor::GotoBookmark(int number)
{
    const int line = BookmarkLine(number);
    if (line < 0)
        return;
    m_texto->setCursorPosition(line, 0);
    m_texto->ensureLineVisible(line);
}

void TFormEditor::ClearBookmarks()
{
    for (int n = 0; n < 10; ++n)
        m_texto->markerDeleteAll(kFirstBookmarkMarker + n);
}

void TFormEditor::GotoNearBookmark(bool next)
{
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    // The nearest bookmark below or above the caret line, among the ten; the caret keeps its index
    // on the new line.
    int target = -1;
    for (int n = 0; n < 10; ++n) {
        const int l = BookmarkLine(n);
        if (l < 0)
            continue;
        if (next && l > line && (target < 0 || l < target))
            target = l;
        // The first line (0) is never the previous one, as in the program's rule.
        if (!next && l < line && l > 0 && (target < 0 || l > target))
            target = l;
    }
    if (target < 0)
        return;
    m_texto->setCursorPosition(target, index);
    m_texto->ensureLineVisible(target);
}

int TFormEditor::CaretLine() const
{
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    // Scintilla's line and index are 0-based, and the status row and callers use them 1-based.
    return line + 1;
}

int TFormEditor::CaretColumn() const
{
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    return index + 1;
}

void TFormEditor::GotoPosition(int column, int line)
{
    const int l = std::clamp(line, 1, std::max(1, m_texto->lines())) - 1;
    m_texto->setCursorPosition(l, std::max(column, 1) - 1);
    m_texto->ensureLineVisible(l);
    // Scintilla brought the caret into view with its margin of slop; in a view
    // not laid out yet (a file opened at a hit) that is a view a few pixels
    // wide, which leaves the text scrolled sideways once the view is shown.
    showLineStart();
    // In a view that is not visible yet, eventFilter calls showLineStart again on the first paint,
    // when the view has its real size.
    m_lineStartPending = !m_texto->viewport()->isVisible();
}

void TFormEditor::showLineStart()
{
    const long caret = m_texto->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long offset = m_texto->SendScintilla(QsciScintilla::SCI_GETXOFFSET);
    // Nothing is scrolled sideways, so there is nothing to undo.
    if (offset == 0)
        return;
    // The view is put back at the line's start first, so the caret's x can be measured without the
    // scroll.
    m_texto->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 0UL);
    const long x = m_texto->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, caret);
    // The room is the view's width less two "W" widths of slack; a caret at x = 300 in a 600-pixel
    // view fits, so the text stays at its start.
    const long room = m_texto->viewport()->width() -
                      m_texto->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, static_cast<unsigned long>(QsciScintilla::STYLE_DEFAULT), "WW");
    if (x > room)
        m_texto->SendScintilla(QsciScintilla::SCI_SETXOFFSET, static_cast<unsigned long>(offset)); // the caret needs the scroll
}

void TFormEditor::RunBlockCommand(const QString &command)
{
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    if (command == QLatin1String("KB")) {
        // KB and KK record the block's start and end at the caret; KE and KS move the caret to the
        // end and to the start.
        m_blockBeginLine = line;
        m_blockBeginColumn = index;
    } else if (command == QLatin1String("KK")) {
        m_blockEndLine = line;
        m_blockEndColumn = index;
    } else if (command == QLatin1String("KE")) {
        if (m_blockEndLine >= 0) // an unset mark moves nothing
            m_texto->setCursorPosition(m_blockEndLine, m_blockEndColumn);
    } else if (command == QLatin1String("KS")) {
        if (m_blockBeginLine >= 0)
            m_texto->setCursorPosition(m_blockBeginLine, m_blockBeginColumn);
    }
    // Any command ends a pending Ctrl+K chord.
    m_blockPending = false;
}

QString TFormEditor::StatusText(int panel) const
{
    // The panel numbers follow Panel, 0 to 3; any other number gives an empty text.
    return (panel >= 0 && panel < 4) ? m_status[panel]->text() : QString();
}

void TFormEditor::refreshStatus()
{
    // The line count is shown as at least 1, so an empty text reads "Lin: 1 de 1".
    m_status[pnTextPos]->setText(tr("Lin: %1 de %2").arg(CaretLine()).arg(std::max(1, m_texto->lines())));
    m_status[pnTextPos2]->setText(tr(" Col: %1").arg(CaretColumn()));
    m_status[pnInsert]->setText(m_texto->overwriteMode() ? tr("Sobrescreve") : tr("Insere"));
    // Modified wins over read-only; the orange look below is used only for a read-only text that
    // is not modified.
    if (m_texto->isModified())
        m_status[pnAlterado]->setText(tr("Alterado"));
    else if (m_texto->isReadOnly())
        m_status[pnAlterado]->setText(tr("Apenas Leitura"));
    else
        m_status[pnAlterado]->clear();
    m_status[pnAlterado]->setStyleSheet(!m_texto->isModified() && m_texto->isReadOnly()
                                            ? QStringLiteral("background: #FF8000; font-size: 7pt;")
                                            : QString());
    Q_EMIT statusChanged();
}

QMenu *TFormEditor::CreateContextMenu(QWidget *parent)
{
    // When contextActions gives commands, they make the whole menu and a null entry becomes a
    // separator; otherwise the standard editing menu below is built.
    auto *menu = new QMenu(parent);
    // Inside the program the main window's commands make the menu.
    if (const QList<QAction *> program = contextActions ? contextActions() : QList<QAction *>(); !program.isEmpty()) {
        for (QAction *action : program) {
            if (action)
                menu->addAction(action);
            else
                menu->addSeparator();
        }
        return menu;
    }
    QsciScintilla *sci = m_texto;
    const bool writable = !sci->isReadOnly();
    const bool selection = sci->hasSelectedText();
    // Each entry's enabled state is worked out when the menu is built, which is why the menu is
    // made again for each request.
    auto add = [menu](const QString &caption, const QKeySequence &keys, bool enabled, auto &&slot) {
        QAction *action = menu->addAction(caption, slot);
        action->setShortcut(keys);
        action->setEnabled(enabled);
    };
    add(tr("&Desfazer"), QKeySequence::Undo, writable && sci->isUndoAvailable(), [sci] { sci->undo(); });
    add(tr("&Refazer"), QKeySequence::Redo, writable && sci->isRedoAvailable(), [sci] { sci->redo(); });
    menu->addSeparator();
    add(tr("Recor&tar"), QKeySequence::Cut, writable && selection, [sci] { sci->cut(); });
    add(tr("&Copiar"), QKeySequence::Copy, selection, [sci] { sci->copy(); });
    // CANPASTE asks Scintilla whether the clipboard holds something it can paste.
    add(tr("C&olar"), QKeySequence::Paste, writable && sci->SendScintilla(QsciScintilla::SCI_CANPASTE) != 0,
        [sci] { sci->paste(); });
    add(tr("&Excluir"), QKeySequence(), writable && selection, [sci] { sci->removeSelectedText(); });
    menu->addSeparator();
    add(tr("Selecionar &tudo"), QKeySequence::SelectAll, sci->length() > 0, [sci] { sci->selectAll(); });
    return menu;
}

void TFormEditor::SetQuickActions(const QList<QAction *> &actions)
{
    m_quickMenu->clear();
    // The menu's actions are replaced as a whole, and the button is shown or hidden to match at
    // once.
    m_quickMenu->addActions(actions);
    refreshSelectionButton();
}

bool TFormEditor::SelectionButtonVisible() const { return !m_quickButton->isHidden(); }

void TFormEditor::refreshSelectionButton()
{
    // Shown beside the caret line while there is a selection and the menu
    // has commands to offer.
    if (!m_texto->hasSelectedText() || m_quickMenu->actions().isEmpty()) {
        // The button is also hidden when the menu has no actions, even while text is selected.
        m_quickButton->hide();
        return;
    }
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    const long pos = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    // The y position of the caret line's start, in viewport coordinates; a line scrolled above the
    // view gives a negative y, which is clamped to 0.
    const int y = static_cast<int>(m_texto->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos));
    m_quickButton->move(0, std::max(0, y));
    m_quickButton->show();
}

namespace {

// The partner of the bracket at `pos`, or -1. Brackets inside strings and
// comments take no part; the highlighter gives "(" and ")" different token
// kinds, so the editor's own same-style matching cannot be used.
long matchBrace(QsciScintilla *sci, long pos)
{
    // Opening brackets stand at even indices and their partners just after them: "]" is index 3,
    // so the scan goes backwards looking for "[".
    static const char pairs[] = "()[]{}<>";
    const char c = static_cast<char>(sci->SendScintilla(QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
    const char *at = c ? std::strchr(pairs, c) : nullptr;
    if (!at)
        return -1;
    const int index = static_cast<int>(at - pairs);
    const bool forward = index % 2 == 0;
    const char partner = pairs[forward ? index + 1 : index - 1];
    auto inert = [sci](long p) {
        const int style = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
        // Styles compare against the program's token kinds for strings and comments.
        return style == tkString || style == tkComment;
    };
    if (inert(pos))
        return -1;
    const long length = sci->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    int depth = 0;
    // A scan stops after 200,000 characters, so a bracket with no near partner gives -1 instead of
    // reading the whole file.
    const long limit = 200000; // a far partner is not worth the scan
    for (long p = pos, steps = 0; p >= 0 && p < length && steps < limit; p += forward ? 1 : -1, ++steps) {
        const char ch = static_cast<char>(sci->SendScintilla(QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(p)));
        if ((ch != c && ch != partner) || inert(p))
            continue;
        // The starting bracket counts 1, each bracket of the same kind adds 1 and each partner
        // takes 1 away; in "(a(b)c)" from index 0, depth goes 1, 2, 1, 0 and the match is at index
        // 6.
        depth += ch == c ? 1 : -1;
        if (depth == 0)
            return p;
    }
    return -1;
}

} // namespace

void TFormEditor::refreshBraces()
{
    QsciScintilla *sci = m_texto;
    long p = sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    long q = matchBrace(sci, p);
    // Failing a match at the caret, and with the caret past its line's second column, the
    // character before the caret is tried.
    if (q < 0 && CaretColumn() > 2 && p > 0) {
        p = sci->SendScintilla(QsciScintilla::SCI_POSITIONBEFORE, static_cast<unsigned long>(p));
        q = matchBrace(sci, p);
    }
    QPair<long, long> pair(-1, -1);
    // No highlight is shown while text is selected or when the preference is off.
    if (q >= 0 && !sci->hasSelectedText() && m_highlightBraces)
        pair = {p, q};
    // The highlight is sent only when the pair changes; (-1, -1) clears it.
    if (pair != m_braces) {
        m_braces = pair;
        sci->SendScintilla(QsciScintilla::SCI_BRACEHIGHLIGHT, pair.first, pair.second);
    }
}

void TFormEditor::lineColumnAt(const QPoint &point, int &line, int &column) const
{
    // The line comes from the nearest position, while the column comes from pixels, so it can lie
    // past the line's end as a rectangle corner needs.
    const long position = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()),
                                                 static_cast<long>(point.y()));
    line = int(m_texto->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    const long start = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long startX = m_texto->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, start);
    // Columns of the editor's font, fractions kept (as the text is laid out).
    static const QByteArray run(1000, '0');
    // The average advance of a run of 1000 zeros keeps the fraction: an advance of 7.2 pixels and
    // x 100 pixels right of the line's start give 13.89, rounded to column 14.
    const qreal advance = std::max<qreal>(1.0, qreal(m_texto->SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                                                                          static_cast<unsigned long>(QsciScintilla::STYLE_DEFAULT),
                                                                          run.constData())) /
                                                   qreal(run.size()));
    column = std::max(0, qRound((point.x() - startX) / advance));
}

bool TFormEditor::rectangleDrag(QEvent *event)
{
    // The editor component takes Alt as Ctrl on this platform, so Alt+drag
    // never reaches it as a rectangle: it is drawn here.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    int line = 0, column = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only the left button with Alt alone starts a drag; Alt with Ctrl or Shift goes to the
        // editor as usual.
        if (mouse->button() != Qt::LeftButton ||
            (mouse->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) != Qt::AltModifier)
            return false;
        // The start corner is stored in m_dragLine and m_dragColumn; -1 in m_dragLine means no
        // drag is under way.
        lineColumnAt(point, m_dragLine, m_dragColumn);
        m_texto->setFocus(Qt::MouseFocusReason);
        SelectRectangle(m_dragLine, m_dragColumn, m_dragLine, m_dragColumn);
        return true;
    case QEvent::MouseMove:
        // Moves with no drag under way, or with the left button up, are left to the editor.
        if (m_dragLine < 0 || !(mouse->buttons() & Qt::LeftButton))
            return false;
        lineColumnAt(point, line, column);
        SelectRectangle(m_dragLine, m_dragColumn, line, column);
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragLine < 0 || mouse->button() != Qt::LeftButton)
            return false;
        // The drag ends here and the quick button is placed for the new selection.
        m_dragLine = -1;
        refreshSelectionButton();
        return true;
    default:
        return false;
    }
}

bool TFormEditor::extendRectangle(int key, Qt::KeyboardModifiers mods)
{
    // Column mode (the selection mode set from the Editar menu) moves with
    // the arrows; with Shift they go on extending the rectangle, where the
    // editor component would fall back to a stream selection.
    if (mods != Qt::ShiftModifier ||
        m_texto->SendScintilla(QsciScintilla::SCI_GETSELECTIONMODE) != QsciScintilla::SC_SEL_RECTANGLE ||
        !m_texto->SendScintilla(QsciScintilla::SCI_GETMOVEEXTENDSSELECTION))
        return false;
    // Each arrow, Home, End and page key maps to its Scintilla message that extends the rectangle;
    // any other key is left to the editor.
    unsigned int message = 0;
    switch (key) {
    case Qt::Key_Up: message = QsciScintilla::SCI_LINEUPRECTEXTEND; break;
    case Qt::Key_Down: message = QsciScintilla::SCI_LINEDOWNRECTEXTEND; break;
    case Qt::Key_Left: message = QsciScintilla::SCI_CHARLEFTRECTEXTEND; break;
    case Qt::Key_Right: message = QsciScintilla::SCI_CHARRIGHTRECTEXTEND; break;
    case Qt::Key_Home: message = QsciScintilla::SCI_VCHOMERECTEXTEND; break;
    case Qt::Key_End: message = QsciScintilla::SCI_LINEENDRECTEXTEND; break;
    case Qt::Key_PageUp: message = QsciScintilla::SCI_PAGEUPRECTEXTEND; break;
    case Qt::Key_PageDown: message = QsciScintilla::SCI_PAGEDOWNRECTEXTEND; break;
    default: return false;
    }
    m_texto->SendScintilla(message);
    return true;
}

bool TFormEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A rectangle drag is handled first, and the event is consumed only when rectangleDrag took
    // it.
    if (watched == m_texto->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) &&
        rectangleDrag(event))
        return true;
    // Keys reach handleKey only from the view itself; a key handleKey does not take goes on to
    // Scintilla.
    if (event->type() == QEvent::KeyPress && watched == m_texto) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Ctrl+left release on a name goes first to a local variable's declaration in this text,
        // and only if there is none is declarationRequested emitted.
        if (watched == m_texto->viewport() && mouse->button() == Qt::LeftButton &&
            (mouse->modifiers() & Qt::ControlModifier)) {
            const QString word = nameAt(mouse->position().toPoint());
            if (!word.isEmpty()) {
                int line = 0, column = 0;
                positionAt(mouse->position().toPoint(), line, column);
                if (!GoToVariableDeclaration(line, column))
                    Q_EMIT declarationRequested(word, NameRoleAt(line, column));
                return true;
            }
        }
        // Any other mouse release may have changed the selection, so the quick button is placed
        // again.
        refreshSelectionButton();
    } else if (event->type() == QEvent::MouseMove && watched == m_texto->viewport()) {
        // With Ctrl held, a name under the mouse is a link; without, it is
        // offered to the symbol link that shows after a while.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // In a move, the name under the mouse is needed both for the Ctrl pointer and for the
        // symbol link.
        const QString word = nameAt(mouse->position().toPoint());
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        m_texto->viewport()->setCursor(ctrl && !word.isEmpty() ? Qt::PointingHandCursor : Qt::IBeamCursor);
        if (!ctrl) {
            int line = -1, column = -1;
            if (!word.isEmpty())
                positionAt(mouse->position().toPoint(), line, column);
            QString problem;
            if (!m_diagnostics.empty()) {
                const QPoint at = mouse->position().toPoint();
                // POSITIONFROMPOINTCLOSE gives -1 when the mouse is not close to any text, so no
                // problem is looked up there.
                const long pos = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
                problem = pos >= 0 ? DiagnosticTextAt(pos) : QString();
            }
            // Without focus the link is offered an empty word and problem, which cancels any link
            // that is waiting or shown.
            const bool focus = m_texto->hasFocus();
            offerLink(focus ? word : QString(), mouse->globalPosition().toPoint(), line, column,
                      focus ? problem : QString());
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_texto->viewport()) {
        // The mouse's back and forward buttons.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The back and forward buttons become navigation commands and are not passed to the
        // editor.
        if (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) {
            Q_EMIT commandRequested(mouse->button() == Qt::BackButton ? cmd::SearchBack
                                                                      : cmd::SearchFoward);
            return true;
        }
    } else if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        const QString word = m_linkWord;
        m_link->hide();
        m_linkWord.clear();
        if (!word.isEmpty() && !(m_linkLine >= 0 && GoToVariableDeclaration(m_linkLine, m_linkColumn)))
            Q_EMIT declarationRequested(word, m_linkLine >= 0 ? NameRoleAt(m_linkLine, m_linkColumn) : TNameRole::None);
        return true;
    } else if (m_lineStartPending && watched == m_texto->viewport() && event->type() == QEvent::Paint) {
        // Shown for the first time, with its size: judge again whether the
        // line fits from its start. Later sizes are the user's, and so is the scroll.
        m_lineStartPending = false;
        showLineStart();
    } else if (event->type() == QEvent::FocusOut && watched == m_texto) {
        // The popups go with the editor's focus.
        if (m_completion)
            m_completion->Close();
        // Completion, hint and link all go when the view loses focus; the link stays while the
        // mouse is over it, so a click can still reach it.
        if (m_paramHint)
            m_paramHint->hide();
        if (m_link && !m_link->underMouse()) {
            m_link->hide();
            m_linkWord.clear();
            m_linkProblem.clear();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormEditor::offerLink(const QString &word, const QPoint &global, int line, int column, const QString &problem)
{
    // The same word, problem and line as before changes nothing, so moving the mouse within one
    // name does not restart the wait.
    if (word == m_linkWord && problem == m_linkProblem && (word.isEmpty() || line == m_linkLine))
        return;
    m_linkWord = word;
    m_linkProblem = problem;
    m_linkLine = line;
    m_linkColumn = column;
    if (m_link)
        m_link->hide();
    // The timer is made once: it waits 2 seconds, once, and shows the link only if there is still
    // a word or a problem to show.
    if (!m_linkTimer) {
        m_linkTimer = new QTimer(this);
        m_linkTimer->setSingleShot(true);
        m_linkTimer->setInterval(2000);
        connect(m_linkTimer, &QTimer::timeout, this, [this] {
            if (!m_link || (m_linkWord.isEmpty() && m_linkProblem.isEmpty()))
                return;
            m_link->adjustSize();
            m_link->show(); // without taking the focus
        });
    }
    // Each new offer restarts the wait; an empty offer only cancels it.
    m_linkTimer->stop();
    if (word.isEmpty() && problem.isEmpty())
        return;
    if (!m_link) {
        // The link is a tooltip window that is shown without taking focus; the filter brings its
        // clicks to eventFilter.
        m_link = new QLabel(m_texto, Qt::ToolTip | Qt::FramelessWindowHint);
        m_link->setObjectName(QStringLiteral("SymbolLink"));
        m_link->setAttribute(Qt::WA_ShowWithoutActivating);
        m_link->setFrameShape(QFrame::Box);
        m_link->setMargin(3);
        m_link->setCursor(Qt::PointingHandCursor);
        m_link->installEventFilter(this);
    }
    // A known position gives the code model's hover text, and a word without a position gives the
    // symbol list's.
    const QString about = word.isEmpty() ? QString() : line >= 0 ? HoverTextAt(line, column) : HoverText(word);
    // The problem comes first, separated from the symbol text by a rule when both are present.
    m_link->setText(problem.isEmpty() ? about : about.isEmpty() ? problem : problem + QStringLiteral("<hr>") + about);
    // The link sits just below and to the right of the mouse pointer.
    m_link->move(global + QPoint(8, 16));
    m_linkTimer->start();
}

void TFormEditor::SetDiagnostics(const std::vector<TDiagnosticMark> &marks)
{
    // The marks are kept, so DiagnosticTextAt can find a mark again from an indicator value.
    m_diagnostics = marks;
    const long length = m_texto->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // All three indicators are cleared over the whole text before any mark is drawn, so marks that
    // are gone leave no squiggle.
    for (int indicator : {kErrorSquiggleIndicator, kWarningSquiggleIndicator, kHintIndicator}) {
        m_texto->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        m_texto->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
    const int lines = m_texto->lines();
    for (size_t i = 0; i < marks.size(); ++i) {
        const TDiagnosticMark &m = marks[i];
        // Lines are 0-based; a mark on a line the text no longer has is skipped.
        if (m.Line < 0 || m.Line >= lines)
            continue;
        const long lineStart = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, m.Line);
        const long lineEnd = m_texto->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, m.Line);
        long start = lineStart, end = lineEnd;
        // With no column, the squiggle runs from the line's first non-blank character to its end.
        if (m.Column < 0) {
            while (start < lineEnd && std::isspace(int(m_texto->SendScintilla(QsciScintilla::SCI_GETCHARAT, start)) & 0xFF))
                ++start;
        } else {
            // With a column, the start is clamped to the line. Without a later end column, the
            // word that starts there is underlined: "local nCount := 1" with column 6 underlines
            // "nCount".
            start = std::min(lineStart + m.Column, lineEnd);
            end = m.EndColumn > m.Column ? std::min<long>(lineStart + m.EndColumn, lineEnd)
                                         : m_texto->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, start, 1L);
        }
        if (end <= start) {
            // No word there: the character at the place, or before the line's end.
            if (start >= lineEnd)
                start = std::max(lineStart, long(m_texto->SendScintilla(QsciScintilla::SCI_POSITIONBEFORE, lineEnd)));
            end = std::min(lineEnd, long(m_texto->SendScintilla(QsciScintilla::SCI_POSITIONAFTER, start)));
            if (end <= start)
                continue; // an empty line has nothing to draw under
        }
        // Errors, warnings and everything else each go on their own indicator, so their colours
        // stay apart.
        const int indicator = m.Level == TDiagnosticMark::Error     ? kErrorSquiggleIndicator
                              : m.Level == TDiagnosticMark::Warning ? kWarningSquiggleIndicator
                                                                    : kHintIndicator;
        m_texto->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        // The value finds the mark again under the mouse.
        m_texto->SendScintilla(QsciScintilla::SCI_SETINDICATORVALUE, static_cast<unsigned long>(i + 1));
        m_texto->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
    }
}

QString TFormEditor::DiagnosticTextAt(long position) const
{
    QStringList texts;
    std::vector<size_t> shown;
    // add lists each mark once, escaped and coloured by its level, with its code when it has one.
    const auto add = [&](size_t index) {
        if (std::find(shown.begin(), shown.end(), index) != shown.end())
            return;
        shown.push_back(index);
        const TDiagnosticMark &m = m_diagnostics[index];
        const QString level = m.Level == TDiagnosticMark::Error     ? tr("Erro")
                              : m.Level == TDiagnosticMark::Warning ? tr("Aviso")
                                                                    : tr("Dica");
        const char *colour = m.Level == TDiagnosticMark::Error ? "#C00000" : m.Level == TDiagnosticMark::Warning ? "#A06000" : "#606060";
        texts << QStringLiteral("<b style=\"color:%1\">%2%3</b>: %4")
                     .arg(QLatin1String(colour), level.toHtmlEscaped(),
                          m.Code.isEmpty() ? QString() : QStringLiteral(" ") + m.Code.toHtmlEscaped(), m.Message.toHtmlEscaped());
    };
    for (int indicator : {kErrorSquiggleIndicator, kWarningSquiggleIndicator, kHintIndicator}) {
        const long value = m_texto->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, position);
        // 0 means no mark of that level at the position; a value past the list is ignored too.
        if (value < 1 || size_t(value) > m_diagnostics.size())
            continue;
        // Marks of one place share its squiggle (the last one drawn keeps the value).
        const TDiagnosticMark &hit = m_diagnostics[size_t(value - 1)];
        // Every mark with exactly the same range is listed, because a range's squiggle keeps only
        // the last value drawn.
        for (size_t i = 0; i < m_diagnostics.size(); ++i) {
            const TDiagnosticMark &m = m_diagnostics[i];
            if (m.Line == hit.Line && m.Column == hit.Column && m.EndColumn == hit.EndColumn)
                add(i);
        }
    }
    return texts.join(QStringLiteral("<br>"));
}

void TFormEditor::SetProblemsStatus(const QString &text)
{
    m_problems->setText(text);
    // An empty text hides the button; WorkStatus and ProblemsStatus give back an empty text while
    // it is hidden.
    m_problems->setVisible(!text.isEmpty());
}

void TFormEditor::SetWorkStatus(const QString &text)
{
    m_work->setText(text);
    m_work->setVisible(!text.isEmpty());
}

QString TFormEditor::WorkStatus() const { return m_work->isHidden() ? QString() : m_work->text(); }

QString TFormEditor::ProblemsStatus() const { return m_problems->isHidden() ? QString() : m_problems->text(); }

QString TFormEditor::HoverText(const QString &word) const
{
    // The word, and what the symbols know of it.
    QString text = word.toHtmlEscaped();
    // Without a symbol source, or for an empty word, the escaped word alone is returned.
    if (!symbolSource || word.isEmpty())
        return text;
    const TSymbolSource source = symbolSource();
    std::vector<const TTagItem *> found;
    if (source.list)
        FindSymbols(*source.list, word, found, true, source.api, false, source.fileName);
    // A tag found in the list is preferred; otherwise the callables are searched.
    const TTagItem *item = found.empty() ? FindCallable(source, word).first : found.front();
    if (!item)
        return text;
    text = QStringLiteral("<u>%1</u><br>%2").arg(word.toHtmlEscaped(), item->GetText().toHtmlEscaped());
    if (!item->Description.isEmpty())
        text += QStringLiteral("<br><i>%1</i>").arg(item->Description.toHtmlEscaped());
    return text;
}

std::shared_ptr<const TCodeModelSnapshot> TFormEditor::modelSnapshot(bool fresh) const
{
    const QString file = m_document->FileName();
    // Unnamed files and C sources get no model.
    if (file.isEmpty() || UsesCLexer())
        return {};
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    // A project's model is used when it holds this file; fresh is passed on to codeModel
    // unchanged.
    if (codeModel)
        if (std::shared_ptr<const TCodeModelSnapshot> project = codeModel(fresh)) {
            int index = -1;
            if (project->ModelHolding(path, index))
                return project;
        }
    // No project holds the file: its text read alone, so its own names are known.
    const QString text = Text();
    // The model of the file on its own is cached in the mutable members and made again only when
    // the text differs from the text it was made from.
    if (!m_alone || text != m_aloneText) {
        m_alone = AnalyseAlone(path, text.toUtf8());
        m_aloneText = text;
    }
    return m_alone;
}

QString TFormEditor::HoverTextAt(int line, int column) const
{
    const QString word = WordAt(m_texto->text(line), column);
    if (word.isEmpty())
        return QString();
    const QString file = m_document->FileName();
    // What the code model says of the name, as the language server says it.
    if (const std::shared_ptr<const TCodeModelSnapshot> model = modelSnapshot(false)) {
        const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        const TModelSymbols symbols(model, path, nullptr);
        // This file's lines come from the view, with unsaved edits; other files are read from disk
        // and cut at line at (0-based).
        const auto lineOf = [this, &path](const QString &other, int at) {
            if (other == path)
                return m_texto->text(at);
            const TSourceText source = ReadSourceText(other);
            return source.Ok() ? QString::fromUtf8(source.Utf8).section(u'\n', at, at) : QString();
        };
        QStringList parts;
        for (const TSymbolInfo &info : symbols.DeclarationsAt(line, m_texto->text(line), column)) {
            const THoverPart part = ModelHoverPart(info, lineOf);
            QString text;
            // Parts marked harbourCode show the declaration's line, and its container when it is a
            // variable; any other part shows only its text.
            if (part.harbourCode) {
                const QString where = info.ContainerName.isEmpty() || !IsVariableKind(info.Decl.Kind)
                                          ? QString()
                                          : tr(" (em %1)").arg(QString::fromUtf8(info.ContainerName));
                text = QStringLiteral("%1<br>%2: %3")
                           .arg(where.toHtmlEscaped(), tr("linha %1").arg(info.Decl.NameRange.Begin.Line), part.text.toHtmlEscaped());
            } else {
                text = QStringLiteral("<br>") + part.text.toHtmlEscaped();
            }
            // Declarations that read alike are listed once.
            if (!parts.contains(text))
                parts << text;
        }
        if (!parts.isEmpty())
            return QStringLiteral("<u>%1</u>").arg(word.toHtmlEscaped()) + parts.join(QString());
    }
    if (const auto variable = FindVariableDeclaration(file, Text(), line, column)) {
        const QString where = variable->routine.isEmpty() ? QString() : tr(" (em %1)").arg(variable->routine);
        return QStringLiteral("<u>%1</u>%2<br>%3: %4")
            .arg(word.toHtmlEscaped(), where.toHtmlEscaped(), tr("linha %1").arg(variable->declaration.line + 1),
                 variable->declaration.lineText.trimmed().toHtmlEscaped());
    }
    const TNameRole role = NameRoleAt(line, column);
    // Only member and function names go to the symbol list by role; every other name takes the
    // plain word lookup.
    if (!symbolSource || (role != TNameRole::Member && role != TNameRole::Function))
        return HoverText(word);
    const std::vector<const TTagItem *> found = DeclarationsOf(symbolSource(), word, role);
    // A function that is not found by role still gets the lookup by word; a member shows only its
    // name.
    if (found.empty())
        return role == TNameRole::Function ? HoverText(word) : word.toHtmlEscaped();
    const TTagItem *item = found.front();
    QString text = QStringLiteral("<u>%1</u><br>%2").arg(word.toHtmlEscaped(), item->GetText().toHtmlEscaped());
    if (!item->Description.isEmpty())
        text += QStringLiteral("<br><i>%1</i>").arg(item->Description.toHtmlEscaped());
    return text;
}

bool TFormEditor::GoToVariableDeclaration(int line, int column)
{
    const auto variable = FindVariableDeclaration(m_document->FileName(), Text(), line, column);
    if (!variable)
        return false;
    // The declaration's line and column are 0-based, as setCursorPosition takes them.
    m_texto->setCursorPosition(variable->declaration.line, variable->declaration.column);
    m_texto->ensureLineVisible(variable->declaration.line);
    return true;
}

TNameRole TFormEditor::NameRoleAt(int line, int column) const
{
    return vorn::NameRoleAt(m_document->FileName(), Text(), line, column);
}

void TFormEditor::positionAt(const QPoint &point, int &line, int &column) const
{
    const long pos = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, point.x(), point.y());
    line = column = -1;
    // Both stay -1 when the point is not close to any text.
    if (pos >= 0)
        m_texto->lineIndexFromPosition(int(pos), &line, &column);
}

QString TFormEditor::nameAt(const QPoint &point) const
{
    const long pos = m_texto->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, point.x(), point.y());
    if (pos < 0)
        return QString();
    // The text is styled up to the point first, so the style read at pos is current.
    m_texto->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, pos + 1);
    const int style = int(m_texto->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos));
    // With the program's lexer, only identifiers, variables and objects count as names; with the C
    // lexer any word does.
    if (!UsesCLexer() && style != tkIdentifier && style != tkVariable && style != tkObject)
        return QString();
    int line = 0, index = 0;
    m_texto->lineIndexFromPosition(int(pos), &line, &index);
    return WordAt(m_texto->text(line), index);
}

bool TFormEditor::ShowCompletion()
{
    if (!symbolSource || m_texto->isReadOnly())
        return false;
    // The popup is made once; choosing an entry remembers the chosen item and opens the parameter
    // hint with it.
    if (!m_completion) {
        m_completion = new TCompletionPopup(m_texto);
        m_completion->onCompleted = [this](const TTagItem &chosen) {
            m_lastCompleted = chosen;
            ShowParameterHint();
        };
    }
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    QString text = m_texto->text(line);
    const QString word = WordBefore(text.left(index), index);
    // The code model's rows, as the language server and `vorn complete` give them.
    if (const std::shared_ptr<const TCodeModelSnapshot> model = modelSnapshot(true)) {
        // When the code model knows this file, its completions are used and nothing else is tried.
        const TModelSymbols symbols(model, QDir::cleanPath(QFileInfo(m_document->FileName()).absoluteFilePath()), symbolSource().api);
        if (symbols.Knows())
            return m_completion->Open(symbols.Completions(line, text, index), word);
    }
    // A message: the members of the classes, not the functions.
    if (const TSendBefore send = SendBefore(text.left(index)); send.send && !UsesCLexer()) {
        // After a message send, the members of the classes are offered; project classes come from
        // projectClasses when it is set, otherwise from this text.
        const QList<TClassInfo> classes = projectClasses ? projectClasses() : ReadClasses(m_document->FileName(), Text());
        return m_completion->Open(MemberEntries(classes, send, send.self ? ClassAtLine(Text(), line) : QString()), word);
    }
    // Otherwise the symbol list's entries that match the word before the caret are offered.
    return m_completion->Open(CompletionEntries(symbolSource(), word), word);
}

bool TFormEditor::AutoCompletion()
{
    // Typing opens the list only when the preference is on, no list is open and the text is
    // writable.
    if (!m_preferences.AutoCompletion || (m_completion && m_completion->IsOpen()) || m_texto->isReadOnly())
        return false;
    int line = 0, index = 0;
    m_texto->getCursorPosition(&line, &index);
    const QString before = m_texto->text(line).left(index);
    if (before.isEmpty())
        return false;
    // Not inside a string or a comment.
    const long pos = m_texto->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    // Styled up to the caret, so the style of the character just typed is known.
    m_texto->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, pos);
    const int style = pos > 0 ? int(m_texto->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos - 1)) : 0;
    if (!UsesCLexer() && (style == tkString || style == tkComment))
        return false;
    // A ":" opens the list only when it forms a message send.
    if (before.back() == u':')
        return SendBefore(before).send && ShowCompletion();
    const QString word = WordBefore(before, index);
    // The word must start with a non-digit and be at least AutoCompletionChars long (at least 1):
    // with 3, "nC" opens nothing and "nCo" does.
    if (word.isEmpty() || word.at(0).isDigit() || word.size() < std::max(1, m_preferences.AutoCompletionChars))
        return false;
    // Only as the name's characters are typed, not when the caret comes into an old name.
    if (index < m_texto->text(line).size() && (m_texto->text(line).at(index).isLetterOrNumber() || m_texto->text(line).at(index) == u'_'))
        return false;
    return ShowCompletion();
}

bool TFormEditor::ShowParameterHint()
{
    if (!symbolSource)
        return false;
    if (!m_paramHint)
        m_paramHint = new TParameterHint(m_texto);
    // The called function's declaration in the code model, then the API list's.
    if (const std::shared_ptr<const TCodeModelSnapshot> model = modelSnapshot(false)) {
        // The code model's callables are used when it knows the file, and the symbol source's
        // otherwise; the item last completed guides the choice.
        TModelSymbols symbols(model, QDir::cleanPath(QFileInfo(m_document->FileName()).absoluteFilePath()), symbolSource().api);
        if (symbols.Knows())
            return m_paramHint->Refresh([&symbols](const QString &name) { return symbols.Callable(name); },
                                        m_lastCompleted ? &*m_lastCompleted : nullptr);
    }
    return m_paramHint->Refresh(symbolSource(), m_lastCompleted ? &*m_lastCompleted : nullptr);
}

bool TFormEditor::handleKey(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = e->key();
    // An open completion list sees each key first and may take it.
    if (m_completion && m_completion->IsOpen() && m_completion->HandleKey(e))
        return true;
    if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        ShowCompletion();
        return true;
    }
    if (extendRectangle(key, mods))
        return true;
    if (key == Qt::Key_Escape && m_paramHint && m_paramHint->isVisible()) {
        m_paramHint->hide();
        return true;
    }
    // "(" is not consumed, so it is still typed; the hint opens 150 ms later, once the text holds
    // the bracket.
    if (e->text() == QLatin1String("(") && !m_texto->isReadOnly()) {
        if (!m_hintTimer) {
            m_hintTimer = new QTimer(this);
            m_hintTimer->setSingleShot(true);
            m_hintTimer->setInterval(150);
            connect(m_hintTimer, &QTimer::timeout, this, [this] { ShowParameterHint(); });
        }
        m_hintTimer->start();
    }
    // A held Ctrl repeats its own key press: that must not end a pending chord.
    if (key == Qt::Key_Control) {
        // The first Ctrl press clears a chord that is pending, so Ctrl+K must be pressed again
        // before a block key; repeats of a held Ctrl keep it.
        if (!e->isAutoRepeat())
            m_blockPending = false;
        return false;
    }
    // A pending chord is used up by the next key; Ctrl+B, Ctrl+E and Ctrl+K run KB, KE and KK, and
    // any other key is handled as if there were no chord.
    if (m_blockPending) {
        m_blockPending = false;
        if (mods == Qt::ControlModifier && (key == Qt::Key_B || key == Qt::Key_E || key == Qt::Key_K)) {
            RunBlockCommand(key == Qt::Key_B ? QStringLiteral("KB")
                                             : key == Qt::Key_E ? QStringLiteral("KE") : QStringLiteral("KK"));
            return true;
        }
    }
    // Ctrl+Tab asks for the next tab; Ctrl+Shift+Tab, or Backtab, asks for the previous one.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        Q_EMIT switchTabRequested(!(mods & Qt::ShiftModifier) && key != Qt::Key_Backtab);
        return true;
    }
    // Backspace and Delete in a read-only text beep and change nothing.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && m_texto->isReadOnly()) {
        QApplication::beep();
        return true;
    }
    // Ctrl+K starts a chord; the next key decides the block command.
    if (key == Qt::Key_K && mods == Qt::ControlModifier) {
        m_blockPending = true;
        return true;
    }
    if (key == Qt::Key_Space && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        ShowParameterHint();
        return true;
    }
    // End goes first to the end of the text, before trailing blanks, then to the line's end.
    if (key == Qt::Key_End && (mods == Qt::NoModifier || mods == Qt::ShiftModifier) && m_preferences.SmartEnd) {
        // For "x := 1   " with the caret at 2, End goes to 6, just after "1"; pressed again at 6
        // it goes to 9.
        int line = 0, index = 0;
        m_texto->getCursorPosition(&line, &index);
        QString text = m_texto->text(line);
        // The line's break is cut off first, so the targets are columns within the text.
        while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r'))
            text.chop(1);
        int textEnd = int(text.size());
        while (textEnd > 0 && (text.at(textEnd - 1) == u' ' || text.at(textEnd - 1) == u'\t'))
            --textEnd;
        const int target = index == textEnd ? int(text.size()) : textEnd;
        if (mods == Qt::ShiftModifier) {
            int l1 = line, i1 = index, l2 = 0, i2 = 0;
            // The selection's far end is kept as the anchor: the start when the caret is at the
            // end, otherwise the end.
            if (m_texto->hasSelectedText()) {
                m_texto->getSelection(&l1, &i1, &l2, &i2);
                if (l2 == line && i2 == index) { /* the anchor stays where it was */ }
                else { l1 = l2; i1 = i2; }
            }
            m_texto->setSelection(l1, i1, line, target);
        } else {
            m_texto->setCursorPosition(line, target);
        }
        return true;
    }
    // Tab lines the caret up with the next word of the line above.
    if (key == Qt::Key_Tab && mods == Qt::NoModifier && m_preferences.SmartTab && !m_texto->isReadOnly() &&
        !m_texto->hasSelectedText()) {
        int line = 0, index = 0;
        m_texto->getCursorPosition(&line, &index);
        // Only the nearest non-blank line above is used.
        for (int above = line - 1; above >= 0; --above) {
            const QString text = m_texto->text(above);
            if (text.trimmed().isEmpty())
                continue;
            int k = index;
            while (k < text.size() && text.at(k) != u' ' && text.at(k) != u'\t' && text.at(k) != u'\n')
                ++k; // the rest of the word above the caret
            while (k < text.size() && (text.at(k) == u' ' || text.at(k) == u'\t'))
                ++k;
            // Above "local nA := 1" with the caret at index 2, k skips "cal" to 5 and the space to
            // 6, so four spaces are inserted and the caret goes to 6.
            if (k > index && k < text.size() && text.at(k) != u'\n' && text.at(k) != u'\r') {
                m_texto->insert(QString(k - index, u' '));
                m_texto->setCursorPosition(line, k);
                return true;
            }
            break;
        }
        // No word to line up with: Tab goes to Scintilla as usual.
        return false;
    }
    // Typed characters in a read-only editor only beep.
    if (m_texto->isReadOnly() && !e->text().isEmpty() && e->text().at(0) >= u' ' && !(mods & Qt::ControlModifier)) {
        // Printable characters without Ctrl in a read-only text beep and are dropped; other keys
        // still reach Scintilla.
        QApplication::beep();
        return true;
    }
    return false;
}

} // namespace vorn
