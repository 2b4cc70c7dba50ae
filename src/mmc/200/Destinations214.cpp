// MMC 214 and 224: one record per tenant, shown in one sheet row.
//
//   214  destinations 1-6 in positions 0-5, the tenant in position 6; on kinds 17 and 18
//        two destinations per key instead (positions 0 and 1, the key ring3 in position
//        2). The sheet shows them in row 2 by their number in the sheet's tenant, the
//        labels in row 1; kinds 17-29 hide header row 0 and label the first two day and
//        night.
//   224  tenant_no, number_index (shown from 1; 255 none), dest_port and dest_port_2
//        (-32768 none, shown as language text 10000; 2000 the special destination, shown
//        as language text 10001), in cells (1, 0), (1, 1) and (1, 2).
// The save edits the tenant's first record (the one shown), or adds one; the print file
// lists both tenants and shows stations by their tenant-1 number.

#include "mmc/200/Sheets210.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kDestinationRow = 2;   // 214
constexpr int kRecordRow = 1;        // 224
constexpr int kSpecialDestination = 2000;
// 224 shows numbers 1-255: number_index holds the number - 1, 255 standing for none.
constexpr int kNumberCount = 255;

struct RecordShape {
    QString key;   // the column that names the tenant (or key)
    int keyColumn;
    int lastDestination;
};

RecordShape ShapeOf214()
{
    if (IsTwoKeyKind(gSystemKind))
        return {QStringLiteral("ring3"), 2, 1};
    return {QStringLiteral("tenant_no"), 6, 5};
}

// The tenant's records of the MMC's table, editable.
Recordset OpenTenantRecords(int mmc, const QString& key, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QString::number(mmc)) + QStringLiteral(" WHERE ")
           + key + QStringLiteral(" = ?");
    return gCustomerDb.OpenQuery(gSql, {tenantIndex});
}


bool LoadDestinationRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    const RecordShape shape = ShapeOf214();
    Recordset rows = OpenTenantRecords(214, shape.key, tenantIndex);
    if (!rows.IsOpen() || grid.Rows() <= kDestinationRow)
        return false;
    grid.Clear(FlexGrid::ClearScrollable);
    const bool found = !rows.IsEmpty();
    if (found)
        rows.MoveFirst();
    for (int c = 0; c <= shape.lastDestination && c < grid.Cols(); ++c)
        grid.SetTextMatrix(kDestinationRow, c, found ? TargetText(rows.Value(c), tenantIndex) : QString());
    if (HasDayNightLabels(gSystemKind)) {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(0, 0);
        if (grid.Cols() > 1) {
            grid.SetTextMatrix(1, 0, GetLangText(9222));
            grid.SetTextMatrix(1, 1, GetLangText(8342));
        }
    }
    return true;
}

bool SaveDestinationRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (!grid.RowEdited(kDestinationRow))
        return true;  // the record, or its lack of one, stays
    const RecordShape shape = ShapeOf214();
    Recordset rows = OpenTenantRecords(214, shape.key, tenantIndex);
    QVector<QVariant> stored;
    bool added = false;
    if (!rows.IsOpen() || rows.FieldCount() <= shape.keyColumn
        || !EditFirstTenantRecord(rows, shape.keyColumn, tenantIndex, stored, added))
        return false;
    // A new record takes every destination as shown (none past the sheet's columns); a
    // record found keeps what was left as loaded.
    bool ok = true;
    for (int c = 0; ok && c <= shape.lastDestination; ++c) {
        if (!added && !grid.CellEdited(kDestinationRow, c))
            continue;
        const QString cell = c < grid.Cols() ? grid.TextMatrix(kDestinationRow, c) : QString();
        ok = rows.SetValue(c, PortToStore(cell, tenantIndex, stored[c]));
    }
    ok = ok && rows.Update();
    if (!ok)
        rows.CancelUpdate();
    return ok;
}

