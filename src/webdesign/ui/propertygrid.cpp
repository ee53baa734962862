/*
 * Shows TInspectorRow values in a two-column tree and edits them through a private delegate.
 * rebuild lays the rows out either under bold category bars or sorted by top-level name. Each item
 * keeps the index of its row in kRowRole, and that index is the only link the delegate, ItemOf and
 * CurrentRow use back into m_rows. A committed editor value goes through EditRow to the owner's
 * onEdit callback. When onEdit refuses it, the item's old text is put back and editRefused carries
 * the message.
 */
#include "webdesign/ui/propertygrid.h"

#include "webdesign/ui/componentwidgets.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace vorn {

namespace {

// Stored on column 0 of each row item: the index into m_rows. Category bars have no such value.
constexpr int kRowRole = Qt::UserRole + 1;

// An editor with a button at its right ("...").
class TButtonEditor : public QWidget
{
public:
    TButtonEditor(QWidget *field, QWidget *parent) : QWidget(parent), field(field)
    {
        // The field is reparented into this widget and stretches to fill the row, with the button
        // at its right edge. The focus proxy sends focus and typed keys to the field.
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        field->setParent(this);
        row->addWidget(field, 1);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        row->addWidget(button);
        setFocusProxy(field);
    }
    QWidget *field;
    QToolButton *button;
};

} // namespace

QIcon ColorSwatch(TColor color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    // clNone gives a fully transparent icon. The rectangle drawn from (1,1) with size 11 frames
    // the 12-pixel fill. For example, (200,40,40) is light because red exceeds 192, so it gets a
    // black frame; (100,40,40) gets a frame in its own colour.
    if (color != clNone) {
        QPainter p(&pixmap);
        const QColor c = QtColorOf(color);
        p.fillRect(1, 1, 12, 12, c);
        const bool light = c.red() > 192 || c.green() > 192 || c.blue() > 192;
        p.setPen(light ? Qt::black : c);
        p.drawRect(1, 1, 11, 11);
    }
    return QIcon(pixmap);
}

