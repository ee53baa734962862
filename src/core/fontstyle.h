#pragma once
// Font style flags, as the colour settings of the editor and the fonts of
// web page components both keep them.

namespace vorn {

enum TFontStyleFlag : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

} // namespace vorn
