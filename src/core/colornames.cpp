/*
 * Looks colour names up in two fixed tables, the twenty named colours and the system colours, each
 * entry a name and a 0xRRGGBB value. Every name lookup goes through the same linear search, which
 * trims the text and ignores letter case, so " CLRED " finds "clRed". BgrTextRgb stands apart: it
 * reads a "$" hex text whose bytes run blue, green, red and swaps them into RGB order.
 */
#include "core/colornames.h"

#include <QString>

namespace vorn {

namespace {

constexpr TColorName kStandard[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x800000},  {"clGreen", 0x008000},  {"clOlive", 0x808000},
    {"clNavy", 0x000080},       {"clPurple", 0x800080},  {"clTeal", 0x008080},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0xFF0000},     {"clLime", 0x00FF00},   {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0},  {"clMedGray", 0xA0A0A4},
};

constexpr TColorName kSystem[] = {
    {"clWindowText", 0x000000},    {"clWindow", 0xFFFFFF},        {"clHighlight", 0x0078D7},
    {"clHighlightText", 0xFFFFFF}, {"clBtnFace", 0xF0F0F0},       {"clBtnText", 0x000000},
    {"clBtnHighlight", 0xFFFFFF},  {"clBtnShadow", 0xA0A0A0},     {"cl3DLight", 0xE3E3E3},
    {"cl3DDkShadow", 0x696969},    {"clInfoBk", 0xFFFFE1},        {"clInfoText", 0x000000},
    {"clGrayText", 0x6D6D6D},      {"clMenu", 0xF0F0F0},          {"clMenuText", 0x000000},
    {"clWindowFrame", 0x646464},   {"clActiveCaption", 0x99B4D1}, {"clCaptionText", 0x000000},
    {"clBackground", 0x000000},    {"clScrollBar", 0xC8C8C8},     {"clAppWorkSpace", 0xABABAB},
};

// Returns the first entry whose name equals the trimmed text without regard to case, or nullptr;
// the pointer is into a namespace-level constant table, so it stays valid for the whole run.
const TColorName *find(std::span<const TColorName> table, QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (const TColorName &c : table)
        if (trimmed.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

std::span<const TColorName> StandardColors() { return kStandard; }
std::span<const TColorName> SystemColors() { return kSystem; }

std::optional<uint32_t> StandardColorRgb(QStringView name)
{
    const TColorName *c = find(kStandard, name);
    return c ? std::optional<uint32_t>(c->rgb) : std::nullopt;
}

const char *SystemColorName(QStringView name)
{
    const TColorName *c = find(kSystem, name);
    // Hands back the table's own spelling, so "CLWINDOW" gives "clWindow".
    return c ? c->name : nullptr;
}

uint32_t SystemColorRgb(QStringView name, uint32_t otherwise)
{
    const TColorName *c = find(kSystem, name);
    return c ? c->rgb : otherwise;
}

std::optional<uint32_t> BgrTextRgb(QStringView textIn)
{
    const QStringView text = textIn.trimmed();
    // Between one and eight hex digits may follow the "$"; a lone "$" or a longer text is no
    // colour.
    if (!text.startsWith(u'$') || text.size() < 2 || text.size() > 9)
        return std::nullopt;
    bool ok = false;
    const uint32_t bgr = text.mid(1).toUInt(&ok, 16);
    if (!ok || (bgr >> 24) != 0)
        return std::nullopt;
    // Swaps the low and high bytes and keeps the middle one: "$0000FF" reads as 0x0000FF and
    // becomes 0xFF0000.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace vorn
