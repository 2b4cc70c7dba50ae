#include "mmc/100/Overview108.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/mduSheet.h"

#include <QHash>

#include <optional>

namespace tlm {

namespace {

// Item texts of the overviews: 10 marks "not a member", 11 "a member"; a page-zone value
// v is shown as item 10 + v.
constexpr int kItemNotMember = 10;
constexpr int kItemMember = 11;

// Language texts.
constexpr int kTextNoDevice = 394;
constexpr int kTextCosDay = 9222;     // over column 7 on kinds 17-29
constexpr int kTextCosNight = 8342;   // over column 8 on kinds 17-29
constexpr int kTextBlocks = 9223;     // over columns 19-21 on kinds 17-29
constexpr int kTextNoSource = 10000;  // 108: no BGM or MOH source
constexpr int kTextToneSource = 10001;  // 108: the source that is no port

// A BGM or MOH source that is no port.
constexpr qint64 kToneSource = 2000;

// The bytes the station name column holds.
constexpr int kStationNameBytes = 11;

// Positions in tables 108 and 1081.
enum Position {
    kPortNo = 0,
    kDevice = 1,
    kCabinet = 2,
    kStnName = 6,
    kCos1 = 7,
    kPickupGroup = 13,
    kPairPort = 14,
    kBgmPort = 15,
    kMohPort = 16,
    kLcrClass = 17,
    kLanguage = 18,
    kSpdBlock = 19,
    kCidBlock = 20,
    kLogBlock = 21,
    kPageZone0 = 22,
    kGroupMap1 = 27,
};

// Grid columns of the station view (108 and 1081).
constexpr int kColGroup0 = 27;  // 108: groups 0-49 in columns 27-76

QString Number(qint64 value) { return QString::number(value); }

// A byte column: nothing when Null, 255 or out of the byte's range.
std::optional<qint64> ByteAt(const Recordset& rs, int position)
{
    const std::optional<qint64> value = NumberAt(rs, position);
    if (!value || *value < 0 || *value >= 255)
        return std::nullopt;
    return value;
}

// A 16-bit column: nothing when Null, -32768 or out of the 16 bits.
std::optional<qint64> WordAt(const Recordset& rs, int position)
{
    const std::optional<qint64> value = NumberAt(rs, position);
    if (!value || *value <= -32768 || *value > 32767)
        return std::nullopt;
    return value;
}

// The station number of every port that has one, from table 724: the trimmed tenant-1
// number, else the trimmed tenant-2 number. The first row of a port counts. A port
// without a row, or with both numbers blank, has none.
class StationNumbers {
public:
    StationNumbers()
    {
        gSql = QStringLiteral("SELECT * FROM \"724\"");
        gCustomerDb.ReadRows(gSql, {}, [this](const QueryRow& row) {
            const std::optional<qint64> port = NumberFromValue(row.Value(0));
            if (!port || m_numbers.contains(*port))
                return;
            QString number = TrimBlanks(row.Text(2));
            if (number.isEmpty())
                number = TrimBlanks(row.Text(3));
            m_numbers.insert(*port, number);
        });
    }

    // "" when the port has no station number.
    QString Of(std::optional<qint64> port) const { return port ? m_numbers.value(*port) : QString(); }

private:
    QHash<qint64, QString> m_numbers;
};

// Device names from device_define: the trimmed name of the first applicable row of a
// device id, "" when none applies.
class DeviceNames {
public:
    DeviceNames()
    {
        gSql = QStringLiteral("SELECT * FROM device_define");
        m_rows = gSheetInfoDb.OpenQuery(gSql);
    }

