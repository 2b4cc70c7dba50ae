#include "platform/OleColor.h"

#include <QGuiApplication>

#include <array>

namespace tlm {

namespace {

constexpr std::uint32_t kSystemColorBit = 0x80000000u;

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colour indexes 0-30 and the palette colour that stands for each.
const std::array<SystemColorRole, 31> kSystemColorRoles = {{
    {QPalette::Active, QPalette::Button},           // 0 scroll bars
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},      // 3 inactive title bar
    {QPalette::Active, QPalette::Window},           // 4 menu bar
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 title bar text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Inactive, QPalette::Window},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},// 19 inactive title bar text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tool tip background
    {QPalette::Active, QPalette::Window},           // 25 (unused)
    {QPalette::Active, QPalette::Link},             // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},        // 27 active title gradient
    {QPalette::Inactive, QPalette::Highlight},      // 28 inactive title gradient
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 flat menu bar
}};

}  // namespace

QColor OleColorToQColor(std::int32_t ole, const QPalette* palette)
{
    const auto bits = static_cast<std::uint32_t>(ole);
    if (bits & kSystemColorBit) {
        const QPalette used = palette ? *palette : QGuiApplication::palette();
        const std::uint32_t index = bits & 0xFFu;
        if ((bits & 0x7FFFFF00u) != 0 || index >= kSystemColorRoles.size())
            return used.color(QPalette::Active, QPalette::WindowText);
        const SystemColorRole& entry = kSystemColorRoles[index];
        return used.color(entry.group, entry.role);
    }
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

std::int32_t QColorToOleColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const std::uint32_t bits = std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) |
                               (std::uint32_t(rgb.blue()) << 16);
    return static_cast<std::int32_t>(bits);
}

}  // namespace tlm
