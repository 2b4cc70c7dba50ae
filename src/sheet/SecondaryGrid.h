#pragma once
// The card and port maps of the MMC 999 card layout sheet, which its secondary grid
// grdToll edits: the card in each slot and the device on each port. The card layout
// range fills them when the sheet is set up and writes them back when it is saved.

#include <array>
#include <cstdint>

namespace tlm {

constexpr int kCabinets = 3;
constexpr int kSlotsPerCabinet = 12;
constexpr int kPorts = 672;
// The value of an empty slot and of a port without a device.
constexpr std::uint8_t kNoCard = 255;
constexpr std::uint8_t kNoDevice = 255;

using SlotCardMap = std::array<std::array<std::uint8_t, kSlotsPerCabinet>, kCabinets>;
using PortDeviceMap = std::array<std::uint8_t, kPorts>;

// Card id per cabinet 0-2 and slot 0-11.
inline SlotCardMap gSlotCards = [] {
    SlotCardMap map{};
    for (auto& cabinet : map)
        cabinet.fill(kNoCard);
    return map;
}();
// Device id per port 0-671.
inline PortDeviceMap gPortDevices = [] {
    PortDeviceMap map{};
    map.fill(kNoDevice);
    return map;
}();

// The card in a slot; kNoCard outside the map.
inline std::uint8_t SlotCard(int cabinet, int slot)
{
    if (cabinet < 0 || cabinet >= kCabinets || slot < 0 || slot >= kSlotsPerCabinet)
        return kNoCard;
    return gSlotCards[cabinet][slot];
}

}  // namespace tlm
