#pragma once
// The dial numbering plan: table "724" of the customer database (one row per port: the
// port's device type and its dial numbers in tenant 1 and tenant 2) and the port copy
// gDialPlanPorts that the numbering plan sheet edits in its place.
//
// The copy is built from the reference rows (port groups of port_info, reserved-port
// names of item_info) and the customer's table. Each set-up of the numbering plan sheet
// starts from the copy as built: built again when the customer file or the reference
// database changed since the last build (another file or connection, any row written or
// rolled back, a commit of another connection) or the open data did (system kind, country,
// version), else taken as it was last built. Either way the sheet's unsaved edits are
// gone. The sheet's edits change only the copy, and its Save writes back the numbers the
// user changed in it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>

namespace tlm {

// One port of the port copy of the dial numbering plan (table 724).
struct DialPlanPort {
    std::uint8_t device = 255;  // device_id of device_define; 255 = no device
    QString tenant1_no;         // dial number in tenant 1; "" = none
    QString tenant2_no;         // dial number in tenant 2; "" = none
    bool in_group = false;      // the port is known to the plan
};

// The port copy the numbering plan sheet edits, indexed by port number from 0.
inline QVector<DialPlanPort> gDialPlanPorts;

// Device values the numbering plan treats specially.
inline constexpr std::uint8_t kPlanNoDevice = 255;
inline constexpr std::uint8_t kPlanReservedDevice = 104;
inline constexpr std::uint8_t kPlanMohModemGroup = 106;
inline constexpr std::uint8_t kPlanInternalMoh = 107;
inline constexpr std::uint8_t kPlanInternalModem = 108;
// Devices 100-150 are virtual ports (on no card).
inline constexpr int kPlanFirstVirtual = 100;
inline constexpr int kPlanLastVirtual = 150;
// A port group whose type is above this gives its ports no device.
inline constexpr int kPlanLastDefaultGroupType = 120;

// The port_info family (syskind) of a system kind: 1-8, 0 for a kind without port groups.
int DialPlanFamily(int systemKind);
// Item id of a reserved port's name = port number minus this offset; -1 for a kind
// without port groups.
int DialPlanReservedOffset(int systemKind);

// The port groups of the system kind that apply to the open data (country and version),
// in cabinet order, and the copy built from all groups of the family and table 724 of
// gCustomerDb. A kind without port groups gives no groups and an empty copy. Reads the
// reference database gSheetInfoDb; every query has its values bound.
struct DialPlanBuild {
    QStringList groups;
    QVector<DialPlanPort> ports;
};
DialPlanBuild BuildDialPlan();

// Makes the built copy gDialPlanPorts (built again only when what it was built from
// changed, see above) and gives the port groups of that build, for the sheet's group
// selector.
QStringList TakeDialPlanCopy();

// A number of the copy as stored: trimmed, Null when blank.
QVariant StoredDialNumber(const QString& number);

}  // namespace tlm
