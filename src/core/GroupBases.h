#pragma once
// The base ports of the group pilots by system kind. The pilot of station group g
// (device 102, tables 601/6011) is port StationGroupBase + g; the pilot of group n of
// table 603 (device 103) is port GroupPilotBase + n. Kinds 22-29 have neither.

#include <optional>

namespace tlm {

std::optional<int> StationGroupBase(int systemKind);
std::optional<int> GroupPilotBase(int systemKind);

}  // namespace tlm
