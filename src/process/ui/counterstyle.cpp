/*
 * Colours a counter widget by its count: errors white on red, warnings black on yellow while not
 * 0, and the parent's colours at 0.
 */
#include "process/ui/counterstyle.h"

#include <QWidget>

namespace vorn {

void ApplyCounterStyle(QWidget *widget, CounterKind kind, int count)
{
    if (!widget)
        return;
    // Starting from the parent's palette rather than the widget's own lets a count back at 0 drop
    // the colours set earlier.
    QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
    if (count != 0) {
        const bool errors = kind == CounterKind::Errors;
        const QColor fg = errors ? QColor(Qt::white) : QColor(Qt::black);
        const QColor bg = errors ? QColor(Qt::red) : QColor(Qt::yellow);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(role, fg);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
            palette.setColor(role, bg);
    }
    // Without auto-fill the Window colour would not be painted behind the text.
    widget->setAutoFillBackground(count != 0);
    widget->setPalette(palette);
}

} // namespace vorn