class TPropertyDelegate : public QStyledItemDelegate
{
public:
    explicit TPropertyDelegate(TPropertyGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const TInspectorRow *row = rowOf(index);
        // A list is read-only as text, but its button opens the item editor.
        if (!row || index.column() != 1 || (row->readOnly && row->editor != TInspectorEditor::Collection))
            return nullptr;
        switch (row->editor) {
        case TInspectorEditor::ValueList: {
            auto *box = new QComboBox(parent);
            box->addItems(row->choices);
            // A choice commits and closes the editor at once, so a single pick applies the value.
            // The const_cast is needed because createEditor is const but emitting signals is not.
            connect(box, &QComboBox::activated, this, [this, box] {
                auto *self = const_cast<TPropertyDelegate *>(this);
                Q_EMIT self->commitData(box);
                Q_EMIT self->closeEditor(box);
            });
            return box;
        }
        case TInspectorEditor::Color: {
            // Created without a parent; TButtonEditor reparents it.
            auto *box = new QComboBox;
            box->setEditable(true);
            for (const QString &name : row->choices) {
                TColor color = clNone;
                ParseWebColorInput(name, &color);
                box->addItem(ColorSwatch(color), name);
            }
            auto *editor = new TButtonEditor(box, parent);
            // A copy of the row is captured because m_rows may be replaced before the button is
            // clicked.
            const TInspectorRow copy = *row;
            connect(editor->button, &QToolButton::clicked, editor, [this, editor, box, copy] {
                TColor now = clNone;
                // The dialog starts from the row's value as it was when the editor opened, or
                // black when that value does not parse.
                ParseWebColorInput(copy.value, &now);
                const QColor chosen = QColorDialog::getColor(now == clNone ? QColor(Qt::black) : QtColorOf(now), editor,
                                                             QString(), QColorDialog::DontUseNativeDialog);
                if (!chosen.isValid())
                    return;
                // The choice is written as decimal "r,g,b"; picking (255,128,0) gives "255,128,0".
                // It is then committed like typed text.
                box->setEditText(QStringLiteral("%1,%2,%3").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue()));
                auto *self = const_cast<TPropertyDelegate *>(this);
                Q_EMIT self->commitData(editor);
                Q_EMIT self->closeEditor(editor);
            });
            return editor;
        }
        case TInspectorEditor::Collection: {
            auto *label = new QLabel(QStringLiteral("(Collection)"));
            auto *editor = new TButtonEditor(label, parent);
            const TInspectorRow copy = *row;
            connect(editor->button, &QToolButton::clicked, editor, [this, copy] {
                if (m_grid->onOpenEditor)
                    m_grid->onOpenEditor(copy);
            });
            return editor;
        }
        case TInspectorEditor::Font:
        // Font and Object rows have no text editor; their items are not editable either.
        case TInspectorEditor::Object: return nullptr;
        default: return new QLineEdit(parent);
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const TInspectorRow *row = rowOf(index);
        if (!row)
            return;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->setCurrentIndex(qMax(0, box->findText(row->value)));
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(row->value);
        else if (auto *composite = dynamic_cast<TButtonEditor *>(editor))
            if (auto *box = qobject_cast<QComboBox *>(composite->field)) {
                // MatchFixedString compares case-insensitively. An unlisted colour is kept as
                // typed text rather than replaced.
                const int at = box->findText(row->value, Qt::MatchFixedString);
                if (at >= 0)
                    box->setCurrentIndex(at); // its swatch with it
                else
                    box->setEditText(row->value);
            }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QString text;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        else if (auto *composite = dynamic_cast<TButtonEditor *>(editor)) {
            auto *box = qobject_cast<QComboBox *>(composite->field);
            if (!box)
                return; // the collection's editor has no text
            text = box->currentText();
        }
        // The edit is applied through EditRow, by the row's index. The model's text is never set
        // directly; the rows are rebuilt once the edit is accepted.
        const int at = index.sibling(index.row(), 0).data(kRowRole).toInt();
        m_grid->EditRow(at, text);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    const TInspectorRow *rowOf(const QModelIndex &index) const
    {
        // Reads the index from column 0 whichever column is being edited, and bounds-checks it
        // against the current rows.
        const QVariant at = index.sibling(index.row(), 0).data(kRowRole);
        if (!at.isValid())
            return nullptr;
        const int i = at.toInt();
        return i >= 0 && i < int(m_grid->m_rows.size()) ? &m_grid->m_rows[size_t(i)] : nullptr;
    }
    TPropertyGrid *m_grid;
};

TPropertyGrid::TPropertyGrid(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Propriedade"), tr("Valor")});
    header()->resizeSection(0, 115);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    // AnyKeyPressed lets typing on a selected row start its editor.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new TPropertyDelegate(this));
}

void TPropertyGrid::SetByCategory(bool byCategory)
{
    if (m_byCategory == byCategory)
        return;
    m_byCategory = byCategory;
    const TInspectorRow *row = CurrentRow();
    // The current row's index is found from its address inside m_rows, so the same row stays
    // current after the layout changes.
    rebuild(row ? int(row - m_rows.data()) : -1);
}

void TPropertyGrid::SetRows(std::vector<TInspectorRow> rows, int current)
{
    m_rows = std::move(rows);
    rebuild(current);
}

void TPropertyGrid::rebuild(int current)
{
    clear();
    QFont bold = font();
    bold.setBold(true);
    // Rows by category (in the engine's order) or by display name.
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        order[i] = int(i);
    if (!m_byCategory) {
        // stable_sort keeps the engine order among equal names, and keeps nested rows in their
        // order under their parent.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            // Nested rows keep their place under their parent: compare the parents' names.
            auto topOf = [this](int i) {
                // Walks back to the nearest level-0 row. For levels 0,1,1 at indices 4,5,6, the
                // rows 5 and 6 both map to 4.
                while (i > 0 && m_rows[size_t(i)].level > 0)
                    --i;
                return i;
            };
            const int ta = topOf(a), tb = topOf(b);
            if (ta == tb)
                return a < b;
            return m_rows[size_t(ta)].displayName.compare(m_rows[size_t(tb)].displayName, Qt::CaseInsensitive) < 0;
        });
    }
    QTreeWidgetItem *category = nullptr;
    QString categoryName;
    std::vector<QTreeWidgetItem *> parents(4, nullptr);
    for (int i : order) {
        const TInspectorRow &row = m_rows[size_t(i)];
        QTreeWidgetItem *under = nullptr;
        if (row.level > 0)
            under = parents[size_t(qMin(row.level - 1, 3))];
        else if (m_byCategory) {
            // A new bar starts whenever a top-level row's category differs from the previous
            // top-level row's. Bars are enabled but not selectable, so they cannot become current.
            if (!category || row.category != categoryName) {
                category = new QTreeWidgetItem(this, {row.category});
                category->setFont(0, bold);
                category->setFirstColumnSpanned(true);
                category->setFlags(Qt::ItemIsEnabled);
                category->setExpanded(true);
                categoryName = row.category;
            }
            under = category;
        }
        auto *item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(this);
        item->setText(0, row.displayName);
        item->setText(1, row.value);
        item->setData(0, kRowRole, i);
        if (row.editor == TInspectorEditor::Color) {
            TColor color = clNone;
            if (ParseWebColorInput(row.value, &color))
                item->setIcon(1, ColorSwatch(color));
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Collection rows are editable even when read-only, because their editor only offers the
        // button.
        if ((!row.readOnly && row.editor != TInspectorEditor::Font && row.editor != TInspectorEditor::Object) ||
            row.editor == TInspectorEditor::Collection)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (row.readOnly)
            item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
        // Deeper slots are cleared so that a later row cannot attach to an item from an earlier
        // branch.
        parents[size_t(qMin(row.level, 3))] = item;
        for (size_t deeper = size_t(qMin(row.level, 3)) + 1; deeper < parents.size(); ++deeper)
            parents[deeper] = nullptr;
    }
    expandAll();
    if (current >= 0)
        SetCurrentRow(current);
}

