#pragma once
// Link on and link off of the main link, and the evaluation of the system's link messages
// (message 254): the answer to link on, the other-user notice and the forced log-off.
//
// LinkOn, LinkOff and CloseLinkPort are declared in core/Services.h, where the shell calls
// them. The passcode that the system sends in its link-on reply is kept here, in memory
// only, for the passcode dialog: it is taken out of the reply before the reply is stored in
// the work database, never logged, and forgotten when the log-in is over or the link ends.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

namespace tlm {

// Opens the transport of gLinkKind: the TCP connection to gIpAddr (with the other-user
// question and the take-over), the serial port gComPort, or nothing for the modem (the
// dialler has opened the port). False after a failure, which has been reported.
bool OpenLinkPort();

// The system kind of an old-generation link reply's kind code; a code the table doesn't
// list is returned unchanged.
std::uint8_t SystemKindFromCode(std::uint8_t code);
// The system kind of the high nibble of a new-generation link reply's status; false (kind
// untouched) for a nibble without a kind.
bool SystemKindFromNibble(std::uint8_t nibble, std::uint8_t* kind);

// The messages read after a link on: 135, 96, 103, 121 and 141 in the ADMIN mode, only 141
// in the SUPER mode.
QVector<std::uint8_t> LinkOnReadList(std::uint8_t userMode);

// The messages the passcode dialog reads after the on-line passcode, in their order.
inline constexpr std::array<std::uint8_t, 7> LOGIN_READ_LIST{144, 145, 118, 163, 18, 130, 140};

// The system kind of the system linked to, as its link-on reply told it: the old
// generation's kind code through the table, the new generation's family (the kind stays
// gSystemKind when the family has none). LinkOn starts it at gSystemKind.
std::uint8_t LinkedSystemKind();

// The system kinds this installation's reference data covers in a user mode. A kind is
// covered when every message that link on and the log-in read (LinkOnReadList and the
// passcode dialog's LOGIN_READ_LIST) has a record map (db_info) whose System mask names
// the kind, and the MMC tree has items (TREE_TEXT) for it. Read from gSheetInfoDb; the
// kinds in ascending order.
QVector<int> CoveredSystemKinds(std::uint8_t userMode);
bool SystemKindCovered(std::uint8_t kind, std::uint8_t userMode);
// Kinds as ranges: "30-37", "17, 18, 30-37"; "" for none.
QString SystemKindRangesText(const QVector<int>& kinds);

// The message that ends a link on to a system of a kind the installation doesn't cover:
// its text (naming the kind and the kinds covered) and its title.
QString UncoveredSystemKindText(std::uint8_t kind, std::uint8_t userMode);
QString UncoveredSystemKindTitle();

// The question asked when another tool is linked to the system: the notice's data bytes
// 0-3 are that tool's address.
QString OtherUserPrompt(const QByteArray& notice);

// The system's passcode from the last accepted link-on reply ("" when it gave none).
QString LinkedSystemPasscode();
void SetLinkedSystemPasscode(const QString& passcode);
void ForgetLinkedSystemPasscode();

// Offsets in the system-information record of the link-on reply.
constexpr int kSysInfoPasscodeOffset = 4;
constexpr int kSysInfoPasscodeLength = 4;

// Takes the passcode out of a system-information record: returns it (trimmed) and
// overwrites its bytes with 0xFF, which the table decoder stores as "not given".
QString TakePasscodeFromSystemInfo(QByteArray& record);

}  // namespace tlm
