#pragma once
// How a page component looks on the design surface: a real widget of the
// nearest kind (a label, a line edit, a button, a list...), with the
// component's font and colours. The widgets never take the mouse or the
// focus: the surface's overlay owns both.

#include <QColor>
#include <QFont>
#include <QSize>

class QWidget;

namespace vorn {

class TWebObject;
struct TWebFont;

QFont QtFontOf(const TWebFont &font);
// A page colour (0x00BBGGRR) as the widgets take it; none is not one.
QColor QtColorOf(int color);
// A new widget showing `component`, placed and sized as it is (a label or a
// text box without a size takes the size its text needs).
QWidget *CreateComponentWidget(TWebObject &component, QWidget *parent);
// The rectangle the component takes on the surface.
QRect ComponentRect(TWebObject &component, const QWidget *widget);

} // namespace vorn
