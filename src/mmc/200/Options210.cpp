// MMC 210 and 2101, the tenant options, and the entries of the family.
//
//   210   one table row per tenant and item (tenant_no, item_no, item_code, option_3); the
//         sheet lists the items that apply to the open data (item_info rows of MMC 210,
//         laid out by the sheet frame: id in column 0, name in column 1) and shows an unset
//         code as the item's country default. The save writes the codes of the items the
//         user changed only and leaves option_3 and the rows of other items as they were.
//   2101  one record per tenant, column r holding the code of sheet row r; unset codes
//         show code 1 in rows 1, 5 and 14 and code 0 elsewhere.

#include "mmc/200/Options210.h"
#include "mmc/200/Sheets210.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/DigitsNumber.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

constexpr int kItemRowHeight = 350;
// Table 210: the code of an item; option_3 after it is never written here.
constexpr int kItemCodeColumn = 2;
constexpr int kOption3Column = 3;
// Rows of 2101 whose unset code shows code 1, and rows the sheet always hides.
constexpr int kCodeOneRows[] = {1, 5, 14};
constexpr int kHiddenRows2101[] = {3, 4, 9, 10, 11, 12, 15, 16, 18, 19, 20};
// The columns of 2101 the print file lists (the rows the sheet shows).
constexpr int kPrintedColumns2101[] = {1, 2, 5, 6, 7, 8, 13, 14, 17};

QString CustomerTable(int mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

// The item of a row of item_info or of table 210: the key of their keyed finds.
std::optional<qint64> ItemOfRow(const Recordset& rs)
{
    return NumberAt(rs, 1);
}

// The default code of each item: the digit at the country's position of the item's first
// applicable item_info row of MMC 210 (0 when the character there is no digit; an item
// without such a row is left out and has code 0 too). Worked out once while the reference
// rows and the country, system kind and version stay as they were; null when item_info
// cannot be read.
const QHash<qint64, int>* ItemDefaultCodes()
{
    static ReferenceStamp stamp;
    static std::optional<QHash<qint64, int>> known;
    if (!stamp.Holds())
        known.reset();
    if (known)
        return &*known;
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ?");
    Recordset itemInfo = gSheetInfoDb.OpenQuery(gSql, {210});
    if (!itemInfo.IsOpen())
        return nullptr;
    QHash<qint64, int> codes;
    for (; !itemInfo.Eof(); itemInfo.MoveNext()) {
        const std::optional<qint64> id = ItemOfRow(itemInfo);
        if (!id || codes.contains(*id) || !CurrentRowApplies(itemInfo))
            continue;
        const QString defaults = itemInfo.IsNull(5) ? QString() : itemInfo.Text(5);
        const QChar digit = gCountryId < defaults.size() ? defaults.at(gCountryId) : QChar();
        codes.insert(*id, digit.isDigit() ? digit.digitValue() : 0);
    }
    known = std::move(codes);
    return &*known;
}

// The item a grid row lists in column 0: a text of plain digits (what the sheet frame writes
// there) read at once, any other text as NumberFromValue reads it.
std::optional<qint64> ItemOfGridRow(const FlexGrid& grid, int r)
{
    const QString text = grid.TextMatrix(r, 0);
    if (const std::optional<int> item = DigitsNumber(text))
        return *item;
    return NumberFromValue(text);
}

// The stored code of each item among the tenant's rows of table 210, the first row of an item
// in table order winning; nothing when the table can't be read.
std::optional<QHash<qint64, QVariant>> StoredItemCodes(std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM ") + CustomerTable(210) + QStringLiteral(" WHERE tenant_no = ? ORDER BY rowid");
    QHash<qint64, QVariant> codes;
    const bool read = gCustomerDb.ReadRows(gSql, {tenantIndex}, [&codes](const QueryRow& row) {
        const std::optional<qint64> item = NumberFromValue(row.Value(1));
        if (item && !codes.contains(*item))
            codes.insert(*item, row.Value(kItemCodeColumn));
    });
    if (!read)
        return std::nullopt;
    return codes;
}

bool LoadItemOptions(FlexGrid& grid, std::int16_t tenantIndex)
{
    const QHash<qint64, int>* defaults = ItemDefaultCodes();
    const std::optional<QHash<qint64, QVariant>> codes = StoredItemCodes(tenantIndex);
    if (!defaults || !codes || grid.Cols() <= kItemCodeColumn)
        return false;
    TextsById codeTexts(gLoadItemRs);
    for (int r = 1; r < grid.Rows(); ++r) {
        const std::optional<qint64> item = ItemOfGridRow(grid, r);
        if (!item)
            continue;
        const QVariant stored = codes->value(*item);  // Null when the item has no row
        const int code = StoredByteNumber(stored).value_or(defaults->value(*item, 0));
        grid.SetTextMatrix(r, kItemCodeColumn, codeTexts.Of(code));
        grid.SetRowHeight(r, kItemRowHeight);
    }
    return true;
}

bool SaveItemOptions(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset rows = gCustomerDb.OpenTable(QString::number(210), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!rows.IsOpen())
        return false;
    for (int r = 1; r < grid.Rows(); ++r) {
        const std::optional<qint64> item = NumberFromValue(grid.TextMatrix(r, 0));
        // An item left as loaded keeps its row, or its lack of one.
        if (!item || !grid.CellEdited(r, kItemCodeColumn))
            continue;
        const auto sameItem = [item](const Recordset& row) {
            const std::optional<qint64> stored = NumberAt(row, 1);
            return stored && *stored == *item;
        };
        if (rows.FindFirst(sameItem)) {
            const std::optional<QVariant> code = CodeToStore(grid, r, kItemCodeColumn, 0, 0, rows.Value(kItemCodeColumn));
            if (!code)
                return false;
            if (!rows.Edit() || !rows.SetValue(kItemCodeColumn, *code) || !rows.Update()) {
                rows.CancelUpdate();
                return false;
            }
            // One row per item: a second row of the same item goes.
            while (rows.FindNext(sameItem)) {
                if (!rows.Delete())
                    return false;
            }
            continue;
        }
        const std::optional<QVariant> code = CodeToStore(grid, r, kItemCodeColumn, 0, 0, QVariant());
        if (!code)
            return false;
        const bool added = rows.AddNew() && rows.SetValue(0, tenantIndex) && rows.SetValue(1, *item)
                           && rows.SetValue(kItemCodeColumn, *code)
                           && (rows.FieldCount() <= kOption3Column || rows.SetValue(kOption3Column, 255))
                           && rows.Update();
        if (!added) {
            rows.CancelUpdate();
            return false;
        }
    }
    return true;
}

int RecordDefaultCode(int row)
{
    return std::find(std::begin(kCodeOneRows), std::end(kCodeOneRows), row) != std::end(kCodeOneRows) ? 1 : 0;
}

bool LoadOptionRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM ") + CustomerTable(2101) + QStringLiteral(" WHERE tenant_no = ?");
    Recordset rows = gCustomerDb.OpenQuery(gSql, {tenantIndex});
    if (!rows.IsOpen() || grid.Cols() < 2)
        return false;
    if (grid.Rows() > grid.FixedRows()) {
        grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    }
    const bool found = !rows.IsEmpty();
    if (found)
        rows.MoveFirst();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant stored = found && r < rows.FieldCount() ? rows.Value(r) : QVariant();
        const int code = StoredByteNumber(stored).value_or(RecordDefaultCode(r));
        grid.SetTextMatrix(r, 1, GetTextById(gLoadItemRs, code));
    }
    grid.SetRowHeightMin(0);
    for (int r : kHiddenRows2101) {
        if (r < grid.Rows())
            grid.SetRowHeight(r, 0);
    }
    return true;
}

