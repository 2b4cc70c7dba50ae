// Base-station parameters (8455): records keyed by item_no and wbs_no, every column a byte,
// values in column 2 of the sheet; each record owns a band of 40 rows. The group index picks
// the page:
//   0   WLAN: records (0, 0) from rows 1-30 and (0, 1) from rows 41-52, with the WBS type
//       (option_56, row 29) and the common setting of the base stations (option_57, row 30),
//       which goes into option_41 of every base station of the type when it changed
//   1   SIP: record (0, 2) from rows 81-89
//   2+  the base station group - 2 of the type (item_no 1 for type 1, else 2), rows 121-127
// gWbsType and gResetRequired change once the save has committed.

#include "mmc/840/Mmc840.h"
#include "mmc/840/Save840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

#include <QMessageBox>

namespace tlm {

namespace {

constexpr int kCol = 2;
constexpr int kColumns = 66;
constexpr int kUnsetByte = 255;
constexpr int kFillByte = 32;
constexpr int kTextNone = 10000;
constexpr int kTextTypeQuestion = 28450;
constexpr int kLastCommonSetting = 5;

std::optional<qint64> ParamKey(const Recordset& rs)
{
    const std::optional<qint64> item = NumberAt(rs, 0);
    const std::optional<qint64> wbs = NumberAt(rs, 1);
    if (!item || !wbs)
        return std::nullopt;
    return *item * 1000 + *wbs;
}

// The record in edit was found: a row the user left as loaded keeps its columns in it, and
// the columns no row shows keep what they hold. A record that is added takes every row.
bool gRecordFound = false;

const FlexGrid* gSavedGrid = nullptr;

bool Keeps(int row) { return gRecordFound && gSavedGrid && !gSavedGrid->CellEdited(row, kCol); }

// True when the user changed any row first..last of the sheet.
bool AnyRowEdited(const FlexGrid& grid, int first, int last)
{
    for (int r = first; r <= last && r < grid.Rows(); ++r) {
        if (grid.CellEdited(r, kCol))
            return true;
    }
    return false;
}

// The record (item, wbs) in edit: found, or added with its key and the creation values.
bool EditParams(Recordset& table, int item, int wbs, const QVector<std::pair<int, int>>& created = {})
{
    table.FindFirstKey(ParamKey, qint64(item) * 1000 + wbs);
    gRecordFound = !table.NoMatch();
    if (gRecordFound)
        return table.Edit();
    if (!table.AddNew() || !table.SetValue(0, item) || !table.SetValue(1, wbs))
        return false;
    for (const auto& [p, value] : created) {
        if (!SetField840(table, p, value))
            return false;
    }
    return true;
}

QVector<std::pair<int, int>> Filled(int first, int last, int value)
{
    QVector<std::pair<int, int>> values;
    for (int p = first; p <= last; ++p)
        values.append({p, value});
    return values;
}

bool SetUnused(Recordset& table, int first)
{
    if (gRecordFound)
        return true;  // a stored record keeps what its unused columns hold
    for (int p = first; p < kColumns; ++p) {
        if (!SetField840(table, p, kUnsetByte))
            return false;
    }
    return true;
}

bool SetRun(Recordset& table, FlexGrid& grid, int row, int first, int count)
{
    if (Keeps(row))
        return true;
    return SetFields840(table, first, ByteRunCell840(grid, row, kCol, count));
}

bool SetAddress(Recordset& table, FlexGrid& grid, int row, int first, const QVariant& blank)
{
    if (Keeps(row))
        return true;
    const std::optional<QVector<QVariant>> octets = AddressCell840(grid, row, kCol, blank);
    return octets && SetFields840(table, first, *octets);
}

// A choice of item ids offset..last; blank gives `blank`.
std::optional<int> Choice(FlexGrid& grid, int row, int offset, int last, int blank)
{
    const std::optional<int> id = CodedCellId(grid, row, kCol, offset, last);
    if (!id)
        return std::nullopt;
    return *id == kBlankCodedCell ? blank : *id - offset;
}

bool SetChoice(Recordset& table, FlexGrid& grid, int row, int p, int offset, int last)
{
    if (Keeps(row))
        return true;
    const std::optional<int> code = Choice(grid, row, offset, last, 0);
    return code && SetField840(table, p, *code);
}

// Rows first.. as words (0-65535) at positions p, p + 1, ...; a blank row its default text.
bool SetWords(Recordset& table, FlexGrid& grid, int firstRow, int lastRow, int p)
{
    for (int r = firstRow; r <= lastRow; ++r, p += 2) {
        if (Keeps(r))
            continue;
        const QVariant blank = qint64(CellWholeNumber(GetDefaultText(gSaveDefaultRs, r, 1, 0, false)));
        const std::optional<QVariant> number = NumberCell840(grid, r, kCol, 0, 65535, blank);
        if (!number)
            return false;
        const auto [high, low] = WordSplit(int(number->toLongLong()));
        if (!SetField840(table, p, high) || !SetField840(table, p + 1, low))
            return false;
    }
    return true;
}

// The flags of rows 9-23 (a number 1-15 each; blank or "0" none) into option_46 (flags 0-7,
// flag n at bit 7 - n) and option_47 (flags 8-15, bit 15 - n). Flag 0, which no row can
// show, keeps its stored bit.
bool SetNumberSet(Recordset& table, FlexGrid& grid, const QVariant& storedHigh)
{
    if (gRecordFound && !AnyRowEdited(grid, 9, 23))
        return true;  // the flags left as loaded keep both stored bytes
    int flags = (NumberFromValue(storedHigh).value_or(0) & 0x80) != 0 ? 0x8000 : 0;
    for (int r = 9; r <= 23 && r < grid.Rows(); ++r) {
        const QString text = Cell840(grid, r, kCol);
        if (text.isEmpty() || text == QLatin1String("0"))
            continue;
        const std::optional<QVariant> n = NumberCell840(grid, r, kCol, 0, 15, 0);
        if (!n)
            return false;
        flags |= 0x8000 >> n->toInt();
    }
    return SetField840(table, 46, flags >> 8) && SetField840(table, 47, flags & 0xFF);
}

struct WlanOutcome {
    int type = 0;
    bool reset = false;
    bool typeRefused = false;  // on-line, No to the reset question: the stored type stays
    int common = 0;
};

bool SaveWlanPage(Recordset& table, FlexGrid& grid, WlanOutcome& outcome)
{
    // What the rows hold is read, and the type asked for, before the first write.
    outcome.type = gWbsType;
    outcome.reset = false;
    table.FindFirstKey(ParamKey, 0);
    const bool stored = !table.NoMatch();
    const QVariant storedFlags = stored ? table.Value(46) : QVariant();
    // The type and the common setting left as loaded are neither read nor written.
    if ((!stored || grid.CellEdited(29, kCol)) && !Cell840(grid, 29, kCol).isEmpty()) {
        const std::optional<int> type = Choice(grid, 29, 50, 51, 0);
        if (!type)
            return false;
        if (*type != gWbsType) {
            const bool yes = !gOnLine
                || ShowMessageBox(QMessageBox::Question, GetLangText(kTextTypeQuestion), QString(),
                                  QMessageBox::Yes | QMessageBox::No)
                       == QMessageBox::Yes;
            if (yes) {
                outcome.type = *type;
                outcome.reset = true;
            } else {
                // The stored type stays as it is; a record made now takes the current one.
                outcome.typeRefused = stored;
            }
        }
    }
    if (!stored || grid.CellEdited(30, kCol)) {
        const std::optional<int> common = Choice(grid, 30, 60, 60 + kLastCommonSetting, 0);
        if (!common)
            return false;
        outcome.common = *common;
    }
    QVector<std::pair<int, int>> created = {{13, 0}};
    created += Filled(14, 29, kFillByte);
    created += Filled(38, 45, kFillByte);
    if (!EditParams(table, 0, 0, created) || !SetRun(table, grid, 1, 2, 6) || !SetRun(table, grid, 2, 8, 5)
        || !SetChoice(table, grid, 3, 13, 0, 1) || !SetRun(table, grid, 4, 14, 16)
        || !SetAddress(table, grid, 5, 30, QVariant()) || !SetAddress(table, grid, 6, 34, QVariant())
        || !SetNumberSet(table, grid, storedFlags))
        return false;
    // Rows 24-27: levels 0-19 (ids 20-39); id 40 (not used) and a blank cell 255.
    for (int r = 24; r <= 27; ++r) {
        if (Keeps(r))
            continue;
        const std::optional<int> level = Choice(grid, r, 20, 40, kUnsetByte);
        if (!level || !SetField840(table, 48 + r - 24, *level == 20 ? kUnsetByte : *level))
            return false;
    }
    if (!SetAddress(table, grid, 28, 52, QVariant()) || (!Keeps(29) && !outcome.typeRefused && !SetField840(table, 56, outcome.type))
        || (!Keeps(30) && !SetField840(table, 57, outcome.common)) || !SetUnused(table, 58) || !table.Update())
        return false;

    QVector<std::pair<int, int>> second = {{34, kUnsetByte}, {35, kUnsetByte}};
    second += Filled(36, 41, kUnsetByte);
    return EditParams(table, 0, 1, second) && SetAddress(table, grid, 41, 2, QVariant())
        && SetRun(table, grid, 42, 6, 12) && SetWords(table, grid, 43, 50, 18) && SetChoice(table, grid, 51, 34, 0, 1)
        && SetChoice(table, grid, 52, 35, 0, 1) && SetUnused(table, 42) && table.Update();
}

// option_41 = the common setting in every base station of the type, created when missing.
bool SpreadCommonSetting(Recordset& table, int type, int common)
{
    const bool combo = type == 1;
    const int item = combo ? 1 : 2;
    const int last = combo ? (gSystemKind >= 30 && gSystemKind <= 33 ? 7 : 23) : 79;
    for (int n = 0; n <= last; ++n) {
        QVector<std::pair<int, int>> created = Filled(2, 9, 0);
        created += Filled(10, 12, kUnsetByte);
        created.append({13, 0});
        if (!EditParams(table, item, n, created) || !SetField840(table, 41, common) || !table.Update())
            return false;
    }
    return true;
}

bool SaveStationParams(Recordset& table, FlexGrid& grid, int wbs)
{
    const QString option = Cell840(grid, 126, kCol);
    table.FindFirstKey(ParamKey, qint64(gWbsType == 1 ? 1 : 2) * 1000 + wbs);
    const bool keepOption = !table.NoMatch() && !grid.CellEdited(126, kCol);
    QVariant value = 0;
    if (!keepOption && !option.isEmpty() && option.compare(GetLangText(kTextNone), Qt::CaseInsensitive) != 0) {
        const std::optional<QVariant> number = NumberCell840(grid, 126, kCol, 0, kUnsetByte - 1, 0);
        if (!number)
            return false;
        value = *number;
    }
    return EditParams(table, gWbsType == 1 ? 1 : 2, wbs) && SetAddress(table, grid, 121, 2, 0)
        && SetAddress(table, grid, 122, 6, 0) && SetAddress(table, grid, 123, 10, 0)
        && (Keeps(124) || SetFields840(table, 14, HexCell840(grid, 124, kCol, 6))) && SetRun(table, grid, 125, 20, 20)
        && (keepOption || SetField840(table, 40, value)) && SetChoice(table, grid, 127, 41, 60, 64) && SetUnused(table, 42)
        && table.Update();
}

}  // namespace

bool SaveSheetMmc8455(std::int16_t& mmc, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    if (mmc != 8455)
        return true;
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return false;
    if (!grid->AnyEdited())
        return true;  // an unchanged page stores nothing
    gSavedGrid = grid;
    gSql = QStringLiteral("SELECT * FROM 8455");
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("8455"));
    if (!table.IsOpen())
        return false;
    bool ok = false;
    if (groupIndex >= 2) {
        ok = SaveStationParams(table, *grid, groupIndex - 2);
    } else if (groupIndex == 1) {
        ok = EditParams(table, 0, 2) && SetWords(table, *grid, 81, 89, 2) && SetUnused(table, 20) && table.Update();
    } else {
        WlanOutcome outcome;
        ok = SaveWlanPage(table, *grid, outcome);
        const int loaded = gWbsRowsType;
        if (ok && grid->CellEdited(30, kCol) && loaded < kLastCommonSetting && loaded != outcome.common)
            ok = SpreadCommonSetting(table, outcome.type, outcome.common);
        if (ok) {
            AfterSaveCommit([outcome] {
                gWbsType = std::uint8_t(outcome.type);
                gResetRequired = outcome.reset;
            });
        }
    }
    if (!ok)
        table.CancelUpdate();
    return ok;
}

}  // namespace tlm
