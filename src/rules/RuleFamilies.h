#pragma once
// The after-edit rules of the sheets, by family. CheckAfterEdit (AfterEdit.cpp) reads the
// edited cell, deals with a cleared cell, and hands every other value to the rule of its
// MMC: a block of the MMC's own, the AfterEdit table step with the MMC rule switch, or
// CheckFeatureEntry (EntryChecks.cpp), which hands the cell to the entry rule of its MMC.
// Which MMC goes where is a table of AfterEdit.cpp; each family below serves the MMCs that
// table gives it and returns at once for any other.
//
// A rule refuses by RefuseCell (gOldCellValue back into the cell, gCellValid false); no
// rule sets gCellValid true.

#include "platform/Database.h"

#include <QString>

#include <cstdint>

namespace tlm {

class FlexGrid;

// The edited cell and what the dispatcher read for it.
struct RuleCell {
    std::int16_t mmc = 0;  // the sheet's MMC (845: its sub-table 8450 or 8451)
    int row = 0;
    int col = 0;
    QString value;         // the trimmed text of the cell after the edit; a rule may replace
                           // it for its own later steps
    int tenant = 0;        // ListIndex of cboTenant, 0 when empty or none chosen
    int group = 0;         // ListIndex of cboGroup, 0 when empty or none chosen
    FlexGrid* grid = nullptr;     // grdForm of the active sheet
    Recordset* items = nullptr;   // the MMC's item rows of the language in use
    Recordset* ports = nullptr;   // the port_info rows of the system family (after-edit
                                  // rules only; nullptr in the entry checks)
};

// ---- Keys of the list sheets ----------------------------------------------------------

// Column 1 of a list sheet is unique: a text another row holds already is refused with
// that row's number (RefuseRowDuplicate). False after a refusal.
bool CheckUniqueKey(RuleCell& cell);
// The cut question of a key longer than limit (AskTruncation); a key cut to its length is
// a key of its own and is checked again, as another row may hold it. False after a refusal.
bool CutCheckedKey(RuleCell& cell, int limit);

// ---- Entry checks (CheckFeatureEntry) -------------------------------------------------

// The entry checks of the sheets whose values are feature names and key arguments,
// station, destination and code numbers, names with a length limit, timer values and
// twelve-digit addresses; value is the trimmed cell text (never "" nor text 10000).
void CheckFeatureEntry(std::int16_t mmc, int row, int col, QString& value);

// The key feature names (column 1) and key arguments (column 2) of 722 and 723.
void CheckKeyFeatureEntry(RuleCell& cell);
void CheckKeyArgumentEntry(RuleCell& cell);
// Conference lists, partner rows, system timers, per-tenant destinations (118, 315, 501, 607).
void CheckConferenceTimerEntry(RuleCell& cell);
// The code and plan tables (732, 733, 759, 7141).
void CheckCodePlanEntry(RuleCell& cell);
// Twelve-digit address cells, the wireless and voice-over-IP entries (840, 841, 8372, 8450, 8451).
void CheckAddressEntry(RuleCell& cell);
// Partner codes and station group members (852, 6011).
void CheckGroupPartnerEntry(RuleCell& cell);

// ---- After-edit rules by MMC family ---------------------------------------------------

void RunGroupEntryRules(RuleCell& cell);          // group type, group entry, allocation
void RunDestinationCodeTextRules(RuleCell& cell); // destinations, codes, texts
void RunNetworkSettingRules(RuleCell& cell);      // address and network setting cells
void RunSystemTableRules(RuleCell& cell);         // system and table setting cells
void RunBlockCopyRule(RuleCell& cell);            // the block copy of 853
void RunCardLayoutRule(RuleCell& cell);           // the card layout of 999
void RunStationSettingRules(RuleCell& cell);      // 102, 112, 115
void RunPairingMemberRules(RuleCell& cell);       // 217, 303
void RunGroupZoneMemberRules(RuleCell& cell);     // groups, zones, members
void RunCodeEntryListRules(RuleCell& cell);       // code and entry lists
void RunStationTrunkPortRules(RuleCell& cell);    // station, trunk and port settings
void RunAddressPortRules(RuleCell& cell);         // address and port-number cells
void RunProgramMessageRules(RuleCell& cell);      // program message cells (1151)

}  // namespace tlm
