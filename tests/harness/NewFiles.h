#pragma once
// The new files of the harness, left as File New makes them (the dialog's country, model,
// version and passcode; cards typed into the slots of the card sheet and saved, nothing
// else), and the one table of the sheets and tables such a file may leave without rows.

#include "harness/SheetHarness.h"

#include <array>
#include <iterator>

namespace tlm::test {

// Kinds 30 and 34 of the 3.05 layout, and 2.08 files made from the 2.00 layout and
// converted.
inline constexpr HarnessFile kNewFiles[] = {
    {"N30", 30, 305, false, true},
    {"N34", 34, 305, false, true},
    {"N30v208", 30, 208, false, true},
    {"N34v208", 34, 208, false, true},
};

// The MMCs (sheet and table) a new file may hold without rows, from first to last, each
// with its reason. A sheet that waits for another one says which in its hint line: `hint` is
// a text that line must hold when the sheet is empty (nullptr: no other sheet gives its rows).
struct MayBeEmpty {
    int first;
    int last;
    const char* hint;
    const char* reason;
};
inline constexpr MayBeEmpty kMayBeEmpty[] = {
    {108, 108, nullptr, "an overview the system builds; never downloaded into the file"},
    {1081, 1081, nullptr, "an overview the system builds; never downloaded into the file"},
    {117, 117, "MMC 611", "its rows are the stations marked for text messages in 611"},
    {118, 118, "MMC 612", "its rows are the stations marked for conference groups in 612"},
    {125, 125, "MMC 303", "its rows are the stations put in a station list in 303"},
    {218, 218, "MMC 999", "its rows are the fixed ports of the DLI8 cards placed in the card sheet"},
    {222, 222, "MMC 221", "its rows are the stations given type 1 or 2 in 221"},
    {324, 324, "MMC 999", "its rows are the ports of the SLX16 cards placed in the card sheet"},
    {431, 431, "MMC 999", "its rows are the GRUMT2 and GRUMT3 cards placed in the card sheet"},
    {607, 607, "MMC 601", "its rows are the station groups of type UCD made in 601"},
    {751, 751, "MMC 999", "its rows are the wireless cards (WLI8, WLI16) placed in the card sheet"},
    {850, 862, nullptr, "status, alarms, logs and versions: only the system fills them"},
    {990, 990, nullptr, "status only the system fills"},
    {997, 997, nullptr, "versions only the system fills"},
    {409, 409, nullptr, "the trunk summary the system reports"},
    {436, 436, nullptr, "its rows are the ports of card type 38, which system kinds 30-37 don't take"},
    {727, 727, nullptr, "the cards the system reports"},
    {754, 755, nullptr, "filled by transfers from the system"},
    {505, 505, nullptr, "the date and time: without a row the sheet shows the PC's clock"},
    {810, 810, nullptr, "the halts of the level saved last: a new system has nothing halted"},
    {424, 424, nullptr, "a record marks a chosen card: a new system has none chosen"},
    {315, 315, nullptr, "one pair or none: a new system has none"},
    {1101, 1101, nullptr, "no sheet loads or saves it; only the print-file list names it"},
    {432, 432, nullptr, "the trunk display the system reports; no sheet writes it"},
    {758, 758, nullptr, "a value table only the system fills; no sheet loads or saves it"},
    {899, 899, nullptr, "DECT information the system reports; no sheet writes it"},
    // Card positions the system reports: their sheets show what the table holds and can
    // only drop a position, never add one.
    {731, 731, nullptr, "card positions the system reports; the sheet can only drop them"},
    {752, 753, nullptr, "slot lists the system reports; the sheets can only drop a slot"},
    {7531, 7531, nullptr, "slot flags of the slots the system reports; the sheet can't add a slot"},
    // Lists of entries the technician adds: a new system holds none, and an empty list
    // reads "No Data" on both sides of a verification.
    {303, 303, nullptr, "station lists the technician makes"},
    {515, 515, nullptr, "a list of entries the technician adds"},
    {702, 703, nullptr, "a list of entries the technician adds"},
    {707, 708, nullptr, "a list of entries the technician adds"},
    {709, 709, nullptr, "a list of entries the technician adds"},
    {7091, 7092, nullptr, "a list of entries the technician adds"},
    {710, 710, nullptr, "a list of entries the technician adds"},
    {714, 714, nullptr, "a list of entries the technician adds"},
    {728, 728, nullptr, "a list of entries the technician adds"},
    {730, 730, nullptr, "a list of entries the technician adds"},
    {732, 732, nullptr, "a list of entries the technician adds"},
    {759, 759, nullptr, "a list of entries the technician adds; a row without a name is no entry"},
    {760, 760, nullptr, "a list of entries the technician adds"},
    {615, 615, nullptr, "member lists of groups: a group without members keeps no record"},
    {833, 833, nullptr, "addresses of the IP tables, each entry a whole address the technician types"},
    // Sheets of cards and ports that another sheet gives rows: their hint line names it.
    {803, 803, "MMC 999", "its rows are the ports of the card in the chosen cabinet and slot; an empty slot has none"},
    {808, 808, "MMC 999", "its rows are the GRUMT2 cards placed in 999"},
    {821, 821, "MMC 999", "its rows are the DTI30 and GRUMT cards placed in 999"},
    {822, 822, "download them", "its rows are ports 202-263 / 602-719 numbered in the tenant; on a new file they have no device, which only a download gives"},
    {831, 831, "MMC 999", "its rows are the LAN cards placed in 999"},
    {836, 836, "MMC 999", "its columns are the LAN cards placed in 999"},
    {8311, 8311, "MMC 999", "its rows are the VoIP cards placed in 999"},
    {840, 840, "MMC 724", "its rows are the IP phone ports (devices 39, 49, 50) with a number in the tenant"},
    {846, 846, "MMC 724", "its rows are the wireless IP phone ports (devices 39, 49, 50) with a number in the tenant"},
    {849, 849, "MMC 724", "its rows are the keyset and wireless ports with a number in the tenant"},
    {724, 724, "MMC 844", "its pages list the ports that carry a device: the EXTRA PORT page those given a handset "
                          "in 844 (the first plan gives them none), a cabinet's page those of its cards"},
};

// Sheets and tables a new file still leaves without rows where it should not: each is
// work not yet done, with what is missing. This table only shrinks.
// None is left: an entry goes in as {first, last, hint, reason} with the array's size.
inline constexpr std::array<MayBeEmpty, 0> kNotYetFilled{};

inline const MayBeEmpty* MayBeEmptyOnANewFile(int mmc)
{
    for (const MayBeEmpty& m : kMayBeEmpty)
        if (mmc >= m.first && mmc <= m.last)
            return &m;
    for (const MayBeEmpty& m : kNotYetFilled)
        if (mmc >= m.first && mmc <= m.last)
            return &m;
    return nullptr;
}

}  // namespace tlm::test