bool LoadNumberRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset rows = OpenTenantRecords(224, QStringLiteral("tenant_no"), tenantIndex);
    if (!rows.IsOpen() || grid.Rows() <= kRecordRow || grid.Cols() < 3 || rows.FieldCount() < 4)
        return false;
    if (rows.IsEmpty()) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(kRecordRow, c, QString());
        return true;
    }
    rows.MoveFirst();
    const QVariant number = rows.Value(1);
    grid.SetTextMatrix(kRecordRow, 0, ByteNumberText(number, QString(), 1));
    grid.SetTextMatrix(kRecordRow, 1, TargetText(rows.Value(2), tenantIndex));
    const QVariant second = rows.Value(3);
    QString text;
    if (IsUnsetPort(second))
        text = GetLangText(10000);
    else if (*NumberFromValue(second) == kSpecialDestination)
        text = GetLangText(10001);
    else
        text = TargetText(second, tenantIndex);
    grid.SetTextMatrix(kRecordRow, 2, text);
    return true;
}

// number_index of a number cell: 255 for a blank cell; a number outside 1-255 or a text
// that is no whole number keeps the stored value.
QVariant NumberIndexToStore(const QString& cell, const QVariant& stored)
{
    const QString text = TrimBlanks(cell);
    if (text.isEmpty())
        return 255;
    bool whole = false;
    const int number = text.toInt(&whole);
    if (whole && number >= 1 && number <= kNumberCount)
        return number - 1;
    return IsUnsetCode(stored) ? QVariant(255) : QVariant(*NumberFromValue(stored));
}

// dest_port_2 of its cell: none for language text 10000 or a blank cell, 2000 for
// language text 10001, else the port of the number in the sheet's tenant. A blank cell
// whose stored port the sheet could not show keeps it.
QVariant SecondDestinationToStore(const QString& cell, std::int16_t tenantIndex, const QVariant& stored)
{
    const QString text = TrimBlanks(cell);
    if (text == GetLangText(10000))
        return -32768;
    if (text == GetLangText(10001))
        return kSpecialDestination;
    const bool special = !IsUnsetPort(stored) && *NumberFromValue(stored) == kSpecialDestination;
    if (text.isEmpty() && special)
        return -32768;
    return PortToStore(text, tenantIndex, stored);
}

bool SaveNumberRecord(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (!grid.RowEdited(kRecordRow))
        return true;  // the record, or its lack of one, stays
    Recordset rows = OpenTenantRecords(224, QStringLiteral("tenant_no"), tenantIndex);
    QVector<QVariant> stored;
    bool added = false;
    if (!rows.IsOpen() || rows.FieldCount() < 4 || !EditFirstTenantRecord(rows, 0, tenantIndex, stored, added))
        return false;
    const auto cell = [&grid](int c) {
        return c < grid.Cols() && kRecordRow < grid.Rows() ? grid.TextMatrix(kRecordRow, c) : QString();
    };
    // A new record takes every cell as shown; a record found keeps what was left as loaded.
    const auto write = [&](int c) { return added || grid.CellEdited(kRecordRow, c); };
    const bool ok = (!write(0) || rows.SetValue(1, NumberIndexToStore(cell(0), stored[1])))
                    && (!write(1) || rows.SetValue(2, PortToStore(cell(1), tenantIndex, stored[2])))
                    && (!write(2) || rows.SetValue(3, SecondDestinationToStore(cell(2), tenantIndex, stored[3])))
                    && rows.Update();
    if (!ok)
        rows.CancelUpdate();
    return ok;
}

// The text the print file shows for a stored destination: language text 10000 for none,
// else the tenant-1 number ("" when the port has none).
QString PrintedDestination(Recordset& plan, const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return GetLangText(10000);
    return TenantOneNumber(plan, *NumberFromValue(stored));
}

