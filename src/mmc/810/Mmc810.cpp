#include "mmc/810/Mmc810.h"

#include "mmc/810/Sheets810.h"
#include "mmc/800/WaitHint.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// 811 always opens on the item of code 0: its table is written, never read.
void LoadSystemSetting(FlexGrid& grid)
{
    grid.Clear(FlexGrid::ClearScrollable);
    if (grid.Rows() > 1 && grid.Cols() > 0)
        grid.SetTextMatrix(1, 0, GetTextById(gLoadItemRs, 0));
}

// 812: the country of the first row; code 1 when the table is empty or the code unset.
void LoadCountry(FlexGrid& grid)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"812\" ORDER BY rowid"));
    const QVariant code = rows.isEmpty() ? QVariant() : ValueAt(rows.first(), 0);
    if (grid.Rows() > 1 && grid.Cols() > 0)
        grid.SetTextMatrix(1, 0, IsUnsetCode(code) ? GetTextById(gLoadItemRs, 1) : CodeText(gLoadItemRs, code, 0));
}

// 811 and 812 keep one row: the code of cell (1, 0). A blank cell stores code 0, unless it
// stands for a stored code without an item text, which stays. A cell left as loaded
// writes nothing; an edited one is written into the first row (added when there is none).
bool SaveOneCode(FlexGrid& grid, int mmc)
{
    if (grid.Rows() < 2 || grid.Cols() < 1 || !grid.CellEdited(1, 0))
        return true;
    const QString table = QString::number(mmc);
    const QVector<KeptRow> records = ReadKeptRows(table);
    const KeptRow* record = records.isEmpty() ? nullptr : &records.first();
    const std::optional<QVariant> code = CodeToStore(grid, 1, 0, 0, 0, mmc == 812 ? KeptValue(record, 0) : QVariant(), 32767);
    if (!code)
        return false;
    TableRow row = record ? record->values : TableRow{QVariant()};
    row[0] = *code;
    return PutKeptRow(table, record, row);
}

}  // namespace

void LoadSheetMmc810(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 810: LoadHaltSheet810(*sheet, groupIndex); break;
    case 811: LoadSystemSetting(grid); break;
    case 812: LoadCountry(grid); break;
    case 816: LoadCodePairSheet816(*sheet); break;
    case 820:
    case 8201:
    case 8202: LoadEntryList820(grid, mmc); break;
    case 821: LoadCardOptionSheet821(grid); break;
    case 822: LoadDeviceTypeSheet822(grid, tenantIndex); break;
    case 823: LoadClassSheet823(*sheet, groupIndex); break;
    case 824: LoadPortEntrySheet824(grid, tenantIndex); break;
    case 825: LoadOperatorSheet825(grid, tenantIndex); break;
    case 826: LoadCardPositionSheet826(grid); break;
    case 829: LoadPortSettingSheet829(grid, groupIndex); break;
    default: break;  // 813-815, 817-819, 827, 828: the layout stays as it is
    }
    ShowWhatToSetFirst800(*sheet, mmc);
}

bool SaveSheetMmc810(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    switch (mmc) {
    case 810: case 811: case 812: case 816: case 820: case 8201: case 8202: case 821:
    case 822: case 823: case 824: case 825: case 826: case 829: break;
    default: return true;  // no sheet: nothing to write
    }
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 810: return SaveHaltSheet810(*sheet, groupIndex);
    case 811:
    case 812: return SaveOneCode(grid, mmc);
    case 816: return SaveCodePairSheet816(*sheet);
    case 821: return SaveCardOptionSheet821(grid);
    case 822: return SaveDeviceTypeSheet822(grid);
    case 823: return SaveClassSheet823(*sheet, groupIndex);
    case 824: return SavePortEntrySheet824(grid);
    case 825: return SaveOperatorSheet825(grid, tenantIndex);
    case 826: return SaveCardPositionSheet826(grid);
    case 829: return SavePortSettingSheet829(grid, groupIndex);
    default: return SaveEntryList820(grid, mmc);  // 820, 8201, 8202
    }
}

void PrintFileMmc820(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        switch (mmc) {
        case 820:
        case 8201:
        case 8202: PrintEntryList820(texts, rows, mmc); break;
        case 821: PrintCardOptions821(texts); break;
        case 823: PrintClasses823(texts, rows); break;
        case 824: PrintPortEntries824(texts); break;
        case 825: PrintOperatorSettings825(texts, plan, rows); break;
        case 826: PrintCardPositions826(texts); break;
        case 829: PrintPortSettings829(texts); break;
        default: break;  // 822, 827, 828: no lines
        }
    });
}

void RegisterMmc810()
{
    RegisterSheetRange(810, LoadSheetMmc810, SaveSheetMmc810);
    RegisterPrintFileWriter(820, PrintFileMmc820);
}

}  // namespace tlm
