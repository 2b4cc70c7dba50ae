#pragma once
// Colours as the settings keep them: OLE colours, signed 32-bit, the top bit marks a system
// colour whose index is in the low byte (0x8000000F button face), any other value is
// 0x00BBGGRR.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace tlm {

// The system colours the settings default to.
constexpr std::int32_t kOleButtonFace = static_cast<std::int32_t>(0x8000000Fu);
constexpr std::int32_t kOleButtonText = static_cast<std::int32_t>(0x80000012u);
constexpr std::int32_t kOleWindow = static_cast<std::int32_t>(0x80000005u);
constexpr std::int32_t kOleWindowText = static_cast<std::int32_t>(0x80000008u);

// The colour an OLE colour stands for; system colours are taken from the palette given
// (the application's palette when none is given). An unknown system colour index gives
// the palette's window text colour.
QColor OleColorToQColor(std::int32_t ole, const QPalette* palette = nullptr);
// A chosen colour as an OLE colour, 0x00BBGGRR.
std::int32_t QColorToOleColor(const QColor& color);

}  // namespace tlm