QTreeWidgetItem *TPropertyGrid::ItemOf(int index) const
{
    // A linear search over every item, skipping category bars. Returns null when the index is not
    // shown.
    for (QTreeWidgetItemIterator it(const_cast<TPropertyGrid *>(this)); *it; ++it)
        if ((*it)->data(0, kRowRole).isValid() && (*it)->data(0, kRowRole).toInt() == index)
            return *it;
    return nullptr;
}

bool TPropertyGrid::SetCurrentRow(int index)
{
    QTreeWidgetItem *item = ItemOf(index);
    if (!item)
        return false;
    // Column 1 is made current, so an edit trigger opens the value's editor.
    setCurrentItem(item, 1);
    return true;
}

const TInspectorRow *TPropertyGrid::CurrentRow() const
{
    const QTreeWidgetItem *item = currentItem();
    if (!item || !item->data(0, kRowRole).isValid())
        return nullptr;
    const int i = item->data(0, kRowRole).toInt();
    return i >= 0 && i < int(m_rows.size()) ? &m_rows[size_t(i)] : nullptr;
}

bool TPropertyGrid::Editing() const { return state() == QAbstractItemView::EditingState; }

bool TPropertyGrid::EditRow(int index, const QString &text)
{
    if (index < 0 || index >= int(m_rows.size()) || !onEdit)
        return false;
    // A copy is taken because onEdit may lead to SetRows replacing m_rows while the row is still
    // in use.
    const TInspectorRow row = m_rows[size_t(index)];
    // Unchanged text counts as success without calling onEdit. A read-only row refuses changed
    // text without a message.
    if (row.readOnly || text == row.value)
        return text == row.value;
    QString error;
    if (!onEdit(row, text, &error)) {
        if (QTreeWidgetItem *item = ItemOf(index))
            item->setText(1, row.value); // the old value stays
        Q_EMIT editRefused(error);
        return false;
    }
    return true;
}

} // namespace vorn
