/*
 * Provides two popups for a QsciScintilla editor: a completion list and a parameter hint. The list
 * keeps pointers to name-sorted entries, copying the entries itself when they are handed over by
 * value. As keys arrive through HandleKey, it narrows to the range of names that begin with the
 * prefix and shows that range through TCompletionModel. Below the list, a note gives the selected
 * entry's description. Complete replaces the word before the caret. The hint formats the
 * parameters of the call around the caret and sizes itself to that text. Both popups are placed by
 * PopupPositionAtCaret.
 */
#include "workspace/ui/completionpopup.h"

#include <Qsci/qsciscintilla.h>
#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A role for the formatted text, kept apart from Qt::DisplayRole, which carries the bare symbol
// name.
constexpr int kFormattedRole = Qt::UserRole + 1;

// Rows drawn with their symbol's formatted text.
class FormattedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        TFormattedStyle style;
        style.font = option.font;
        style.palette = option.palette;
        style.text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QString formatted = index.data(kFormattedRole).toString();
        // The selected row's markup is flattened to plain text. Its backslashes are doubled, as
        // the hint does for its note, so PaintFormattedText draws them as characters.
        if (selected) // every colour as the selection's text, so it stays readable
            formatted = FormattedPlainText(formatted).replace(u'\\', QStringLiteral("\\\\"));
        PaintFormattedText(*painter, option.rect.adjusted(2, 0, -2, 0), formatted, style);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // A width of 400 matches the popup's own width. Because the view uses uniform item sizes,
        // this height (one font line plus 2) serves for every row.
        return QSize(400, QFontMetrics(option.font).height() + 2);
    }
};

// Returns the caret's line up to the caret, and through `rest` the part after it, with the line
// ending removed. For example, "foo(bar)\r\n" with the caret at index 4 gives "foo(" and rest
// "bar)".
QString caretLineToCaret(QsciScintilla *editor, QString *rest = nullptr)
{
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    QString text = editor->text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    if (rest)
        *rest = text.mid(index);
    return text.left(index);
}

} // namespace

// The shown entries: a window on the sorted entries, read as the view asks.
class TCompletionModel : public QAbstractListModel
{
public:
    // Points at the popup's m_entries. The rows are entries[first] to entries[first + count - 1],
    // a range that applyFilter keeps inside the vector.
    const std::vector<const TTagItem *> *entries = nullptr;
    int first = 0;
    int count = 0;
    // A model reset makes the view read all its rows again, which is needed whenever the window
    // moves or the vector is replaced.
    void Show(int from, int n)
    {
        beginResetModel();
        first = from;
        count = n;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= count)
            return {};
        const TTagItem *item = (*entries)[size_t(first + index.row())];
        if (role == Qt::DisplayRole)
            return item->SymbolName;
        if (role == kFormattedRole)
            return item->GetFormatedText();
        return {};
    }
    // Null for row -1 (no current index) or for a row outside the window, so callers need no other
    // check.
    const TTagItem *At(int row) const { return row >= 0 && row < count ? (*entries)[size_t(first + row)] : nullptr; }
};

QPoint PopupPositionAtCaret(QsciScintilla *editor, const QSize &size)
{
    // The caret's pixel position in the viewport. One line height is added to it so the popup
    // starts below the caret's line.
    const long pos = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const int x = int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos));
    const int lineHeight = int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    QPoint at = editor->viewport()->mapToGlobal(QPoint(x, y + lineHeight));
    // On the screen: above the line when there is no room below.
    if (const QScreen *screen = QApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // When the popup would run past the bottom, it moves up by the line height plus its own
        // height, so its bottom edge meets the top of the caret's line.
        if (at.y() + size.height() > area.bottom())
            at.setY(at.y() - lineHeight - size.height());
        // Keeps the right edge on the screen. For example, with an area of 0 to 1919 and a width
        // of 400, x = 1700 becomes 1519. The max keeps a popup wider than the area at its left
        // edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::max(at.y(), area.top()));
    }
    return at;
}

TCompletionPopup::TCompletionPopup(QsciScintilla *editor)
    : QFrame(editor, Qt::ToolTip | Qt::FramelessWindowHint), m_editor(editor), m_model(std::make_unique<TCompletionModel>())
{
    setObjectName(QStringLiteral("CompletionList"));
    setFrameShape(QFrame::Box);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_view = new QListView(this);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setUniformItemSizes(true); // rows are asked for only as they are seen
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // a long row is cut at the edge
    m_view->setItemDelegate(new FormattedDelegate(m_view));
    // The model reads this vector directly, so m_entries must be set before each reset of the
    // model.
    m_model->entries = &m_entries;
    m_view->setModel(m_model.get());
    QFont font = m_view->font();
    font.setPointSize(8);
    m_view->setFont(font);
    layout->addWidget(m_view);
    // A row is cut at the list's edge: the selected entry's description is
    // shown whole below it.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("CompletionNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setFont(font);
    m_note->setMargin(3);
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    m_note->hide();
    layout->addWidget(m_note);
    resize(400, 180);
    connect(m_view, &QListView::doubleClicked, this, [this] { Complete(); });
}