// The tenant's first record takes the codes of the rows the user changed (a new record is
// added when the tenant has none); columns the sheet has no row for, and rows left as
// loaded, keep what the record held.
bool SaveOptionRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Cols() < 2 || !grid.AnyEdited())
        return true;
    Recordset rows = gCustomerDb.OpenTable(QString::number(2101), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!rows.IsOpen())
        return false;
    QVector<QVariant> stored;
    bool added = false;
    if (!EditFirstTenantRecord(rows, 0, tenantIndex, stored, added))
        return false;
    for (int c = std::max(1, grid.FixedRows()); c < stored.size() && c < grid.Rows(); ++c) {
        const std::optional<QVariant> value = CodeToStore(grid, c, 1, 0, 0, stored[c]);
        if (!value || !rows.SetValue(c, *value)) {
            rows.CancelUpdate();
            return false;
        }
    }
    if (!rows.Update()) {
        rows.CancelUpdate();
        return false;
    }
    return true;
}

// ---- Print file ----------------------------------------------------------------------------

// Items of the reference list for the country and system kind (the version is not asked):
// "id: name", then Enable or Disable for each tenant.
void PrintItemOptions(Recordset& rows)
{
    Recordset itemInfo = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ?"), {210});
    const int countryColumn = itemInfo.FieldIndex(QStringLiteral("country"));
    const int systemColumn = itemInfo.FieldIndex(QStringLiteral("System"));
    for (itemInfo.MoveFirst(); !itemInfo.Eof(); itemInfo.MoveNext()) {
        const QString country = itemInfo.Text(countryColumn);
        const QString system = itemInfo.Text(systemColumn);
        const bool applies = gCountryId < country.size() && country.at(gCountryId) == QLatin1Char('1')
                             && gSystemKind >= 1 && gSystemKind <= system.size()
                             && system.at(gSystemKind - 1) == QLatin1Char('1');
        if (!applies)
            continue;
        const std::optional<qint64> id = NumberAt(itemInfo, 1);
        QString line = AlignRight(TrimBlanks(itemInfo.Text(1)), 2) + QStringLiteral(": ")
                       + FillTo(TrimBlanks(itemInfo.Text(2)), 24);
        for (int m = 1; m <= 2; ++m) {
            line += TenantTag(m - 1);
            const bool found = id && rows.FindFirst([m, &id](const Recordset& r) {
                const std::optional<qint64> tenant = NumberAt(r, 0);
                const std::optional<qint64> item = NumberAt(r, 1);
                return tenant && *tenant == m - 1 && item && *item == *id;
            });
            const QVariant code = found ? rows.Value(kItemCodeColumn) : QVariant();
            const bool enabled = !IsUnsetCode(code) && *NumberFromValue(code) != 0;
            line = FillTo(line + GetLangText(enabled ? 294 : 295), 32 + 13 * m);
        }
        PrintLine(line);
    }
}

