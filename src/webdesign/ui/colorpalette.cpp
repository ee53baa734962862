/*
 * Draws the 72 swatches as a 12-column grid inside a 1-pixel margin, maps a point back to its
 * swatch, and reports through two signals. m_picked links clicks and hiding: Popup clears it, a
 * swatch click sets it before hiding, and hideEvent emits cancelled only while it is still false,
 * so a pick yields colorPicked and any other closing yields cancelled, once per Popup.
 */
#include "webdesign/ui/colorpalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace vorn {

namespace {

// Common web colours, row by row.
constexpr std::array<unsigned, 72> kSwatches = {
    0x000000, 0x333333, 0x555555, 0x777777, 0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xF5F5F5, 0xFFFFFF,
    0x800000, 0x8B0000, 0xB22222, 0xFF0000, 0xDC143C, 0xFF6347, 0xFF7F50, 0xCD5C5C, 0xF08080, 0xFA8072, 0xFFA07A, 0xFFC0CB,
    0x8B4513, 0xA0522D, 0xD2691E, 0xFF8C00, 0xFFA500, 0xF4A460, 0xDAA520, 0xFFD700, 0xFFFF00, 0xF0E68C, 0xFFFACD, 0xFFF8DC,
    0x006400, 0x008000, 0x228B22, 0x2E8B57, 0x3CB371, 0x32CD32, 0x00FF00, 0x7CFC00, 0x9ACD32, 0x90EE90, 0x98FB98, 0xF0FFF0,
    0x000080, 0x00008B, 0x0000CD, 0x0000FF, 0x4169E1, 0x1E90FF, 0x00BFFF, 0x87CEEB, 0x008080, 0x00CED1, 0x40E0D0, 0xE0FFFF,
    0x4B0082, 0x800080, 0x8B008B, 0x9400D3, 0x9932CC, 0xBA55D3, 0xFF00FF, 0xDA70D6, 0xEE82EE, 0xDDA0DD, 0xD8BFD8, 0xE6E6FA,
};

// Splits 0xRRGGBB into its three bytes: 0xFF8C00 gives 255, 140 and 0, passed as red, green, blue.
TColor toColor(unsigned rgb) { return RgbColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

} // namespace

TColorPalette::TColorPalette(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setWindowTitle(tr("Paleta de Cores"));
    // 12 columns of 16 pixels plus 2 gives 194 wide; 72 / 12 = 6 rows gives 6 * 16 + 2 = 98 high.
    setFixedSize(kColumns * kCell + 2, int(kSwatches.size() / kColumns) * kCell + 2);
    // Closing only hides the widget, so the same palette can be popped up again.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TColorPalette::Popup(const QPoint &globalAt)
{
    // hideEvent left this true; clearing it lets the new opening report again.
    m_picked = false;
    move(globalAt);
    show();
    setFocus();
}

TColor TColorPalette::ColorAt(const QPoint &at) const
{
    // A point (40, 20) gives column 39 / 16 = 2, row 19 / 16 = 1, index 1 * 12 + 2 = 14.
    const int column = (at.x() - 1) / kCell, row = (at.y() - 1) / kCell;
    // Division truncates toward zero, so x = 0 would give column 0; the x and y checks keep the
    // margin out. A point on the bottom margin (y = 97) gives row 6 and index 72 or more, so it
    // returns clNone.
    if (at.x() < 1 || at.y() < 1 || column >= kColumns || row * kColumns + column >= int(kSwatches.size()))
        return clNone;
    return toColor(kSwatches.at(size_t(row * kColumns + column)));
}

void TColorPalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (size_t i = 0; i < kSwatches.size(); ++i) {
        // Filling inset by 1 and drawing the border inset by 1 and 2 leaves a white line between
        // neighbouring swatches.
        const QRect cell(1 + int(i % kColumns) * kCell, 1 + int(i / kColumns) * kCell, kCell, kCell);
        p.fillRect(cell.adjusted(1, 1, -1, -1), QColor::fromRgb(kSwatches.at(i)));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

void TColorPalette::mousePressEvent(QMouseEvent *event)
{
    // m_picked is still false here, so hiding emits cancelled.
    if (event->button() == Qt::RightButton) {
        hide();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (!rect().contains(event->position().toPoint())) {
        hide(); // a click outside: nothing chosen
        return;
    }
    const TColor color = ColorAt(event->position().toPoint());
    // A click on the margin leaves the popup open.
    if (color == clNone)
        return;
    // Set before hide so hideEvent does not also emit cancelled; the colour is reported after the
    // popup is hidden.
    m_picked = true;
    hide();
    Q_EMIT colorPicked(color);
}

void TColorPalette::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void TColorPalette::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_picked)
        Q_EMIT cancelled();
    m_picked = true; // one report per opening
}

} // namespace vorn
