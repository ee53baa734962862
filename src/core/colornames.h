#pragma once
// The colour names the settings, formatted texts, pages and exports use:
// twenty named colours ("clRed" ...) and the system colours ("clWindow"
// ...), whose value comes from the desktop's palette where there is one.

#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace vorn {

struct TColorName
{
    const char *name; // with its "cl"
    uint32_t rgb;     // 0xRRGGBB; for a system colour, as a light desktop shows it
};

std::span<const TColorName> StandardColors();
std::span<const TColorName> SystemColors();

// The RGB of a named colour (letter case ignored), none for another text.
std::optional<uint32_t> StandardColorRgb(QStringView name);
// The system colour's own spelling, or nullptr when `name` names none.
const char *SystemColorName(QStringView name);
// A system colour's RGB on a light desktop, `otherwise` when `name` is none.
uint32_t SystemColorRgb(QStringView name, uint32_t otherwise);
// "$BBGGRR" (up to eight digits, the high byte zero) as RGB; none when it is no such text.
std::optional<uint32_t> BgrTextRgb(QStringView text);

} // namespace vorn