// Per tenant its heading, then two "label: item" entries a line.
void PrintOptionRecords(PrintTexts& texts, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        if (!FindKeyedRow(rows, QStringLiteral("tenant_no"), t)) {
            PrintLine(heading + GetLangText(2247));
            continue;
        }
        PrintLine(heading);
        QString line;
        int entries = 0;
        for (int column : kPrintedColumns2101) {
            if (column >= rows.FieldCount())
                break;
            line += FillTo(GetTextById(texts.captions, column + 1), 16) + QStringLiteral(": ")
                    + FillTo(CodeText(texts.items, rows.Value(column), 0), 10);
            if (++entries % 2 == 0) {
                PrintLine(line);
                line.clear();
            }
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

// ---- Preview -------------------------------------------------------------------------------

// "name : option", the names filled to the longest one shown.
void PreviewItemOptions(PreviewPage& p)
{
    qsizetype width = 0;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            width = std::max(width, p.Cell(r, 1).size());
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 1), int(width)) + QStringLiteral(" : ") + p.Cell(r, 2));
    }
}

}  // namespace

// ---- Shared by the family ----------------------------------------------------------------

bool IsTwoKeyKind(int systemKind)
{
    return systemKind == 17 || systemKind == 18;
}

bool HasDayNightLabels(int systemKind)
{
    return systemKind >= 17 && systemKind <= 29;
}


bool FindKeyedRow(Recordset& rows, const QString& column, qint64 value)
{
    const int index = rows.FieldIndex(column);
    if (!rows.IsOpen() || index < 0)
        return false;
    return rows.FindFirst([index, value](const Recordset& r) {
        const std::optional<qint64> stored = NumberAt(r, index);
        return stored && *stored == value;
    });
}

// ---- Entries -------------------------------------------------------------------------------

void LoadTenantOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t)
{
    FlexGrid& grid = *sheet.grdForm;
    bool loaded = true;
    switch (mmc) {
    case 210:
        loaded = LoadItemOptions(grid, tenantIndex);
        break;
    case 2101:
        loaded = LoadOptionRecord(grid, tenantIndex);
        break;
    case 211:
    case 212:
        loaded = LoadDestinationRows(grid, mmc, tenantIndex);
        break;
    case 214:
    case 224:
        loaded = LoadTenantDestinations(grid, mmc, tenantIndex);
        break;
    case 217:
        loaded = LoadPairRows(grid, tenantIndex);
        break;
    default:
        break;
    }
    // A sheet that could not be read whole has no rows: the frame then says there is no
    // data and leaves Save and Print off, so nothing half-read is written back.
    if (!loaded)
        grid.SetRows(grid.FixedRows());
}

bool SaveTenantOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t)
{
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 210:
        return SaveItemOptions(grid, tenantIndex);
    case 2101:
        return SaveOptionRecord(grid, tenantIndex);
    case 211:
    case 212:
        return SaveDestinationRows(grid, mmc, tenantIndex);
    case 214:
    case 224:
        return SaveTenantDestinations(grid, mmc, tenantIndex);
    case 217:
        return SavePairRows(grid, tenantIndex);
    default:
        return true;
    }
}

void PrintTenantOptionSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    switch (mmc) {
    case 210:
        PrintItemOptions(rows);
        break;
    case 2101:
        PrintOptionRecords(texts, rows);
        break;
    case 211:
    case 212:
        PrintDestinationRows(texts, plan, rows, mmc);
        break;
    case 214:
    case 224:
        PrintTenantDestinations(texts, plan, rows, mmc);
        break;
    case 217:
        PrintPairRows(plan, rows);
        break;
    default:
        break;
    }
}

void PreviewTenantOptionSheet(PreviewPage& page, std::int16_t mmc)
{
    switch (mmc) {
    case 210:
        PreviewItemOptions(page);
        break;
    case 211:
    case 212:
        PreviewDestinationRows(page, mmc);
        break;
    case 214:
    case 224:
        PreviewTenantDestinations(page, mmc);
        break;
    default:
        break;
    }
}

}  // namespace tlm
