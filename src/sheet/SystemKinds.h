#pragma once
// What the sheets of several ranges read of the open system's kind.

namespace tlm {

// Kinds 5-8 and 34-37: three cabinets. Their card tables list three cabinets, the first
// cabinet's last four slots rotated, and the card versions read the first row's version
// at position 25.
bool IsThreeCabinetKind(int systemKind);

}  // namespace tlm
