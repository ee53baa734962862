#include "textutils/ui/columnruler.h"

#include <Qsci/qsciscintilla.h>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

TColumnRuler::TColumnRuler(QsciScintilla *editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ColumnRuler"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Scrolling, the caret, the zoom and the margins all end in an update
    // of the editor's view.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { Follow(); });
    connect(editor, &QsciScintillaBase::SCN_ZOOM, this, [this] { update(); });
}

qreal TColumnRuler::ColumnWidth() const
{
    // The editor measures in whole pixels: a long run of characters keeps
    // the fraction of one (the editor lays characters out at fractional
    // advances, as the font gives them).
    static const QByteArray run(1000, '0');
    const long width = m_editor->SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                                               static_cast<unsigned long>(QsciScintilla::STYLE_DEFAULT), run.constData());
    return std::max<qreal>(1.0, qreal(width) / qreal(run.size()));
}

int TColumnRuler::ColumnX(int column) const { return textLeft() + int(std::floor((column - 1) * ColumnWidth())); }

int TColumnRuler::textLeft() const
{
    // The text's left edge in the view: the margins, less what is scrolled away.
    int margins = 0;
    for (int i = 0; i < 5; ++i)
        margins += int(m_editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(i)));
    const int left = margins + int(m_editor->SendScintilla(QsciScintilla::SCI_GETMARGINLEFT)) -
                     int(m_editor->SendScintilla(QsciScintilla::SCI_GETXOFFSET));
    QWidget *common = parentWidget() ? parentWidget() : m_editor;
    return m_editor->viewport()->mapTo(common, QPoint(0, 0)).x() - mapTo(common, QPoint(0, 0)).x() + left;
}

QSize TColumnRuler::sizeHint() const
{
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    return {200, QFontMetrics(small).height() + 8};
}

void TColumnRuler::Follow()
{
    // The column as shown: tabs count to their stop.
    const long position = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const int column = int(m_editor->SendScintilla(QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(position))) + 1;
    m_caretColumn = column;
    update();
}

void TColumnRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    // Asked of the editor once a paint, not once a column.
    const qreal step = ColumnWidth();
    const int left = textLeft();
    const int first = std::max(1, 1 + int(-left / step));
    const int bottom = height() - 1;
    const auto xOf = [&](int column) { return left + int(std::floor((column - 1) * step)); };
    // The caret's column, shaded.
    const int caretX = xOf(m_caretColumn);
    painter.fillRect(QRect(caretX, 0, xOf(m_caretColumn + 1) - caretX, bottom),
                     palette().color(QPalette::Highlight).lighter(160));
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = first;; ++column) {
        const int x = xOf(column);
        if (x > width())
            break;
        if (x < 0)
            continue;
        const int tick = column % 10 == 0 ? bottom - 1 : column % 5 == 0 ? 6 : 3;
        painter.drawLine(x, bottom - tick, x, bottom);
        if (column % 10 == 0)
            painter.drawText(QRect(x + 2, 0, int(6 * step), bottom - 2), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(column));
    }
}

} // namespace vorn
