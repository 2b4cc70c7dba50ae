#pragma once
// MMC 115, 1151, 117 and 118: program messages, text messages and conference groups.
//
//   ProgramMessages115.cpp  115, 1151  a program message and five time or date entries per
//                                      station; 1151 also the station's own texts
//   TextMessages117.cpp     117        the text messages of one station
//   ConferenceGroups118.cpp 118        the five conference groups of one station
//
// 117 and 118 show the station chosen in the group selector; their savers write the rows
// the user changed into the records they were loaded from.

#include "platform/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>

class QComboBox;

namespace tlm {

class FlexGrid;
class frmChild;
struct PreviewPage;
struct PrintTexts;

// Fills the sheet of mmc from gCustomerDb (gLoadItemRs holds the MMC's item rows).
void LoadMessageSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// Writes the sheet of mmc into gCustomerDb (gSaveItemRs holds the MMC's item rows); false
// on the first failed write.
bool SaveMessageSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
// The print-file lines of mmc. texts: the MMC's item and mmc_text rows; plan: table 724;
// rows: the MMC's table (at its first row). A failing step throws PrintStop.
void PrintMessageSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The preview lines of mmc from the grid copy.
void PreviewMessageSheet(PreviewPage& page, std::int16_t mmc);

// ---- The sheets, on the grid given --------------------------------------------------------

// 115, 1151: grid column 2 the message number, 3 its text, entry i (1-5) in columns
// 3i + 1 (mark: "/" for a date), 3i + 2 and 3i + 3; table column i + 1.
void LoadProgramMessageSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveProgramMessageSheet(FlexGrid& grid, std::int16_t mmc);
void PrintProgramMessages(Recordset& plan, Recordset& rows, std::int16_t mmc);
void PreviewProgramMessages(PreviewPage& page);

// The table text of an entry from its three cells (trimmed): Null when the mark or a
// part is blank or the mark is the no-value text; a date "a/b"; a time "hh:mm" + mark,
// hour and minute given two digits only when both have one or two.
QVariant EntryToStore(const QString& mark, const QString& first, const QString& second);
// The three cells of a stored entry: mark, first part, second part.
struct EntryCells {
    QString mark;
    QString first;
    QString second;
};
EntryCells EntryToCells(const QVariant& stored);

// The position of the first record (table order) of each number at numberColumn: the
// record a grid row of 117 or 118 shows and is saved into.
QHash<qint64, int> FirstRowOfEachNumber(Recordset& rows, int numberColumn);

// 117: one row per message slot of the station chosen in group.
void LoadTextMessageSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);
bool SaveTextMessageSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);
void PrintTextMessages(Recordset& plan, Recordset& messages);
void PreviewTextMessages(PreviewPage& page);

// 118: one row per conference group of the station chosen in group.
void LoadConferenceSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);
bool SaveConferenceSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex);
void PrintConferenceGroups(Recordset& plan, Recordset& groups);
void PreviewConferenceGroups(PreviewPage& page);

}  // namespace tlm
