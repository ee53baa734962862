#pragma once
// The texts of a page element: escaping of values and content, colours as
// written in attributes, and fonts (the font group of attributes).

#include "core/fontstyle.h"

#include <QString>

namespace vorn {

// Colours are RGB or none. RGB is kept as 0x00BBGGRR, the layout of the
// colour values the page designer has always used; none is its own value
// and is never written to a page.
using TColor = int;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;

constexpr TColor RgbColor(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

// "#rrggbb" (lower-case hexadecimal); none gives an empty text.
QString ColorToText(TColor color);
// Blank text gives black; "#" reads red, green and blue from characters 2-3,
// 4-5 and 6-7 (a pair that is not hexadecimal counts 0); anything else is a
// colour name ("Red" is clRed), black when unknown. "None" gives none.
TColor TextToColor(const QString &text);

using TWebFontStyle = TFontStyleFlag;

struct TWebFont
{
    QString name;
    // Positive: pixels. Negative: minus the size in points (read at 96 dpi).
    int height = 12;
    int style = 0;
    TColor color = clNone;

    int Size() const;
    // Same name (any case), colour, height and style.
    bool SameAs(const TWebFont &other) const;
};

// The pixel height written as FontSize: the height when positive, otherwise
// the point size at 96 dpi (halves to even) plus 2.
int FontPixelHeight(const TWebFont &font);
// FontFace="..." FontSize="..px" [FontStyle="BIUL"].
QString FontGroupText(const TWebFont &font);
QString FontStyleLetters(int style);
int FontStyleFromLetters(const QString &letters);

// Attribute values and element content: " & < > ' and the Latin-1 range get
// entities; characters beyond 8 bits (and the C1 range) are written as
// "&#N;", so a page read as Windows-1252 can be written the same way.
QString WebEscape(const QString &text);
// Values inside an attribute also keep their line breaks as "&#13;" and
// "&#10;": the layout of the page never touches them then.
QString WebEscapeAttribute(const QString &text);
// One pass from left to right: the five entities above, the 96 Latin-1
// names (with their case), "&#N;" and "&#xH;". Anything else is kept.
QString WebUnescape(const QString &text);

// The leading decimal digits of a text (0 when none; saturates).
int LeadingNumber(const QString &text);

} // namespace vorn
