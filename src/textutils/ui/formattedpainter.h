#pragma once
#include <optional>
// Draws formatted text (textutils/formattedtext.h) in a rectangle: colours
// (system colours from the palette), bold, italic, underline, strike-out,
// column stops, spaces and pictures. The completion rows, the parameter
// hint and the find-in-files results draw with it.

#include "textutils/formattedtext.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace vorn {

struct TFormattedStyle
{
    QFont font;
    QColor text;              // the colour before any \color
    QPalette palette;         // for system colours
    int columnWidth = 0;      // where \column{} stops (multiples of it); 0: the width of "constructor "
    QList<QPixmap> images;    // \image{n}
};

// Draws `formatted` from the left of `rect`, vertically centred; returns
// the width used.
int PaintFormattedText(QPainter &painter, const QRect &rect, const QString &formatted, const TFormattedStyle &style);
// The width `formatted` takes.
int FormattedTextWidth(const QString &formatted, const TFormattedStyle &style);
// A system colour's name ("clWindow" ...) as this desktop's palette gives it;
// none when the name is no system colour.
std::optional<QColor> SystemPaletteColor(QStringView name, const QPalette &palette);

} // namespace vorn
