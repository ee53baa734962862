#pragma once
// The property grid of the page designer: rows of a page inspector (see
// webdesign/componentproperties.h) under bold category bars, or by name, with an
// editor per kind of row: value lists, the web colour editor (names, "#",
// decimals, a swatch, the colour dialog), "(Collection)" with its button,
// and plain text. What an edit does is the owner's.

#include "webdesign/componentproperties.h"

#include <QTreeWidget>

#include <functional>

namespace vorn {

class TPropertyGrid : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TPropertyGrid(QWidget *parent = nullptr);

    // Shows the rows; `current` (an index into them, -1 none) becomes the current row.
    void SetRows(std::vector<TInspectorRow> rows, int current);
    const std::vector<TInspectorRow> &Rows() const { return m_rows; }
    void SetByCategory(bool byCategory);
    bool ByCategory() const { return m_byCategory; }
    // The row of the current item, null on a category bar or with none.
    const TInspectorRow *CurrentRow() const;
    bool SetCurrentRow(int index);
    // The item showing a row.
    QTreeWidgetItem *ItemOf(int index) const;
    bool Editing() const;

    // Sets a row from the typed text; false (and a message) refuses it and
    // the row keeps its value.
    std::function<bool(const TInspectorRow &row, const QString &text, QString *error)> onEdit;
    // The button of a "(Collection)" row.
    std::function<void(const TInspectorRow &row)> onOpenEditor;

    // Types `text` into a row as the user would (tests use it too).
    bool EditRow(int index, const QString &text);

Q_SIGNALS:
    void editRefused(const QString &message);

private:
    friend class TPropertyDelegate;
    void rebuild(int current);

    std::vector<TInspectorRow> m_rows;
    bool m_byCategory = true;
};

// A small box of a colour for the editors' lists (framed in black when a part exceeds 192).
QIcon ColorSwatch(TColor color);

} // namespace vorn
