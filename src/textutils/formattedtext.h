#pragma once
// Formatted text: plain text with embedded commands, as the completion
// rows, the parameter hint and the find-in-files results draw it.
//   \color{clBlue} \color{$00BBGGRR}    the text colour (names in any case)
//   \style{+B} \style{-I} \style{~U}    bold, italic, underline, strike-out (S) on, off, toggled
//   \column{}                           the next column
//   \hspace{n}  \image{n}               n pixels of space; picture n
//   \\                                  one backslash
// Command names are compared without regard to case; a malformed command
// is plain text.

#include <QString>
#include <cstdint>
#include <vector>

namespace vorn {

struct TFormatColor
{
    bool set = false;    // false: the painter's default colour
    bool system = false; // a colour of the platform's palette, by name
    uint32_t rgb = 0;    // 0xRRGGBB
    QString name;        // "clWindowText", "clInfoBk" ...
};

enum TFormatStyle : unsigned { fmBold = 1, fmItalic = 2, fmUnderline = 4, fmStrikeOut = 8 };

struct TFormattedRun
{
    enum class Kind { Text, Column, Space, Image };
    Kind kind = Kind::Text;
    QString text;
    TFormatColor color;
    unsigned style = 0;
    int amount = 0; // pixels of space, or the picture's number
};

std::vector<TFormattedRun> ParseFormattedText(const QString &text);
// The text alone (columns as one blank).
QString FormattedPlainText(const QString &text);
// A colour name or "$00BBGGRR"; false for anything else.
bool FormatColorFromText(const QString &text, TFormatColor &out);

} // namespace vorn