void TCompletionPopup::showNote()
{
    const TTagItem *item = m_model->At(m_view->currentIndex().row());
    const QString note = item ? item->Description.trimmed() : QString();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    // The list keeps its height; the popup grows by the note's lines.
    const int noteHeight = note.isEmpty() ? 0 : m_note->heightForWidth(width() - 2);
    resize(width(), 180 + noteHeight + (note.isEmpty() ? 0 : layout()->spacing()));
    if (isVisible())
        placeAtCaret();
}

TCompletionPopup::~TCompletionPopup() = default;

bool TCompletionPopup::Open(std::vector<TTagItem> entries, const QString &word)
{
    std::vector<const TTagItem *> pointers;
    pointers.reserve(entries.size());
    for (const TTagItem &item : entries)
        pointers.push_back(&item);
    m_entries = std::move(pointers);
    m_owned = std::move(entries); // the pointers stay valid: the vector's buffer moves whole
    return openEntries(word);
}

bool TCompletionPopup::Open(std::vector<const TTagItem *> entries, const QString &word)
{
    m_entries = std::move(entries);
    m_owned.clear();
    return openEntries(word);
}

bool TCompletionPopup::openEntries(const QString &word)
{
    // The typed suffix starts empty. If no entry matches the word, the list closes and false is
    // returned.
    m_word = word;
    m_typed.clear();
    applyFilter();
    if (m_model->count == 0) {
        Close();
        return false;
    }
    placeAtCaret();
    show();
    return true;
}

void TCompletionPopup::Close()
{
    hide();
    // An empty window makes ShownCount 0 and makes At return null until the next filter.
    m_model->Show(0, 0);
}

int TCompletionPopup::ShownCount() const { return m_model->count; }

QString TCompletionPopup::SelectedName() const
{
    const TTagItem *item = m_model->At(m_view->currentIndex().row());
    return item ? item->SymbolName : QString();
}

void TCompletionPopup::applyFilter()
{
    // The entries are sorted by name: the matches are one range, found by halving.
    const QString prefix = m_word + m_typed;
    // The search compares only the first p.size() characters of each name, case-insensitively. The
    // entries must therefore be in an order that agrees with that comparison. For example, prefix
    // "str" over Sqrt, StrCat, strlen, Substr gives the range StrCat to strlen, a count of 2.
    auto less = [&](const TTagItem *item, const QString &p) {
        return item->SymbolName.left(p.size()).compare(p, Qt::CaseInsensitive) < 0;
    };
    const auto begin = std::lower_bound(m_entries.begin(), m_entries.end(), prefix, less);
    auto end = begin;
    end = std::upper_bound(begin, m_entries.end(), prefix, [](const QString &p, const TTagItem *item) {
        return p.compare(item->SymbolName.left(p.size()), Qt::CaseInsensitive) < 0;
    });
    m_model->Show(int(begin - m_entries.begin()), int(end - begin));
    // The first match is selected, and showNote then resizes the popup for that entry's note.
    if (m_model->count > 0)
        m_view->setCurrentIndex(m_model->index(0));
    showNote();
}

void TCompletionPopup::placeAtCaret() { move(PopupPositionAtCaret(m_editor, size())); }

void TCompletionPopup::Complete()
{
    const TTagItem *item = m_model->At(m_view->currentIndex().row());
    if (!item) {
        Close();
        return;
    }
    // A copy, so the chosen symbol stays valid whatever Close, the callback or a later Open does
    // to the entries.
    const TTagItem chosen = *item;
    Close();
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    QString rest;
    const QString before = caretLineToCaret(m_editor, &rest);
    // The whole word before the caret is replaced, including the characters typed since opening.
    // For example, "pri" with the caret at 3 gives start 0, and "printf" plus the tail goes in its
    // place.
    const int start = index - int(WordBefore(before, index).size());
    // The tail depends on the text after the caret. The caret ends up past the name, moved further
    // by the tail's caretOffset.
    const TCompletionTail tail = CompletionTail(chosen, rest);
    // The replacement and the caret move are undone as one step.
    m_editor->beginUndoAction();
    m_editor->setSelection(line, start, line, index);
    m_editor->replaceSelectedText(chosen.SymbolName + tail.text);
    m_editor->setCursorPosition(line, start + int(chosen.SymbolName.size()) + tail.caretOffset);
    m_editor->endUndoAction();
    if (onCompleted)
        onCompleted(chosen);
}

