// The plan tables (733): per tenant twelve plans, one grid row each (two header rows;
// grid row r shows plan r - 2, numbered r - 1). Grid column c holds table position c + 1:
//   1-9, 12, 15, 18, 23, 25  numbers shown one higher (255 = unset);
//   10, 13, 16, 19           the kind of the destination to the right (an item code;
//                            hidden, kept in step with the destination by the cell rules);
//   11, 14, 17, 20           destinations (Sheets730.h, DestinationText);
//   21, 24                   numbers as stored;
//   22                       a choice of item texts 20 and on, stored as the code - 20.
// A plan without a row shows the MMC's default texts. A save writes the plans the user
// changed; the other tenant and plans past the sheet are not touched.

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QMap>

namespace tlm {

namespace {

constexpr int kColumns = 26;
constexpr int kChoiceCol = 22;
constexpr int kChoiceOffset = 20;
constexpr int kLastKindId = kChoiceOffset - 1;
constexpr int kPrintedPlans = 12;

enum class Role { OneHigher, Kind, Destination, AsStored, Choice };

Role RoleOf(int col)
{
    switch (col) {
    case 10: case 13: case 16: case 19: return Role::Kind;
    case 11: case 14: case 17: case 20: return Role::Destination;
    case 21: case 24: return Role::AsStored;
    case kChoiceCol: return Role::Choice;
    default: return Role::OneHigher;
    }
}

// The numbers a cell takes: the plan of column 1, the counts 1-64, the numbers 0-99.
std::pair<int, int> RangeOf(int col)
{
    if (col == 1)
        return {1, 12};
    if (RoleOf(col) == Role::AsStored)
        return {0, 99};
    return {1, 64};
}

bool IsUnsetValue(const QVariant& value)
{
    const std::optional<qint64> v = NumberFromValue(value);
    return !v || *v == 255 || *v == -32768;
}

QHash<qint64, TableRow> TenantPlans(int tenantIndex)
{
    return RecordsByKey(TableRecords(733, tenantIndex), 1);
}

QString CellText(const TableRow& plan, int col, int tenantIndex)
{
    const QVariant value = ValueAt(plan, col + 1);
    switch (RoleOf(col)) {
    case Role::Destination:
        return DestinationText(ValueAt(plan, col), value, tenantIndex, DestinationUse::Sheet733);
    case Role::Kind:
        return IsUnsetValue(value) ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(value)));
    case Role::Choice:
        return IsUnsetValue(value) ? GetDefaultText(gLoadDefaultRs, col, 1, 1, false)
                                   : GetTextById(gLoadItemRs, ItemIdOfCode(value, kChoiceOffset).value_or(-1));
    case Role::AsStored:
    case Role::OneHigher:
        break;
    }
    if (IsUnsetValue(value))
        return {};
    return RoleOf(col) == Role::AsStored ? ByteNumberText(value, QString()) : OneHigherText(value);
}

}  // namespace

void LoadPlanSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> plans = TenantPlans(tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = plans.constFind(r - 2);
        for (int c = 1; c < grid.Cols(); ++c) {
            grid.SetTextMatrix(r, c, found == plans.constEnd() ? GetDefaultText(gLoadDefaultRs, c, 1, 1, false)
                                                                : CellText(*found, c, tenantIndex));
        }
    }
    if (gSystemKind > 16 && gSystemKind < 30 && grid.Cols() > 23 && grid.FixedRows() > 1) {
        grid.SetTextMatrix(0, 2, GetLangText(9227));
        grid.SetTextMatrix(0, 3, GetLangText(9227));
        grid.SetTextMatrix(1, 2, GetLangText(9222));
        grid.SetTextMatrix(1, 3, GetLangText(8342));
        grid.SetTextMatrix(0, 23, GetLangText(9228));
        for (int c = 4; c <= 7; ++c)
            grid.SetColWidth(c, 0);
    }
    for (int c : {10, 13, 16, 19}) {
        if (c < grid.Cols())
            grid.SetColWidth(c, 0);
    }
}