    QString Of(qint64 deviceId)
    {
        const auto known = m_names.constFind(deviceId);
        if (known != m_names.constEnd())
            return *known;
        QString name;
        if (m_rows.IsOpen() && !m_rows.IsEmpty()) {
            const auto sameId = [deviceId](const Recordset& rs) { return NumberAt(rs, 0) == deviceId; };
            for (bool found = m_rows.FindFirst(sameId); found; found = m_rows.FindNext(sameId)) {
                if (CurrentRowApplies(m_rows)) {
                    name = TrimBlanks(m_rows.Text(1));
                    break;
                }
            }
        }
        m_names.insert(deviceId, name);
        return name;
    }

private:
    Recordset m_rows;
    QHash<qint64, QString> m_names;
};

// Item texts of the MMC being loaded (gLoadItemRs), each looked up once.
class ItemTexts {
public:
    QString Of(qint64 id)
    {
        const auto known = m_texts.constFind(id);
        if (known != m_texts.constEnd())
            return *known;
        const QString text = id >= -32768 && id <= 32767 ? GetTextById(gLoadItemRs, static_cast<int>(id)) : QString();
        m_texts.insert(id, text);
        return text;
    }

private:
    QHash<qint64, QString> m_texts;
};

// Writes the membership marks of one group bit map into count columns from col, bit 7
// first; a Null map holds no group. Cells past the grid's last column are dropped.
void WriteGroupMarks(FlexGrid& grid, int row, int col, const Recordset& rs, int position, int count,
                     ItemTexts& items)
{
    const qint64 map = NumberAt(rs, position).value_or(0);
    for (int i = 0; i < count; ++i) {
        const bool member = (map >> (7 - i)) & 1;
        grid.SetTextMatrix(row, col + i, items.Of(member ? kItemMember : kItemNotMember));
    }
}

// Opens the overview table; an unopened recordset when it can't be read.
Recordset OpenOverviewTable(int table)
{
    gSql = QStringLiteral("SELECT * FROM %1").arg(Database::QuoteIdentifier(QString::number(table)));
    return gCustomerDb.OpenQuery(gSql);
}

// Columns 1-26 of the station view, the same in 108 and 1081 but for the texts of the BGM
// and MOH sources.
void WriteStationColumns(FlexGrid& grid, int row, const Recordset& rs, std::int16_t mmc,
                         const StationNumbers& numbers, DeviceNames& devices, ItemTexts& items)
{
    const auto put = [&grid, row](int col, const QString& text) { grid.SetTextMatrix(row, col, text); };
    const auto plusOne = [](std::optional<qint64> value) { return value ? Number(*value + 1) : QString(); };

    // Device.
    if (const std::optional<qint64> device = ByteAt(rs, kDevice)) {
        const qint64 id = gSystemKind == 21 && *device == 39 ? 53 : *device;
        put(1, devices.Of(id));
    } else {
        put(1, GetLangText(kTextNoDevice));
    }
    // Cabinet, slot, port, tenant.
    for (int position = kCabinet; position < kStnName; ++position)
        put(position, plusOne(ByteAt(rs, position)));
    put(kStnName, TrimmedStoredText(rs.ValueRef(kStnName), kStationNameBytes));
    for (int position = kCos1; position < kCos1 + 6; ++position)
        put(position, plusOne(ByteAt(rs, position)));
    put(kPickupGroup, plusOne(WordAt(rs, kPickupGroup)));
    put(kPairPort, numbers.Of(WordAt(rs, kPairPort)));

    const bool isOverview108 = mmc == 108;
    for (int position : {kBgmPort, kMohPort}) {
        const std::optional<qint64> source = WordAt(rs, position);
        if (!source)
            put(position, isOverview108 ? GetLangText(kTextNoSource) : QStringLiteral("None"));
        else if (*source == kToneSource)
            put(position, isOverview108 ? GetLangText(kTextToneSource) : QStringLiteral("Tone"));
        else
            put(position, numbers.Of(source));
    }

    put(kLcrClass, plusOne(ByteAt(rs, kLcrClass)));
    const std::optional<qint64> language = ByteAt(rs, kLanguage);
    put(kLanguage, language ? items.Of(*language) : QString());
    const std::optional<qint64> speedDial = ByteAt(rs, kSpdBlock);
    put(kSpdBlock, speedDial ? Number(*speedDial * 10) : QStringLiteral("0"));
    for (int position : {kCidBlock, kLogBlock}) {
        const std::optional<qint64> block = ByteAt(rs, position);
        put(position, block ? Number(*block) : QString());
    }
    for (int position = kPageZone0; position < kPageZone0 + 5; ++position) {
        const std::optional<qint64> zone = ByteAt(rs, position);
        put(position, items.Of(zone ? *zone + kItemNotMember : kItemNotMember));
    }
}

void HideFrom(FlexGrid& grid, int firstCol)
{
    for (int col = firstCol; col < grid.Cols(); ++col)
        grid.SetColWidth(col, 0);
}

// The group columns and captions that MMC 108 shows on the open system's kind.
void GateOverview108Columns(FlexGrid& grid)
{
    const int kind = gSystemKind;
    if ((kind >= 1 && kind <= 4) || (kind >= 30 && kind <= 33)) {
        HideFrom(grid, kColGroup0 + 30);
    } else if (kind >= 9 && kind <= 16) {
        HideFrom(grid, kColGroup0 + 20);
    } else if (kind >= 17 && kind <= 29) {
        for (int col : {2, 3, 5, 9, 10, 11, 12, 20, 21})
            grid.SetColWidth(col, 0);
        HideFrom(grid, kColGroup0 + 10);
        grid.SetTextMatrix(1, 7, GetLangText(kTextCosDay));
        grid.SetTextMatrix(1, 8, GetLangText(kTextCosNight));
        const QString blocks = GetLangText(kTextBlocks);
        for (int col : {19, 20, 21})
            grid.SetTextMatrix(0, col, blocks);
    }
}

// One grid row per record of the table whose port has a station number, in table order,
// below the fixed rows: column 0 the number, the rest by fill(row) on the current record.
// The grid keeps just those rows; the table is closed.
template <typename Fill>
void FillNumberedRows(FlexGrid& grid, Recordset& table, const StationNumbers& numbers, Fill fill)
{
    int next = grid.FixedRows();
    if (table.IsOpen() && !table.IsEmpty()) {
        table.MoveLast();
        table.MoveFirst();
        grid.SetRows(next + table.RecordCount());
        for (; !table.Eof(); table.MoveNext()) {
            const QString station = numbers.Of(NumberAt(table, kPortNo));
            if (station.isEmpty())
                continue;
            grid.SetTextMatrix(next, 0, station);
            fill(next);
            ++next;
        }
    }
    grid.SetRows(next);
    table.Close();
}

// The station view: MMC 108 from table 108 (with its 50 group columns), MMC 1081 from
// table 1081. One row per record whose port has a station number, in table order.
void LoadStationView(FlexGrid& grid, std::int16_t mmc)
{
    Recordset table = OpenOverviewTable(mmc);
    const StationNumbers numbers;
    DeviceNames devices;
    ItemTexts items;

    FillNumberedRows(grid, table, numbers, [&](int row) {
        WriteStationColumns(grid, row, table, mmc, numbers, devices, items);
        if (mmc == 108) {
            // Groups 0-47 from group_map1-6, then 48 and 49 from bits 7 and 6 of group_map7.
            for (int map = 0; map < 6; ++map)
                WriteGroupMarks(grid, row, kColGroup0 + 8 * map, table, kGroupMap1 + map, 8, items);
            WriteGroupMarks(grid, row, kColGroup0 + 48, table, kGroupMap1 + 6, 2, items);
        }
    });
    if (mmc == 108)
        GateOverview108Columns(grid);
}

// The group view of table 1081: the station number, then groups 0-79 in columns 1-80.
// Rows keep the order of the table.
void LoadGroupView(FlexGrid& grid)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.SetTextMatrix(0, col, Number(col - 1));

    Recordset table = OpenOverviewTable(1081);
    const StationNumbers numbers;
    ItemTexts items;

    FillNumberedRows(grid, table, numbers, [&](int row) {
        for (int map = 0; map < 10; ++map)
            WriteGroupMarks(grid, row, 1 + 8 * map, table, kGroupMap1 + map, 8, items);
    });

    if (gSystemKind >= 30 && gSystemKind <= 33)
        HideFrom(grid, 41);
}

}  // namespace

void LoadOverviewSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t, std::int16_t)
{
    switch (mmc) {
    case 108:
    case 1081:
        LoadStationView(grid, mmc);
        break;
    case 1082:
        LoadGroupView(grid);
        break;
    default:
        break;
    }
}

}  // namespace tlm