bool TCompletionPopup::HandleKey(QKeyEvent *event)
{
    if (!IsOpen())
        return false;
    const int key = event->key();
    // The rows that fit in the view, used as the page step. Each max guards against a zero height.
    const int rows = std::max(1, m_view->height() / std::max(1, m_view->sizeHintForRow(0)));
    const int row = m_view->currentIndex().row();
    // Clamps the target row into the shown range. With no rows nothing is selected, but the note
    // is still updated.
    auto select = [&](int r) {
        if (m_model->count > 0)
            m_view->setCurrentIndex(m_model->index(std::clamp(r, 0, m_model->count - 1)));
        showNote();
    };
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up: select(ctrl ? 0 : row - 1); return true;
    case Qt::Key_Down: select(ctrl ? m_model->count - 1 : row + 1); return true;
    case Qt::Key_PageUp: select(row - rows); return true;
    case Qt::Key_PageDown: select(row + rows); return true;
    case Qt::Key_Home: select(0); return true;
    case Qt::Key_End: select(m_model->count - 1); return true;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: Complete(); return true;
    case Qt::Key_Escape: Close(); return true;
    case Qt::Key_Backspace:
        // With nothing typed since opening, Backspace would cut into the original word, so the
        // list closes. The false return lets the editor delete the character in both cases.
        if (m_typed.isEmpty()) {
            Close();
            return false;
        }
        m_typed.chop(1);
        applyFilter();
        return false; // the editor deletes the character too
    default: break;
    }
    const QString text = event->text();
    // Only printable characters from space to 'z' without Ctrl are handled here. Characters such
    // as '{', '|', '}', '~' and non-ASCII letters close the list instead.
    if (text.size() == 1 && text.at(0) >= u' ' && text.at(0) <= u'z' && !ctrl) {
        if (QStringLiteral("()[].").contains(text.at(0))) {
            // Returns false so the editor inserts the character after the completed name.
            Complete(); // an end-of-token character completes first, then is typed
            return false;
        }
        if (text.at(0).isLetterOrNumber() || text.at(0) == u'_') {
            m_typed += text;
            applyFilter();
            // The typed character left no matches, so the list closes.
            if (m_model->count == 0)
                Close();
            return false; // typed into the editor too
        }
    }
    // A modifier key pressed alone leaves the list open. Any other key closes it and still goes on
    // to the editor.
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
        Close();
    return false;
}

TParameterHint::TParameterHint(QsciScintilla *editor)
    : QFrame(editor, Qt::ToolTip | Qt::FramelessWindowHint), m_editor(editor)
{
    setObjectName(QStringLiteral("ParameterHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(8);
    m_style.font = font;
    m_style.palette = palette();
    // The font is fixed with a typewriter fallback and the text is black. The palette is taken
    // from the widget once, at construction.
    m_style.text = QColor(Qt::black);
}

bool TParameterHint::Refresh(const TSymbolSource &source, const TTagItem *lastCompleted)
{
    return Refresh([&source](const QString &name) { return FindCallable(source, name); }, lastCompleted);
}

bool TParameterHint::Refresh(const TCallableLookup &find, const TTagItem *lastCompleted)
{
    // Works only from the caret's line up to the caret. When ParamHint finds no call, the hint
    // hides and its text is cleared.
    const std::optional<TParamHint> hint = ParamHint(find, caretLineToCaret(m_editor), lastCompleted);
    if (!hint) {
        hide();
        m_formatted.clear();
        return false;
    }
    m_formatted = hint->symbol->FormatParamList(hint->index);
    // The reference's words on the parameter the caret is at.
    if (const QString note = hint->symbol->ArgumentNote(hint->index); !note.isEmpty())
        m_formatted += QStringLiteral("  \\color{clGray}") + QString(note).replace(u'\\', QStringLiteral("\\\\"));
    // The extra 12 covers the 6-pixel padding on each side used in paintEvent. The height is one
    // font line plus 8.
    const QSize size(FormattedTextWidth(m_formatted, m_style) + 12, QFontMetrics(m_style.font).height() + 8);
    resize(size);
    move(PopupPositionAtCaret(m_editor, size));
    show();
    update();
    return true;
}

void TParameterHint::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Fills inside the 1-pixel frame that QFrame has already drawn.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), m_style.palette.color(QPalette::ToolTipBase)); // clInfoBk
    PaintFormattedText(painter, rect().adjusted(6, 0, -6, 0), m_formatted, m_style);
}

} // namespace vorn
