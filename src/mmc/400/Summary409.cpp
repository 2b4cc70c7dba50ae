// MMC 409: the trunks the system reports (table 409, filled by the transfer), one row per
// trunk whose port has a station number, read only. Two header rows; the data from row 2,
// grid column c under export heading c + 1.

#include "mmc/400/Trunks400.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QPair>

#include <limits>

namespace tlm {

namespace {

constexpr int kNoneText = 10000;
constexpr int kSpecialText = 10001;
constexpr int kCidColumn = 16;
constexpr int kFirstGroupColumn = 30;
constexpr int kLastGroupsColumn = 78;

// The station number of a stored port (tenant 1, else tenant 2); "" for an unset port.
QString PortNumber(const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return {};
    const qint64 port = *NumberFromValue(stored);
    return port < -32768 || port > 32767 ? QString() : GetStationNumber(2, std::int16_t(port));
}

// A place counted from 0, shown from 1; "" when unset.
QString PlaceText(const QVariant& stored)
{
    return IsUnsetCode(stored) ? QString() : QString::number(*NumberFromValue(stored) + 1);
}

QString MusicOnHoldText(const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return GetLangText(kNoneText);
    if (*NumberFromValue(stored) == 2000)
        return GetLangText(kSpecialText);
    return PortNumber(stored);
}

QHash<qint64, QString> DeviceNames()
{
    QHash<qint64, QString> names;
    gSql = QStringLiteral("SELECT device_id, device_name FROM device_define ORDER BY rowid");
    Recordset rows = gSheetInfoDb.OpenQuery(gSql);
    for (; rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> id = NumberAt(rows, 0);
        if (id && !names.contains(*id))
            names.insert(*id, rows.IsNull(1) ? QString() : TrimBlanks(rows.Text(1)));
    }
    return names;
}

}  // namespace

void LoadTrunkSummarySheet(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"409\"");
    Recordset table = gCustomerDb.OpenQuery(gSql);
    const QHash<qint64, QString> devices = DeviceNames();
    const int count = table.IsOpen() ? table.RecordCount() : 0;
    grid.SetRows(grid.FixedRows() + std::max(0, count));
    gLoadRow = grid.FixedRows();
    // The item texts, looked up once an opening for each column offset and code.
    QHash<QPair<int, qint64>, QString> codeTexts;
    const auto codeText = [&codeTexts](const QVariant& stored, int offset) {
        const QPair<int, qint64> key{offset, IsUnsetCode(stored) ? std::numeric_limits<qint64>::min()
                                                                  : *NumberFromValue(stored)};
        auto known = codeTexts.constFind(key);
        if (known == codeTexts.cend())
            known = codeTexts.insert(key, CodeText(gLoadItemRs, stored, offset));
        return *known;
    };
    // Trunk groups 0-49: bit 7 - (g mod 8) of byte g div 8.
    const QString clear = GetTextById(gLoadItemRs, 0);
    const QString member = GetTextById(gLoadItemRs, 1);
    for (table.MoveFirst(); count > 0 && !table.Eof(); table.MoveNext()) {
        const QString trunk = PortNumber(table.Value(0));
        if (trunk.isEmpty())
            continue;
        const int row = gLoadRow;
        const auto set = [&grid, row](int col, const QString& text) {
            if (col < grid.Cols())
                grid.SetTextMatrix(row, col, text);
        };
        const auto value = [&table](int col) { return col < table.FieldCount() ? table.Value(col) : QVariant(); };
        set(0, trunk);
        const std::optional<qint64> device = NumberFromValue(value(1));
        set(1, device ? devices.value(*device) : QString());
        for (int c = 2; c <= 5; ++c)
            set(c, PlaceText(value(c)));
        set(6, codeText(value(6), 10));
        set(7, codeText(value(7), 20));
        for (int c = 8; c <= 13; ++c)
            set(c, codeText(value(c), 30));
        set(14, TrimBlanks(StoredText(value(14))));
        set(15, TrimBlanks(StoredText(value(15))));
        set(kCidColumn, codeText(value(16), 40));
        for (int c = 17; c <= 22; ++c)
            set(c, PortNumber(value(c)));
        set(23, MusicOnHoldText(value(23)));
        for (int c = 24; c <= 29; ++c)
            set(c, codeText(value(c), 0));
        std::optional<qint64> byte;
        for (int g = 0; g < 50; ++g) {
            if (g % 8 == 0)
                byte = NumberFromValue(value(kFirstGroupColumn + g / 8));
            const bool inGroup = byte && (*byte >> (7 - g % 8)) & 1;
            set(kFirstGroupColumn + g, inGroup ? member : clear);
        }
        if (gDbVersion > 303) {
            set(kLastGroupsColumn + 2, codeText(value(38), 0));
            set(kLastGroupsColumn + 3, codeText(value(39), 0));
        }
        ++gLoadRow;
    }
    grid.SetRows(gLoadRow);
    if (gCountryId != 0 && gCountryId != 1)
        grid.SetColWidth(kCidColumn, 0);
}

}  // namespace tlm