bool SavePlanSheet(FlexGrid& grid, int tenantIndex)
{
    if (grid.Cols() != kColumns)
        return false;
    // Only a plan the user changed is written, in place (a new row for a plan without one,
    // every cell converted); a cell left as loaded keeps its stored value. Every cell is read
    // before the first write, so a refused cell leaves the table whole.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("733"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byPlan = FirstRecordsByKey(records, 1);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, kColumns - 1))
            continue;
        const StoredRecord* record = byPlan.value(r - 2, nullptr);
        const TableRow old = record ? record->values : TableRow();
        TableRow values{tenantIndex, r - 2};
        values.resize(kColumns + 1);
        if (record) {
            for (int p = 0; p < values.size() && p < old.size(); ++p)
                values[p] = old.at(p);
        }
        const auto edited = [&](int c) { return !record || grid.CellEdited(r, c); };
        for (int c = 1; c < kColumns; ++c) {
            std::optional<QVariant> value = ValueAt(old, c + 1);
            switch (RoleOf(c)) {
            case Role::Destination: {
                if (!edited(c - 1) && !edited(c))
                    break;
                // A kind left as loaded keeps its stored code, one without item text too.
                int type = 0;
                if (edited(c - 1)) {
                    const std::optional<int> kind = CodedCellId(grid, r, c - 1, 0, kLastKindId);
                    if (!kind)
                        return false;
                    type = *kind == kBlankCodedCell ? 0 : *kind;
                    values[c] = type;
                } else {
                    type = int(NumberFromValue(ValueAt(old, c)).value_or(0));
                }
                value = DestinationToStore(grid, r, c, type, tenantIndex, ValueAt(old, c), ValueAt(old, c + 1),
                                           DestinationUse::Sheet733);
                break;
            }
            case Role::Kind:
                continue;  // stored with its destination
            case Role::Choice: {
                if (!edited(c))
                    break;
                const std::optional<int> id = CodedCellId(grid, r, c, kChoiceOffset);
                value = id ? std::optional<QVariant>(*id == kBlankCodedCell ? QVariant(255) : QVariant(*id - kChoiceOffset))
                           : std::nullopt;
                break;
            }
            case Role::AsStored:
            case Role::OneHigher: {
                if (!edited(c))
                    break;
                const auto [first, last] = RangeOf(c);
                value = NumberToStore(grid, r, c, first, last, RoleOf(c) == Role::OneHigher ? 1 : 0, 255);
                break;
            }
            }
            if (!value)
                return false;
            values[c + 1] = *value;
        }
        if (record)
            values.resize(old.size());
        writes.append({record, values});
    }
    for (const auto& [record, values] : writes) {
        if (!WriteRecord(QStringLiteral("733"), record, values))
            return false;
    }
    return true;
}

void PrintPlanTables(PrintTexts& texts)
{
    // The whole table read once, the first row of each (tenant, plan).
    QMap<QPair<qint64, qint64>, TableRow> plans;
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"733\" ORDER BY rowid"));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(rows, 0);
        const std::optional<qint64> plan = NumberAt(rows, 1);
        if (!tenant || !plan || plans.contains({*tenant, *plan}))
            continue;
        TableRow row(rows.FieldCount());
        for (int i = 0; i < row.size(); ++i)
            row[i] = rows.Value(i);
        plans.insert({*tenant, *plan}, row);
    }
    const auto L = [&texts](int id) { return GetTextById(texts.captions, id); };
    const QString count = GetLangText(9329);
    // A number one higher, or as stored; "" when unset.
    const auto higher = [](const TableRow& plan, int position) { return OneHigherText(ValueAt(plan, position)); };
    const auto asStored = [](const TableRow& plan, int position) { return ByteNumberText(ValueAt(plan, position), QString()); };
    for (int t = 0; t <= 1; ++t) {
        for (int p = 0; p < kPrintedPlans; ++p) {
            const QString heading = QStringLiteral("(") + GetLangText(8000) + QString::number(t + 1) + QStringLiteral("   ")
                + L(0) + QStringLiteral(" : ") + QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'))
                + QStringLiteral(" ) ");
            const auto found = plans.constFind({t, p});
            if (found == plans.constEnd()) {
                PrintLine(heading + GetLangText(2247));
                continue;
            }
            const TableRow& plan = *found;
            PrintLine(heading + L(1) + QStringLiteral(" ") + L(27) + QStringLiteral(" : ") + higher(plan, 2));
            QString b = QStringLiteral(" ") + FillTo(GetLangText(9227), 14) + QStringLiteral(": ");
            for (int i = 1; i <= 6; ++i)
                b += FillTo(QStringLiteral("(") + QString::number(i) + QStringLiteral(")") + higher(plan, i + 2), 8);
            PrintLine(b);
            PrintLine(QStringLiteral(" ") + FillTo(FillTo(L(8) + QStringLiteral(" ") + count, 14) + QStringLiteral(": ") + higher(plan, 9), 23)
                      + FillTo(FillTo(L(25) + QStringLiteral(" ") + count, 8) + QStringLiteral(": ") + higher(plan, 26), 17)
                      + L(21) + QStringLiteral(" ") + L(47) + QStringLiteral(": ") + asStored(plan, 22));
            const QVariant choice = ValueAt(plan, 23);
            const int choiceId = IsUnsetCode(choice) ? kChoiceOffset : ItemIdOfCode(choice, kChoiceOffset).value_or(-1);
            PrintLine(QStringLiteral(" ") + FillTo(FillTo(L(23) + QStringLiteral(" ") + L(50), 14) + QStringLiteral(": ") + asStored(plan, 25), 23)
                      + FillTo(L(22) + QStringLiteral(" ") + L(48), 8) + QStringLiteral(": ")
                      + GetTextById(texts.items, choiceId));
            for (int a : {9, 12, 15, 18}) {
                PrintLine(QStringLiteral(" ")
                          + FillTo(FillTo(L(a) + QStringLiteral(" ") + count, 14) + QStringLiteral(": ") + higher(plan, a + 1), 23)
                          + FillTo(L(37), 8) + QStringLiteral(": ")
                          + DestinationText(ValueAt(plan, a + 2), ValueAt(plan, a + 3), 0, DestinationUse::Print733));
            }
        }
    }
}

}  // namespace tlm
