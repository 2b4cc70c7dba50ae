/*
 * Connects the sheets of MMC 500 to 515 to the frame that loads, saves, prints and previews them,
 * and holds the helpers their families share. RegisterMmc500 hands over the range procedures.
 * Loading and saving go from there to the sheet in front and then, by MMC number, to the family's
 * own function; printing works on a recordset and previewing on a PreviewPage. The shared helpers
 * turn stored rows into vectors by key and check cell text before it is stored.
 */
#include "mmc/500/Mmc500.h"

#include "mmc/500/Sheets500.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

#include <algorithm>

namespace tlm {

// ---- Shared by the families ---------------------------------------------------------------

QString Blanks(int n)
{
    return QString(std::max(n, 0), QLatin1Char(' '));
}

bool IsSmallKind()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

namespace {

// Keeps positions 0..last of the row (a recordset's current row or a row being read) under
// the number at keyColumn, unless there is none or a row of that number is kept already.
template <typename Row>
void KeepFirstOfKey(QHash<qint64, QVector<QVariant>>& rows, const Row& row, int keyColumn, int last)
{
    // A row whose key cell holds no number is dropped, and with a repeated key the earlier row in
    // reading order wins.
    const std::optional<qint64> key = NumberFromValue(row.Value(keyColumn));
    if (!key || rows.contains(*key))
        return;
    // The vector has last + 1 entries even when the row has fewer columns; the rest stay null.
    // Callers can therefore use at(p) up to last unchecked, as LoadCadenceSheet does with
    // positions up to 5.
    QVector<QVariant> values(last + 1);
    for (int p = 0; p <= last && p < row.FieldCount(); ++p)
        values[p] = row.Value(p);
    rows.insert(*key, values);
}

}  // namespace

QHash<qint64, QVector<QVariant>> RowsByKey(Recordset& rs, int keyColumn, int last)
{
    QHash<qint64, QVector<QVariant>> rows;
    if (!rs.IsOpen())
        return rows;
    // Starts at the first row wherever the recordset stood, and leaves it past the last one, so a
    // caller that reads on has to move it first.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        KeepFirstOfKey(rows, rs, keyColumn, last);
    return rows;
}

QHash<qint64, QVector<QVariant>> QueryRowsByKey(const QString& sql, const SqlParams& params, int keyColumn, int last)
{
    // Read row by row as RowsByKey walks a recordset of the query, without holding the rows.
    QHash<qint64, QVector<QVariant>> rows;
    gSql = sql;
    const bool read = gCustomerDb.ReadRows(sql, params, [&rows, keyColumn, last](const QueryRow& row) {
        KeepFirstOfKey(rows, row, keyColumn, last);
    });
    // Rows gathered before a failure are thrown away, so a caller gets the complete result or an
    // empty one. A failed read thus looks the same as a table without matching rows.
    if (!read)
        rows.clear();
    return rows;
}

std::optional<qint64> StoredByte(const QVariant& value)
{
    // A number beyond a byte reads as unset.
    const std::optional<qint64> n = NumberFromValue(value);
    // 255 marks a value that is not set: 0 and 254 come back as they are, while 255, 256 and a
    // value without a number give nothing.
    if (!n || *n == 255 || !kByteColumn.Holds(*n))
        return {};
    return n;
}

QString StoredByteText(const QVariant& value)
{
    const std::optional<qint64> n = StoredByte(value);
    // A stored 0 shows as "0", and an unset value as empty text, so the two stay distinct on
    // paper.
    return n ? QString::number(*n) : QString();
}

QString CellText(const FlexGrid& grid, int row, int col)
{
    // Cells outside the grid read as empty, so savers may ask for a column that a narrow grid
    // lacks.
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return {};
    return TrimBlanks(grid.TextMatrix(row, col));
}

std::optional<int> NumberToStore(FlexGrid& grid, int row, int col, int first, int last)
{
    // Text that does not begin with a number counts as 0, an empty cell included. A saver for
    // which empty means something else has to test for it first, as SaveTimerSheet does to store
    // 1.
    const std::int32_t n = CellWholeNumber(CellText(grid, row, col));
    // Both bounds can be stored. Nothing is returned for a number outside them, on which
    // SaveTimerSheet and SaveCadenceSheet give up before their Write, so one bad cell keeps the
    // whole sheet from being written.
    if (n < first || n > last) {
        ReportUnstorableCell(grid, row, col);
        return {};
    }
    return n;
}

std::optional<QVector<QVariant>> FirstRowValues(const QString& sql, const SqlParams& params, int last)
{
    gSql = sql;
    Recordset rs = gCustomerDb.OpenQuery(sql, params);
    // A failed query and a query without rows both give nothing; the caller cannot tell them
    // apart.
    if (!rs.IsOpen() || rs.IsEmpty())
        return {};
    // Columns the query lacks stay null up to position last, as in KeepFirstOfKey.
    QVector<QVariant> values(last + 1);
    rs.MoveFirst();
    for (int p = 0; p <= last && p < rs.FieldCount(); ++p)
        values[p] = rs.Value(p);
    return values;
}

QVariant ValueAt(const std::optional<QVector<QVariant>>& row, int p)
{
    // Takes the result of FirstRowValues as it is: a missing row and a position outside it both
    // read as a null value.
    return row && p >= 0 && p < row->size() ? row->at(p) : QVariant();
}

bool FindTenantRow(Recordset& rows, int tenantIndex)
{
    if (!rows.IsOpen())
        return false;
    return rows.FindFirst([tenantIndex](const Recordset& r) {
        const std::optional<qint64> tenant = NumberAt(r, 0);
        // The test for a number comes first because a tenant cell without one has nothing to
        // compare; such a row never matches.
        return tenant && *tenant == tenantIndex;
    });
}

void AlignLabelsLeft(FlexGrid& grid)
{
    // Without rows below the fixed ones the selection would end above its start.
    if (grid.Rows() <= grid.FixedRows())
        return;
    const int fillStyle = grid.FillStyle();
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    // Fill style 1 applies a cell setting to the whole selection instead of the current cell
    // alone. The earlier style is put back afterwards so that later cell settings reach as far as
    // before.
    grid.SetFillStyle(1);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    grid.SetFillStyle(fillStyle);
}

QString SpacedTenantTag(int tenantIndex)
{
    // Tenants count from 0 in the tables and from 1 on paper: index 0 is shown as 1.
    return QStringLiteral("( ") + GetLangText(8000) + QString::number(tenantIndex + 1) + QStringLiteral(" ) ");
}

QString CaptionTenantTag(Recordset& captions, int tenantIndex)
{
    // Same numbering as SpacedTenantTag, but without the inner blanks and with the word taken from
    // the captions recordset.
    return QStringLiteral("(") + GetTextById(captions, 300) + QString::number(tenantIndex + 1) + QStringLiteral(")");
}

// ---- The range procedures ---------------------------------------------------------------------

namespace {

// The sheet in front, when it has its grid.
frmChild* SheetInFront()
{
    frmChild* sheet = ActiveSheet();
    // A sheet without a grid counts as no sheet, so the switches below can dereference grdForm.
    // For the callers, null means that a load does nothing and a save fails.
    return sheet && sheet->grdForm ? sheet : nullptr;
}

// The loaders of 500-515 by MMC; 509 keeps its layout.
void LoadSheet(frmChild& sheet, int mmc, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    // Numbers that share a function pass mmc along, since the table and the column layout depend
    // on it: LoadCadenceSheet puts the first time in column 3 for 506 and in column 2 for 510.
    switch (mmc) {
    case 500: LoadTenantRecordSheet(grid, tenantIndex); break;
    case 501: LoadTimerSheet(grid, tenantIndex); break;
    case 502:
    case 503: LoadStationTimerSheet(grid, mmc, tenantIndex); break;
    case 504:
    case 508: LoadTwoValueSheet(grid, mmc, tenantIndex); break;
    case 505: LoadDateTimeSheet(grid); break;
    case 506:
    case 510: LoadCadenceSheet(grid, mmc); break;
    case 507: LoadWeekSheet(grid, tenantIndex); break;
    case 511: LoadSettingRecordSheet(grid); break;
    case 512: LoadHolidaySheet(sheet, tenantIndex); break;
    case 513: LoadTimesOfDaySheet(grid, tenantIndex); break;
    case 514: LoadToneStationSheet(grid, tenantIndex); break;
    case 515: LoadPeriodSheet(grid); break;
    default: break;
    }
}

// The savers of 500-515 by MMC; 509 has nothing to write.
bool SaveSheet(frmChild& sheet, int mmc, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 500: return SaveTenantRecordSheet(grid, tenantIndex);
    case 501: return SaveTimerSheet(grid, tenantIndex);
    case 502:
    case 503: return SaveStationTimerSheet(grid, mmc, tenantIndex);
    case 504:
    case 508: return SaveTwoValueSheet(grid, mmc, tenantIndex);
    case 505: return SaveDateTimeSheet(grid);
    case 506:
    case 510: return SaveCadenceSheet(grid, mmc);
    case 507: return SaveWeekSheet(grid, tenantIndex);
    case 511: return SaveSettingRecordSheet(grid);
    case 512: return SaveHolidaySheet(sheet, tenantIndex);
    case 513: return SaveTimesOfDaySheet(grid, tenantIndex);
    case 514: return SaveToneStationSheet(grid, tenantIndex);
    case 515: return SavePeriodSheet(grid);
    // A number without a saver has to count as saved, because false means a failed write.
    default: return true;
    }
}

}  // namespace

