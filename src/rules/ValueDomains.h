#pragma once
// The value domains of the cell rules. A domain id (an MMC number or a four-digit id)
// names a set of dial numbers: the numbers of the ports whose device type its LineType
// row lists, or the pilots of the station groups of a type, or the ports flagged in table
// 207; some sheets and ids add fixed members (group pilots, the special port of the
// system kind, wait codes, letter and page codes). CheckLineTypeValue (RuleChecks.h)
// tests a typed number against them.

#include <QString>
#include <QStringList>

#include <span>

namespace tlm {

// A value that holds for a run of keys (system kinds, device types): first..last.
struct RangeValue {
    int first;
    int last;
    int value;
};
// The value of the first run of table that holds key; otherwise when none does.
int ValueInRange(std::span<const RangeValue> table, int key, int otherwise);

// The fixed port whose dial number joins some domains, by system kind; -1 for a kind
// without one.
int SpecialPort(int systemKind);
// The station group table of the system kind: "6011" on kinds 17 and 18, else "601".
QString StationGroupTable(int systemKind);
// The page codes P01 to P12.
QStringList PageCodes();

}  // namespace tlm
