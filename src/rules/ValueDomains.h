#pragma once
// The value domains of the cell rules. A domain id (an MMC number or a four-digit id)
// names a set of dial numbers: the numbers of the ports whose device type its LineType
// row lists, or the pilots of the station groups of a type, or the ports flagged in table
// 207; some sheets and ids add fixed members (group pilots, the special port of the
// system kind, wait codes, letter and page codes). CheckLineTypeValue (RuleChecks.h)
// tests a typed number against them.

#include <QString>
#include <QStringList>

namespace tlm {

// The port a station group's pilot stands on is its group number plus this base, by
// system kind; -1 for a kind without one.
int PilotBase(int systemKind);
// The fixed port whose dial number joins some domains, by system kind; -1 for a kind
// without one.
int SpecialPort(int systemKind);
// The station group table of the system kind: "6011" on kinds 17 and 18, else "601".
QString StationGroupTable(int systemKind);
// The page codes P01 to P12.
QStringList PageCodes();

}  // namespace tlm