void LoadSheetMmc500(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    // Takes the numbers below 510 and ignores the others, which belong to LoadSheetMmc510.
    if (frmChild* sheet = SheetInFront(); sheet && mmc < 510)
        LoadSheet(*sheet, mmc, tenantIndex);
}

void LoadSheetMmc510(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    if (frmChild* sheet = SheetInFront(); sheet && mmc >= 510)
        LoadSheet(*sheet, mmc, tenantIndex);
}

bool SaveSheetMmc500(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = SheetInFront();
    // Without a sheet this fails. A number of the other half succeeds unwritten: 512 gives true
    // here and is saved by SaveSheetMmc510, while 505 returns what SaveDateTimeSheet gives.
    return sheet && (mmc >= 510 || SaveSheet(*sheet, mmc, tenantIndex));
}

bool SaveSheetMmc510(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = SheetInFront();
    // The mirror of SaveSheetMmc500: 505 gives true here without a write, and 512 returns the
    // result of SaveHolidaySheet.
    return sheet && (mmc < 510 || SaveSheet(*sheet, mmc, tenantIndex));
}

void PrintFileMmc500(Recordset& rows, std::int16_t& mmc)
{
    const int m = mmc;
    // The section supplies the texts and the plan, and the writers take what they need: 501 just
    // the rows, 512 just the texts, while 502 and 503 are the ones that also use the plan.
    RunPrintSection(rows, m, [&rows, m](PrintTexts& texts, Recordset& plan) {
        switch (m) {
        case 500: PrintTenantRecord(texts, rows); break;
        case 501: PrintTimers(rows); break;
        case 502:
        case 503: PrintStationTimers(texts, plan, rows, m); break;
        case 504:
        case 508: PrintTwoValues(texts, rows, m); break;
        case 505: PrintDateTime(texts, rows); break;
        case 506:
        case 510: PrintCadences(texts, rows, m); break;
        case 507: PrintWeeks(texts, rows); break;
        case 511: PrintSettingRecord(texts, rows); break;
        case 512: PrintHolidays(texts); break;
        case 513: PrintTimesOfDay(texts, rows); break;
        case 514: PrintToneStations(texts, rows); break;
        case 515: PrintPeriods(texts, rows); break;
        default:
            // 509 and 516-599: nothing is written.
            break;
        }
    });
}

