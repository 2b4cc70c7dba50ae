#pragma once
// The station a sheet that shows one station at a time is set to: an entry of its group
// selector, a station number of the sheet's tenant; and the selector's all entry.

#include <QtGlobal>

#include <optional>

class QComboBox;

namespace tlm {

// The port of the station number at entry groupIndex of the group selector (trimmed):
// the first port of table 724 with that number in the tenant (0 = tenant 1). Nothing
// when the selector has no such entry or no port has the number.
std::optional<qint64> GroupStationPort(const QComboBox* group, int tenantIndex, int groupIndex);

// True when entry groupIndex of the group selector is its all entry: its text, trimmed,
// is language text 8612, trimmed.
bool IsAllEntry(const QComboBox* group, int groupIndex);

}  // namespace tlm
