// MMC 201, 202, 2021, 203 and 206: one record a tenant (tenant_no 0 for tenant 1, 1 for
// tenant 2; in table 203 the tenant is column 1), shown in one cell or in one column.
//
//   201   the tenant's passcode, never shown: "****" for a tenant with a record
//   202   values 1-7 in rows 1-7, column 1; 2021 the same layout
//   203   the tenant's station (a port), shown by its number in the tenant
//   206   the tenant's option, an item text

#include "mmc/200/Tenant201.h"

#include "core/PlanRows.h"
#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

const QString kPasscodeMask = QStringLiteral("****");
constexpr int kPasscodeBytes = 4;
constexpr int kValueBytes = 8;
constexpr int kValueRows = 7;

// The tenant's record of the MMC's table (tenant column `tenantColumn`), opened for
// editing: found (Edit) or added with its tenant index (AddNew). stored: the record's
// values as they were (Null for a new record); added: whether the record is new.
bool EditTenantRecord(Recordset& table, int mmc, int tenantIndex, int tenantColumn, QVector<QVariant>& stored,
                      bool* added = nullptr)
{
    table = gCustomerDb.OpenTable(QString::number(mmc), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!table.IsOpen())
        return false;
    stored = QVector<QVariant>(table.FieldCount());
    if (added)
        *added = table.Eof();
    if (!table.Eof()) {
        for (int p = 0; p < table.FieldCount(); ++p)
            stored[p] = table.Value(p);
        return table.Edit();
    }
    return table.AddNew() && table.SetValue(tenantColumn, tenantIndex);
}

bool UpdateRecord(Recordset& table)
{
    if (table.Update())
        return true;
    table.CancelUpdate();
    return false;
}

Recordset OpenTenantRecord(int mmc, int tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QString::number(mmc))
           + QStringLiteral(" WHERE tenant_no = ?");
    return gCustomerDb.OpenQuery(gSql, {tenantIndex});
}

void HideRow(FlexGrid& grid, int row)
{
    grid.SetRowHeightMin(0);
    if (row < grid.Rows())
        grid.SetRowHeight(row, 0);
}

}  // namespace

QString StationNumberAsStored(const QVariant& port, int tenantIndex)
{
    if (IsUnsetPort(port))
        return {};
    return StationNumberAsStored(port, StoredStationNumbers(tenantIndex));
}

QHash<qint64, QString> StoredStationNumbers(int tenantIndex)
{
    // From the copy of 724 kept in memory (its rows in table order, as a read of the table
    // gives them): tenant 1's numbers for index 0, tenant 2's for any other.
    const QVector<PlanRow>& plan = StationPlanRows();
    const int tenant = tenantIndex == 0 ? 0 : 1;
    QHash<qint64, QString> numbers;
    numbers.reserve(plan.size());
    for (const PlanRow& row : plan) {
        const std::optional<qint64> port = SqlWholeNumber(row.port);
        if (port && !numbers.contains(*port))
            numbers.insert(*port, StoredText(row.numbers[tenant]));
    }
    return numbers;
}

QString StationNumberAsStored(const QVariant& port, const QHash<qint64, QString>& numbers)
{
    if (IsUnsetPort(port))
        return {};
    return numbers.value(*NumberFromValue(port));
}

// ---- 201 ----------------------------------------------------------------------------------

QString DefaultTenantPasscode()
{
    const QString stored = TrimBlanks(GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption),
                                                   kTenantPasscodeValue));
    return stored.isEmpty() ? kDefaultTenantPasscode : CutToByteLength(stored, kPasscodeBytes);
}

void LoadTenantPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset record = OpenTenantRecord(201, tenantIndex);
    if (grid.Rows() > 1 && grid.Cols() > 0)
        grid.SetTextMatrix(1, 0, record.IsOpen() && !record.Eof() ? kPasscodeMask : QString());
    grid.SetMaskedEditing(true);
}

bool SaveTenantPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 1)
        return true;
    const QString cell = TrimBlanks(grid.TextMatrix(1, 0));
    Recordset table;
    QVector<QVariant> stored;
    if (cell == kPasscodeMask || !grid.CellEdited(1, 0)) {
        // The mask stands for the stored passcode, and a cell left as loaded for what is
        // stored: nothing to write, and no record made for a tenant that has none.
        return true;
    }
    if (!EditTenantRecord(table, 201, tenantIndex, 0, stored))
        return false;
    const QString passcode = cell.isEmpty() ? DefaultTenantPasscode() : CutToByteLength(cell, kPasscodeBytes);
    if (!table.SetValue(1, passcode)) {
        table.CancelUpdate();
        return false;
    }
    return UpdateRecord(table);
}