void PrintDataOfMmc_500(PrintPreview& form, std::int16_t& mmc)
{
    // One page serves the whole call. The timer and cadence formatters take their text from its
    // cells and skip rows that are not shown, whereas their print file counterparts read the
    // stored rows.
    PreviewPage p(form);
    switch (mmc) {
    case 500: PreviewTenantRecord(p); break;
    case 501: PreviewTimers(p); break;
    case 502:
    case 503: PreviewStationTimers(p, mmc); break;
    case 504:
    case 508: PreviewTwoValues(p); break;
    case 505: PreviewDateTime(p); break;
    case 506:
    case 510: PreviewCadences(p, mmc); break;
    case 507: PreviewWeeks(p); break;
    case 511: PreviewSettingRecord(p); break;
    case 512: PreviewHolidays(p); break;
    case 513: PreviewTimesOfDay(p); break;
    case 514: PreviewToneStations(p); break;
    case 515: PreviewPeriods(p); break;
    default: break;
    }
}

void RegisterMmc500()
{
    // The split at 510 has to match the comparisons in the four load and save procedures. If one
    // moved without the other, a number in between would be left unloaded, and its save would
    // report success without writing.
    RegisterSheetRange(500, LoadSheetMmc500, SaveSheetMmc500);
    RegisterSheetRange(510, LoadSheetMmc510, SaveSheetMmc510);
    // Printing and previewing are registered once, as their switches cover both halves.
    RegisterPrintFileWriter(500, PrintFileMmc500);
    RegisterPreviewFormatter(500, PrintDataOfMmc_500);
}

}  // namespace tlm