// 214: per tenant (or key) one line of its destinations, language text 10000 for a
// destination without a number.
void PrintDestinationRecords(Recordset& plan, Recordset& rows)
{
    const RecordShape shape = ShapeOf214();
    const bool twoKeys = IsTwoKeyKind(gSystemKind);
    const QString none = GetLangText(10000);
    for (int i = 0; i <= 1; ++i) {
        QString line = TenantTag(i);
        if (!FindKeyedRow(rows, shape.key, i)) {
            if (twoKeys) {
                line += QStringLiteral("(") + GetLangText(9222) + QStringLiteral(") ") + none + QStringLiteral("   ")
                        + QStringLiteral("(") + GetLangText(8342) + QStringLiteral(") ") + none;
            } else {
                for (int l = 1; l <= 6; ++l)
                    line += QStringLiteral("(%1) ").arg(l) + none + QStringLiteral("   ");
            }
            PrintLine(line);
            continue;
        }
        for (int l = 0; l <= shape.lastDestination; ++l) {
            if (twoKeys)
                line += QStringLiteral("(") + GetLangText(l == 0 ? 9222 : 8342) + QStringLiteral(")");
            else
                line += QStringLiteral("(%1) ").arg(l + 1);
            const QVariant stored = rows.Value(l);
            const QString number = IsUnsetPort(stored) ? QString() : TenantOneNumber(plan, *NumberFromValue(stored));
            line += (number.isEmpty() ? none : AlignRight(number, 4)) + QStringLiteral("   ");
        }
        PrintLine(line);
    }
}

// 224: per tenant "label : value" for the number and the two destinations.
void PrintNumberRecords(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        QString line = TenantTag(t);
        if (!FindKeyedRow(rows, QStringLiteral("tenant_no"), t)) {
            PrintLine(line + GetLangText(2247));
            continue;
        }
        const QVariant number = rows.Value(1);
        const QString numberText =
            ByteNumberText(number, GetLangText(10000), 1);
        const QVariant second = rows.Value(3);
        const bool special = !IsUnsetPort(second) && *NumberFromValue(second) == kSpecialDestination;
        line += GetTextById(texts.captions, 0) + QStringLiteral(" : ") + FillTo(numberText, 15);
        line += GetTextById(texts.captions, 1) + QStringLiteral(" : ") + FillTo(PrintedDestination(plan, rows.Value(2)), 20);
        line += GetTextById(texts.captions, 2) + QStringLiteral(" : ")
                + (special ? GetLangText(10001) : PrintedDestination(plan, second));
        PrintLine(line);
    }
}

}  // namespace

bool EditFirstTenantRecord(Recordset& rows, int keyColumn, int tenantIndex, QVector<QVariant>& stored, bool& added)
{
    stored = QVector<QVariant>(rows.FieldCount());
    added = rows.IsEmpty();
    if (added) {
        if (rows.AddNew() && rows.SetValue(keyColumn, tenantIndex))
            return true;
        rows.CancelUpdate();
        return false;
    }
    rows.MoveFirst();
    for (int i = 0; i < stored.size(); ++i)
        stored[i] = rows.Value(i);
    return rows.Edit();
}

bool LoadTenantDestinations(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    return mmc == 214 ? LoadDestinationRecord(grid, tenantIndex) : LoadNumberRecord(grid, tenantIndex);
}

bool SaveTenantDestinations(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    return mmc == 214 ? SaveDestinationRecord(grid, tenantIndex) : SaveNumberRecord(grid, tenantIndex);
}

void PrintTenantDestinations(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    if (mmc == 214)
        PrintDestinationRecords(plan, rows);
    else
        PrintNumberRecords(texts, plan, rows);
}

// One line: "label: value" per column; 214 leaves out hidden columns and reads its
// labels from row 1, 224 its headings from row 0.
void PreviewTenantDestinations(PreviewPage& p, int mmc)
{
    const FlexGrid& g = p.grid;
    QString line;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        if (mmc == 214) {
            if (g.ColWidth(c) != 0)
                line += g.TextMatrix(1, c) + QStringLiteral(": ") + FillTo(p.Cell(kDestinationRow, c), 8);
        } else {
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(kRecordRow, c), 10);
        }
    }
    p.Out(line);
}

}  // namespace tlm
