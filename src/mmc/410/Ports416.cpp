// MMC 416-419: one record a port (port_no, column 0).
//
//   416       the ring option (column 2, unset item 0) and its number (column 3, unset
//             "0"). The rows: the trunks of the sheet's line types, the ports of the
//             cards of the ring card type (by their port_info ranges) and the ports whose
//             411 line kind is 2 or 3, each port once, all with a number in the tenant.
//   417, 418  option_2 in column 2, option_1 in column 3; unset item 0
//   419       numbers stored one lower than shown, "No" when unset; column 4 (the
//             priority) as stored

#include "mmc/410/Trunks410.h"

#include "mmc/400/TrunkSheets.h"

#include "core/DialPlan.h"
#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QSet>

namespace tlm {

namespace {

constexpr int kPriorityColumn = 4;
const QString kUnsetNumber = QStringLiteral("No");

// The card rows whose ports join the 416 sheet on the system kind; "" for a kind without
// ring cards.
QString RingCardCondition()
{
    const int kind = gSystemKind;
    if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        return QStringLiteral("card_id = 22");
    if (kind >= 9 && kind <= 16)
        return QStringLiteral("card_id = 26");
    if (kind >= 17 && kind <= 21)
        return QStringLiteral("cabinet_no = 20");
    return {};
}

// Adds a row for the port when it has a number in the tenant and isn't listed yet.
void AddPortRow(FlexGrid& grid, QSet<qint64>& listed, qint64 port, int tenantIndex)
{
    if (listed.contains(port) || port < -32768 || port > 32767)
        return;
    const QString number = GetStationNumber(std::uint8_t(tenantIndex == 0 ? 0 : 1), std::int16_t(port));
    if (number.isEmpty())
        return;
    listed.insert(port);
    const int row = grid.Rows();
    grid.SetRows(row + 1);
    grid.SetTextMatrix(row, 0, QString::number(port));
    grid.SetTextMatrix(row, 1, number);
}

void AddRingCardPorts(FlexGrid& grid, QSet<qint64>& listed, int tenantIndex)
{
    const QString condition = RingCardCondition();
    if (condition.isEmpty())
        return;
    // The port range of each cabinet and slot of the family: its first row.
    QHash<QPair<qint64, qint64>, QPair<qint64, qint64>> ranges;
    gSql = QStringLiteral("SELECT * FROM port_info WHERE syskind = ?");
    Recordset info = gSheetInfoDb.OpenQuery(gSql, {DialPlanFamily(gSystemKind)});
    for (; info.IsOpen() && !info.Eof(); info.MoveNext()) {
        const std::optional<qint64> cabinet = NumberAt(info, 1), slot = NumberAt(info, 2);
        const std::optional<qint64> start = NumberAt(info, 4), end = NumberAt(info, 5);
        if (cabinet && slot && start && end && !ranges.contains({*cabinet, *slot}))
            ranges.insert({*cabinet, *slot}, {*start, *end});
    }
    gSql = QStringLiteral("SELECT * FROM \"999\" WHERE ") + condition;
    Recordset cards = gCustomerDb.OpenQuery(gSql);
    for (; cards.IsOpen() && !cards.Eof(); cards.MoveNext()) {
        const std::optional<qint64> cabinet = NumberAt(cards, 0), slot = NumberAt(cards, 1);
        if (!cabinet || !slot)
            continue;
        const auto range = ranges.constFind({*cabinet, *slot});
        if (range == ranges.constEnd())
            continue;
        for (qint64 p = range->first; p <= range->second; ++p)
            AddPortRow(grid, listed, p, tenantIndex);
    }
}

void LoadRingSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset table = ListStationsAndReadTable(416, tenantIndex);
    if (!table.IsOpen()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    QSet<qint64> listed;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0)))
            listed.insert(*port);
    AddRingCardPorts(grid, listed, tenantIndex);
    gSql = QStringLiteral("SELECT * FROM \"411\" WHERE line = 2 or line = 3");
    Recordset lines = gCustomerDb.OpenQuery(gSql);
    for (; lines.IsOpen() && !lines.Eof(); lines.MoveNext())
        if (const std::optional<qint64> port = NumberAt(lines, 0))
            AddPortRow(grid, listed, *port, tenantIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        Recordset* record = port && FindStationRecord(table, *port) ? &table : nullptr;
        grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record ? record->Value(1) : QVariant(), 0));
        const QVariant value = record ? record->Value(2) : QVariant();
        grid.SetTextMatrix(r, 3, ByteNumberText(value, QStringLiteral("0")));
    }
}

// A number cell of 416 or 419 as the byte it stores (shown - shift); 255 for a blank cell
// (or "No" where unset reads so). Nothing for a number outside the byte, after telling the
// user.
std::optional<QVariant> NumberToStore(FlexGrid& grid, int r, int c, int shift, int blank, bool takesNo)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    if (text.isEmpty() || (takesNo && text == kUnsetNumber))
        return QVariant(blank);
    const std::int32_t value = CellWholeNumber(text) - shift;
    if (value < 0 || value > 254) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return QVariant(value);
}

}  // namespace

QString Number419Text(const QVariant& stored, int col)
{
    return ByteNumberText(stored, kUnsetNumber, col == kPriorityColumn ? 0 : 1);
}

void LoadTrunkSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (mmc == 416) {
        LoadRingSheet(grid, tenantIndex);
        return;
    }
    LoadTrunkRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        if (mmc == 419) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, Number419Text(record && c - 1 < record->FieldCount() ? record->Value(c - 1)
                                                                                            : QVariant(),
                                                       c));
            return;
        }
        // 417, 418: the second option first.
        grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record ? record->Value(2) : QVariant(), 0));
        if (grid.Cols() > 3)
            grid.SetTextMatrix(r, 3, CodeText(gLoadItemRs, record ? record->Value(1) : QVariant(), 0));
    });
}

bool SaveTrunkSettingSheet(FlexGrid& grid, std::int16_t mmc)
{
    const int last = mmc == 419 ? std::max(3, grid.Cols() - 2) : 2;
    return SaveStationRows(grid, mmc, last, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        switch (mmc) {
        case 416: {
            // A cell left as loaded keeps its stored value, whatever it is (a number outside
            // the byte included): only an edited number is checked.
            const std::optional<QVariant> option = CodeToStore(grid, r, 2, 0, 0, stored[1]);
            const std::optional<QVariant> value =
                ValueToStore(grid, r, 3, stored[2], [&] { return NumberToStore(grid, r, 3, 0, 0, false); });
            return option && value && record.SetValue(1, *option) && record.SetValue(2, *value);
        }
        case 419:
            for (int c = grid.FixedCols(); c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
                const QVariant was = c - 1 < stored.size() ? stored[c - 1] : QVariant();
                const std::optional<QVariant> value = ValueToStore(grid, r, c, was, [&] {
                    return NumberToStore(grid, r, c, c == kPriorityColumn ? 0 : 1, 255, true);
                });
                if (!value || !record.SetValue(c - 1, *value))
                    return false;
            }
            return true;
        default: {  // 417, 418
            const std::optional<QVariant> second = CodeToStore(grid, r, 2, 0, 0, stored[2]);
            const std::optional<QVariant> first = CodeToStore(grid, r, 3, 0, 0, stored[1]);
            return second && first && record.SetValue(2, *second) && record.SetValue(1, *first);
        }
        }
    });
}

}  // namespace tlm
