#pragma once
// A column ruler above a code editor: a tick at every column, a longer one
// every five, the column's number every ten, and the caret's column marked;
// it follows the editor's horizontal scrolling, zoom and font. Columns are
// counted in characters of the editor's default style, 1 at the left of
// the text.

#include <QWidget>

class QsciScintilla;

namespace vorn {

class TColumnRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TColumnRuler(QsciScintilla *editor, QWidget *parent = nullptr);

    // The x (in the ruler) where column `column` (1-based) starts, and the
    // width of one column, as the editor lays its text out now: the font's
    // advance, fractions kept (7.2 px columns drift a pixel every five
    // columns when taken as 7).
    int ColumnX(int column) const;
    qreal ColumnWidth() const;
    // The caret's column (1-based) as marked.
    int MarkedColumn() const { return m_caretColumn; }
    // Marks the caret's column now (the editor's view updates do it by themselves).
    void Follow();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textLeft() const; // the x of column 1
    QsciScintilla *m_editor;
    int m_caretColumn = 1;
};

} // namespace vorn
