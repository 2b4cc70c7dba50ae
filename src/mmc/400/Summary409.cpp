// MMC 409: the trunks the system reports (table 409, filled by the transfer), one row per
// trunk whose port has a station number, read only. Two header rows; the data from row 2,
// grid column c under export heading c + 1.

#include "mmc/400/Trunks400.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QPair>

#include <limits>
#include <vector>

namespace tlm {

namespace {

constexpr int kNoneText = 10000;
constexpr int kSpecialText = 10001;
constexpr int kCidColumn = 16;
constexpr int kFirstGroupColumn = 30;
constexpr int kLastGroupsColumn = 78;

// What IsUnsetCode and IsUnsetPort say of a stored value, from its number.
bool IsUnsetCodeNumber(const std::optional<qint64>& number)
{
    return !number || *number == 255;
}

bool IsUnsetPortNumber(const std::optional<qint64>& number)
{
    return !number || *number == -32768;
}

// The station number of a stored port (tenant 1, else tenant 2); "" for an unset port.
QString PortNumber(const std::optional<qint64>& stored)
{
    if (IsUnsetPortNumber(stored))
        return {};
    const qint64 port = *stored;
    return port < -32768 || port > 32767 ? QString() : GetStationNumber(2, std::int16_t(port));
}

QString MusicOnHoldText(const std::optional<qint64>& stored)
{
    if (IsUnsetPortNumber(stored))
        return GetLangText(kNoneText);
    if (*stored == 2000)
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
    const QHash<qint64, QString> devices = DeviceNames();
    // The item texts, looked up once an opening for each column offset and code: codes 0-254
    // (and unset, which shows code 0's text) of the offsets 0-40 in a table, others by key.
    constexpr int kCodesAnOffset = 256;
    constexpr int kLastOffset = 40;
    std::vector<QString> offsetCodeTexts(std::size_t(kLastOffset + 1) * kCodesAnOffset);
    std::vector<bool> offsetCodeKnown(offsetCodeTexts.size(), false);
    QHash<QPair<int, qint64>, QString> codeTexts;
    const auto codeText = [&](const std::optional<qint64>& stored, int offset) -> const QString& {
        // A code beyond its byte column reads as an unset one.
        const qint64 code = !IsUnsetCodeNumber(stored) && kByteColumn.Holds(*stored) ? *stored : 0;
        const auto text = [&] { return GetTextById(gLoadItemRs, int(code) + offset); };
        if (offset >= 0 && offset <= kLastOffset && code >= 0 && code < kCodesAnOffset) {
            const auto at = std::size_t(offset) * kCodesAnOffset + std::size_t(code);
            if (!offsetCodeKnown[at]) {
                offsetCodeTexts[at] = text();
                offsetCodeKnown[at] = true;
            }
            return offsetCodeTexts[at];
        }
        const QPair<int, qint64> key{offset, code};
        auto known = codeTexts.find(key);
        if (known == codeTexts.end())
            known = codeTexts.insert(key, text());
        return *known;
    };
    // The places 1-256, made once an opening.
    QVector<QString> placeTexts(256);
    const auto placeText = [&placeTexts](const std::optional<qint64>& stored) {
        // A place beyond its byte shows as an unset one.
        if (IsUnsetCodeNumber(stored) || !kByteColumn.Holds(*stored))
            return QString();
        const qint64 place = *stored + 1;
        if (place < 0 || place >= placeTexts.size())
            return QString::number(place);
        QString& text = placeTexts[int(place)];
        if (text.isNull())
            text = QString::number(place);
        return text;
    };
    // Trunk groups 0-49: bit 7 - (g mod 8) of byte g div 8.
    const QString clear = GetTextById(gLoadItemRs, 0);
    const QString member = GetTextById(gLoadItemRs, 1);
    // The columns a trunk sets (every one up to the last); the others stay as the grid has
    // them.
    const int lastSet = std::min(grid.Cols() - 1, gDbVersion > 303 ? kLastGroupsColumn + 3 : kFirstGroupColumn + 49);
    // The trunks with a station number go into the grid's rows in table order as the table
    // is read (once), the rows added a few hundred at a time and the spare ones dropped at
    // the end.
    constexpr int kRowsAtATime = 256;
    gLoadRow = grid.FixedRows();
    gSql = QStringLiteral("SELECT * FROM \"409\"");
    const StoredColumns columns(QStringLiteral("409"));
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& table) {
        const auto value = [&table](int col) { return col < table.FieldCount() ? table.Value(col) : QVariant(); };
        const auto number = [&table](int col) { return StoredNumber(table, col); };
        const QString trunk = PortNumber(number(0));
        if (trunk.isEmpty())
            return;
        if (gLoadRow >= grid.Rows())
            grid.SetRows(gLoadRow + kRowsAtATime);
        const int row = gLoadRow++;
        const auto set = [&grid, row, lastSet](int col, const QString& text) {
            if (col <= lastSet)
                grid.SetTextMatrix(row, col, text);
        };
        set(0, trunk);
        const std::optional<qint64> device = number(1);
        set(1, device ? devices.value(*device) : QString());
        for (int c = 2; c <= 5; ++c)
            set(c, placeText(number(c)));
        set(6, codeText(number(6), 10));
        set(7, codeText(number(7), 20));
        for (int c = 8; c <= 13; ++c)
            set(c, codeText(number(c), 30));
        set(14, TrimmedStoredText(value(14), columns.Width(14)));
        set(15, TrimmedStoredText(value(15), columns.Width(15)));
        set(kCidColumn, codeText(number(16), 40));
        for (int c = 17; c <= 22; ++c)
            set(c, PortNumber(number(c)));
        set(23, MusicOnHoldText(number(23)));
        for (int c = 24; c <= 29; ++c)
            set(c, codeText(number(c), 0));
        std::optional<qint64> byte;
        for (int g = 0; g < 50; ++g) {
            if (g % 8 == 0)
                byte = number(kFirstGroupColumn + g / 8);
            const bool inGroup = byte && (*byte >> (7 - g % 8)) & 1;
            set(kFirstGroupColumn + g, inGroup ? member : clear);
        }
        if (gDbVersion > 303) {
            set(kLastGroupsColumn + 2, codeText(number(38), 0));
            set(kLastGroupsColumn + 3, codeText(number(39), 0));
        }
    });
    if (!read)
        gLoadRow = grid.FixedRows();
    grid.SetRows(gLoadRow);
    if (gCountryId != 0 && gCountryId != 1)
        grid.SetColWidth(kCidColumn, 0);
}

}  // namespace tlm
