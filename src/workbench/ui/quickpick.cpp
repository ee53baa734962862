/*
 * Shows a filtering pick list as a frame laid over the top of its parent window. Open stores the
 * items and the widget to give the focus back to; filter scores each item against the typed text
 * with FuzzyMatch, sorts and caps the rows, and fills m_shown, which maps each list row to its
 * item index for take and Shown. The event filter on the input line turns Up, Down, Page Up, Page
 * Down, Enter and Esc into moves, take and Close. The filter on the window places the frame again
 * on each resize, and a focus change to a widget outside the frame closes it.
 */
#include "workbench/ui/quickpick.h"

#include "core/fuzzymatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace vorn {

namespace {
constexpr int kMaxRows = 500; // more is no help to a reader
}

TQuickPick::TQuickPick(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("QuickPick"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("QuickPickInput"));
    m_input->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("QuickPickList"));
    // The list never takes the focus, so typing stays in the line while the event filter moves the
    // list's current row.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_empty = new QLabel(tr("Nenhum resultado"), this);
    m_empty->setEnabled(false);
    layout->addWidget(m_input);
    layout->addWidget(m_empty);
    layout->addWidget(m_list);
    connect(m_input, &QLineEdit::textChanged, this, &TQuickPick::filter);
    connect(m_list, &QListWidget::itemActivated, this, &TQuickPick::take);
    connect(m_list, &QListWidget::itemClicked, this, &TQuickPick::take);
    m_input->installEventFilter(this);
    window->installEventFilter(this);
    // A click elsewhere closes it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null `now` (the application lost the focus) leaves the list open.
        if (isVisible() && now && now != this && !isAncestorOf(now))
            Close();
    });
    hide();
}

void TQuickPick::Open(const QString &placeholder, std::vector<TQuickPickItem> items, const QString &text)
{
    m_items = std::move(items);
    // Reopening while visible keeps the widget remembered by the first Open, not the list's own
    // line.
    if (!isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        m_returnFocus = focus && focus != m_input ? focus : nullptr;
    }
    m_input->setPlaceholderText(placeholder);
    // Signals are blocked so filter runs exactly once below, even when the text equals the old one
    // and textChanged would not fire for the new items.
    m_input->blockSignals(true);
    m_input->setText(text);
    m_input->blockSignals(false);
    filter();
    place();
    show();
    raise();
    m_input->setFocus(Qt::PopupFocusReason);
    m_input->selectAll();
}

void TQuickPick::Close()
{
    if (!isVisible())
        return;
    hide();
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    m_returnFocus = nullptr;
}

void TQuickPick::place()
{
    const QWidget *window = parentWidget();
    // Three fifths of the window, at least 420 (or the whole width of a narrower window) and at
    // most 800: 1000 gives 600, 500 gives 420, 2000 gives 800, 300 gives 300.
    const int width = std::clamp(window->width() * 3 / 5, std::min(420, window->width()), 800);
    const int height = std::min(window->height() - 40, 420);
    setGeometry((window->width() - width) / 2, 30, width, std::max(height, 120));
}

std::vector<const TQuickPickItem *> TQuickPick::Shown() const
{
    std::vector<const TQuickPickItem *> shown;
    // The pointers point into m_items and are valid only until the next Open replaces it.
    for (const int index : m_shown)
        shown.push_back(&m_items[size_t(index)]);
    return shown;
}

void TQuickPick::filter()
{
    const QString typed = m_input->text();
    struct Row { int index; int score; };
    std::vector<Row> rows;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const TQuickPickItem &item = m_items[size_t(i)];
        std::optional<TFuzzyMatch> match = FuzzyMatch(typed, item.text);
        // A match on the text gets 1000 added and one only on matchAlso keeps its own score, so
        // for scores under 1000 every text match ranks above every path match.
        int score = match ? match->score + 1000 : 0; // a match of the name before one of its path
        if (!match && !item.matchAlso.isEmpty())
            if (const auto other = FuzzyMatch(typed, item.matchAlso))
                match = other, score = other->score;
        if (match)
            rows.push_back({i, score});
    }
    // Best first; among equals, the earlier groups and then the given order.
    std::stable_sort(rows.begin(), rows.end(), [this, &typed](const Row &a, const Row &b) {
        // With nothing but spaces typed, only the group orders rows; stable_sort keeps the given
        // order within a group.
        if (!typed.trimmed().isEmpty() && a.score != b.score)
            return a.score > b.score;
        return m_items[size_t(a.index)].group < m_items[size_t(b.index)].group;
    });
    if (rows.size() > size_t(kMaxRows))
        rows.resize(size_t(kMaxRows));
    m_shown.clear();
    m_list->clear();
    for (const Row &row : rows) {
        const TQuickPickItem &item = m_items[size_t(row.index)];
        QString caption = item.text;
        if (!item.detail.isEmpty())
            caption += QStringLiteral("   ") + item.detail;
        if (!item.keys.isEmpty())
            caption += QStringLiteral("   [") + item.keys + u']';
        auto *line = new QListWidgetItem(caption, m_list);
        if (!item.enabled)
            line->setFlags(line->flags() & ~Qt::ItemIsEnabled);
        // Rows and m_shown are built together, so m_shown[row] is always the item index of list
        // row `row`.
        m_shown.push_back(row.index);
    }
    // The first row that can be taken is the one Enter takes.
    for (int r = 0; r < m_list->count(); ++r)
        if (m_list->item(r)->flags() & Qt::ItemIsEnabled) {
            m_list->setCurrentRow(r);
            break;
        }
    m_empty->setVisible(m_list->count() == 0);
}

void TQuickPick::take()
{
    const int row = m_list->currentRow();
    // No current row (-1) does nothing.
    if (row < 0 || row >= int(m_shown.size()))
        return;
    // A copy, so the item outlives Close and an accepted that opens the list again with new items.
    const TQuickPickItem item = m_items[size_t(m_shown[size_t(row)])];
    if (!item.enabled) {
        QApplication::beep();
        return;
    }
    Close();
    if (accepted)
        accepted(item);
}

bool TQuickPick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched != m_input || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int count = m_list->count();
    auto move = [this, count](int step) {
        if (count == 0)
            return;
        int row = m_list->currentRow();
        // With no current row, any move goes to row 0; otherwise the step is clamped: with 5 rows
        // at row 2, Page Down gives 4 and Up gives 1. Disabled rows can be reached, and take beeps
        // on them.
        row = row < 0 ? 0 : std::clamp(row + step, 0, count - 1);
        m_list->setCurrentRow(row);
    };
    switch (key->key()) {
    case Qt::Key_Escape: Close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: take(); return true;
    case Qt::Key_Down: move(1); return true;
    case Qt::Key_Up: move(-1); return true;
    case Qt::Key_PageDown: move(10); return true;
    case Qt::Key_PageUp: move(-10); return true;
    // Other keys reach the line, so typing still edits and filters.
    default: return QFrame::eventFilter(watched, event);
    }
}

} // namespace vorn