// ---- 202, 2021 ------------------------------------------------------------------------------

void LoadTenantValuesSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    Recordset record = OpenTenantRecord(mmc, tenantIndex);
    const StoredColumns columns(QString::number(mmc));
    grid.Clear(FlexGrid::ClearScrollable);
    if (grid.Rows() > 1) {
        grid.Select(1, 0, grid.Rows() - 1, 0);
        grid.SetFillStyle(1);
        grid.SetCellAlignment(1);
    }
    const bool found = record.IsOpen() && !record.Eof();
    const int last = mmc == 2021 ? std::min(kValueRows, grid.Rows() - 1) : grid.Rows() - 1;
    for (int r = 1; r <= last && grid.Cols() > 1; ++r) {
        if (!found)
            grid.SetTextMatrix(r, 1, GetDefaultText(gLoadDefaultRs, r, 1, 1, false));
        else
            grid.SetTextMatrix(r, 1, r < record.FieldCount() ? StoredText(record.Value(r), columns.Width(r)) : QString());
    }
    record.Close();

    const bool countryHidesRow5 = gCountryId == 0 || gCountryId == 1;
    if (mmc == 2021) {
        grid.SetRowHeightMin(0);
        if (!gOption5) {
            HideRow(grid, 3);
            HideRow(grid, 6);
        }
        if (countryHidesRow5)
            HideRow(grid, 5);
        if (!gOption33)
            HideRow(grid, 7);
        return;
    }
    if (countryHidesRow5)
        HideRow(grid, 5);
    if (!gOption5)
        HideRow(grid, 6);
    if (gSystemKind >= 17 && gSystemKind <= 29) {
        if (grid.Rows() > 1)
            grid.SetTextMatrix(1, 0, GetLangText(8169));
        HideRow(grid, 3);
    }
}

bool SaveTenantValuesSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (!grid.AnyEdited())
        return true;  // the record, or its lack of one, stays
    Recordset table;
    QVector<QVariant> stored;
    bool added = false;
    if (!EditTenantRecord(table, mmc, tenantIndex, 0, stored, &added))
        return false;
    // A new record takes every value as shown; a record found keeps the values left as
    // loaded (hidden rows among them).
    for (int r = 1; r < grid.Rows() && r < table.FieldCount() && grid.Cols() > 1; ++r) {
        if (!added && !grid.CellEdited(r, 1))
            continue;
        const QString cell = TrimBlanks(grid.TextMatrix(r, 1));
        const QVariant value = cell.isEmpty() ? QVariant() : QVariant(CutToByteLength(cell, kValueBytes));
        if (!table.SetValue(r, value)) {
            table.CancelUpdate();
            return false;
        }
    }
    return UpdateRecord(table);
}

// ---- 203 ------------------------------------------------------------------------------------

void LoadTenantStationSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset record = OpenTenantRecord(203, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    const QVariant port = record.IsOpen() && !record.Eof() ? record.Value(0) : QVariant();
    if (grid.Rows() > 1 && grid.Cols() > 0)
        grid.SetTextMatrix(1, 0, StationNumberAsStored(port, tenantIndex));
}

bool SaveTenantStationSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 1 || !grid.CellEdited(1, 0))
        return true;
    Recordset table;
    QVector<QVariant> stored;
    if (!EditTenantRecord(table, 203, tenantIndex, 1, stored))
        return false;
    if (!table.SetValue(0, StationPortToStore(grid.TextMatrix(1, 0), tenantIndex, stored.value(0)))) {
        table.CancelUpdate();
        return false;
    }
    return UpdateRecord(table);
}

// ---- 206 ------------------------------------------------------------------------------------

void LoadTenantOptionCell(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset record = OpenTenantRecord(206, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    const QVariant code = record.IsOpen() && !record.Eof() ? record.Value(1) : QVariant();
    if (grid.Rows() > 1 && grid.Cols() > 0)
        grid.SetTextMatrix(1, 0, CodeText(gLoadItemRs, code, 0));
}

bool SaveTenantOptionCell(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 1 || !grid.CellEdited(1, 0))
        return true;
    Recordset table;
    QVector<QVariant> stored;
    if (!EditTenantRecord(table, 206, tenantIndex, 0, stored))
        return false;
    const std::optional<QVariant> code = CodeToStore(grid, 1, 0, 0, 0, stored.value(1));
    if (!code || !table.SetValue(1, *code)) {
        table.CancelUpdate();
        return false;
    }
    return UpdateRecord(table);
}

}  // namespace tlm
