#pragma once
// The new files of the harness, left as File New makes them (the dialog's country, model,
// version and passcode; cards typed into the slots of the card sheet and saved, nothing
// else), and the one table of the sheets and tables such a file may leave without rows.

#include "harness/SheetHarness.h"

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
// a text that line must hold when the sheet is empty (nullptr: tables only the system fills).
struct MayBeEmpty {
    int first;
    int last;
    const char* hint;
    const char* reason;
};
inline constexpr MayBeEmpty kMayBeEmpty[] = {
    {108, 108, nullptr, "an overview the system builds; never downloaded into the file"},
    {1081, 1081, nullptr, "an overview the system builds; never downloaded into the file"},
    {117, 117, "MMC611", "its rows are the stations marked for text messages in 611"},
    {118, 118, "MMC612", "its rows are the stations marked for conference groups in 612"},
    {125, 125, "MMC303", "its rows are the stations put in a station list in 303"},
    {218, 218, "MMC999", "its rows are the fixed ports of the DLI8 cards placed in the card sheet"},
    {222, 222, "MMC221", "its rows are the stations given type 1 or 2 in 221"},
    {324, 324, "MMC999", "its rows are the ports of the SLX16 cards placed in the card sheet"},
    {431, 431, "MMC999", "its rows are the GRUMT2 and GRUMT3 cards placed in the card sheet"},
    {607, 607, "MMC 601", "its rows are the station groups of type UCD made in 601"},
    {751, 751, "MMC 999", "its rows are the wireless cards (WLI8, WLI16) placed in the card sheet"},
    {850, 862, nullptr, "status, alarms, logs and versions: only the system fills them"},
    {990, 990, nullptr, "status only the system fills"},
    {997, 997, nullptr, "versions only the system fills"},
};

inline const MayBeEmpty* MayBeEmptyOnANewFile(int mmc)
{
    for (const MayBeEmpty& m : kMayBeEmpty)
        if (mmc >= m.first && mmc <= m.last)
            return &m;
    return nullptr;
}

}  // namespace tlm::test
