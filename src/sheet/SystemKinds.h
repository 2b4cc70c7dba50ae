#pragma once
// What the sheets of several ranges read of the open system's kind.

namespace tlm {

// Kinds 5-8 and 34-37: three cabinets. Their card tables list three cabinets, the first
// cabinet's last four slots rotated, and the card versions read the first row's version
// at position 25.
bool IsThreeCabinetKind(int systemKind);

// The level of the halt sheet's group index on the kind: 0 the system, 1 a cabinet, 2 a
// card. The three-cabinet kinds list the cabinet level at 1 and the cards at 2; the others
// go from the system straight to the cards at 1.
int HaltLevelOfGroup(int systemKind, int groupIndex);

// The wireless handsets' ports on the kind (the extra ports 844 gives handsets): the first
// is the port of handset code 0 of 8480.
int FirstHandsetPort(int systemKind);
int LastHandsetPort(int systemKind);

}  // namespace tlm
