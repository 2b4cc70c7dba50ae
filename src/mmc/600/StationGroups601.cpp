// The station groups: 601 (group number = pilot port minus the kind's station-group base;
// 48 members, settings gated by data version and system kind) and 6011, its smaller form
// on kinds 17 and 18 (pilot port minus 32, eight members in their own positions). One
// column per pilot of device 102 numbered in the sheet's tenant.

#include "mmc/600/Sheets600.h"

#include "mmc/600/PrintFrame600.h"

#include "mmc/500/EditedRows.h"

#include "core/GroupBases.h"
#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// 102 is the device whose pilots become the columns of both sheets; NumberedPilots picks them by
// it.
constexpr int kDevicePilot = 102;
constexpr int kTextMembers = 8004;
constexpr int kTextNone = 10000;
// Record positions, with the tenant in 0 and the group number in 1. Members of 601 fill 7 to 54,
// which makes 48; 6011 has its members in 7 to 14 and its name right after them in 15.
constexpr int kFirstMember = 7;
constexpr int kLastMember601 = 54;
constexpr int kName601 = 55;
constexpr int kName6011 = 15;
// Grid rows of the first member. Position p sits in row p + 25 on 601 (7 in row 32) and in row p +
// 1 on 6011 (7 in row 8). The fill and save code also spells these offsets out as numbers, so they
// have to change together.
constexpr int kFirstMemberRow601 = 32;
constexpr int kFirstMemberRow6011 = 8;
// Stored when the cell in row 6 is empty, and shown by 6011 for an unset number. The printout has
// the same 35 as a text of its own.
constexpr int kValue2Default = 35;

bool Is6011(int mmc)
{
    return mmc == 6011;
}

std::optional<int> PilotBase(int mmc)
{
    // 6011 has a fixed base, while the base of 601 depends on the system kind and may be missing.
    // Loading and printing both take the base from here, so a pilot gets the same group number on
    // the sheet and on paper.
    return Is6011(mmc) ? std::optional<int>(32) : StationGroupBase(gSystemKind);
}

// The group of the family whose default type differs.
int LastGroupOfFamily(int kind)
{
    if ((kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37))
        return 49;
    if (kind >= 9 && kind <= 16)
        return 19;
    if (kind >= 17 && kind <= 29)
        return 9;
    // The remaining kinds, 1 to 4 and 30 to 33 among them.
    return 29;
}

// Splits the one destination column into its two meanings: 0 to 4096 is a port, other numbers are
// packed digits or a marker for none. Showing and storing a destination both depend on this same
// border.
bool IsDestinationPort(qint64 value)
{
    return value >= 0 && value <= 4096;
}

// What a stored destination of 601 shows: a port's number, packed digits, or nothing.
QString DestinationText(const QVariant& stored, int tenantIndex)
{
    const std::optional<qint64> value = NumberFromValue(stored);
    // Both markers for no destination show as blank. Numbers beyond 16 bits have to go before the
    // cast below, which would wrap them: 40000 would turn into -25536 and show digits nobody
    // stored.
    if (!value || *value == 32767 || *value == -32768 || *value < -32768 || *value > 32767)
        return {};
    if (IsDestinationPort(*value))
        return MemberNumber(stored, tenantIndex);
    // What is left is -32767 to -1 and 4097 to 32766, the numbers that stand for packed digits.
    return PackedDigitsToText(std::int16_t(*value));
}

bool IsUnset(const QVariant& stored)
{
    // Null or a value that is no number counts as unset, and so does 255. Position 56 of 601 must
    // not go through this test, because 255 is a real value there.
    const std::optional<qint64> value = NumberFromValue(stored);
    return !value || *value == 255;
}

// The number stored; nothing when unset or beyond its column (then shown as unset).
std::optional<qint64> NumberWithin(const QVariant& stored, NumberRange range)
{
    // Unset is tested before the range, so 255 is dropped even where the column's range would hold
    // it.
    const std::optional<qint64> n = IsUnset(stored) ? std::nullopt : NumberFromValue(stored);
    return n && range.Holds(*n) ? n : std::nullopt;
}

QString DefaultOfRow(int row)
{
    return GetDefaultText(gLoadDefaultRs, row, 1, 1, false);
}

QString ItemText(int id)
{
    return GetTextById(gLoadItemRs, id);
}

// Fills a 601 column from the record (or as a group without one).
void FillColumn601(FlexGrid& grid, int c, qint64 group, const QVector<QVariant>* record, int tenantIndex,
                   const StoredColumns& columns)
{
    const int kind = gSystemKind;
    const int version = gDbVersion;
    // Without a record each position reads as Null, and so does a position past the end of a
    // shorter record. The lines below can therefore treat a missing group, a missing column and an
    // unset value alike.
    const auto value = [record](int p) { return record ? record->value(p) : QVariant(); };
    const auto number = [&](int p) { return NumberWithin(value(p), columns.Range(p)); };
    grid.SetTextMatrix(2, c, record ? columns.Text(kName601, value(kName601)) : QString());
    // Rows 3 to 6: the type, the code + 10 and two numbers; unset shows the row's default.
    if (!record && group == LastGroupOfFamily(kind))
        grid.SetTextMatrix(3, c, ItemText(4));
    else
        grid.SetTextMatrix(3, c, number(2) ? ItemText(int(*number(2))) : DefaultOfRow(3));
    // Group 0 without a record starts with item 12, the text a stored 2 would show (2 + 10). The
    // texts put here matter beyond display: when the save adds a record, it takes the codes from
    // the texts in the cells.
    if (!record && group == 0)
        grid.SetTextMatrix(4, c, ItemText(12));
    else
        grid.SetTextMatrix(4, c, number(3) ? ItemText(int(*number(3)) + 10) : DefaultOfRow(4));
    // Row 5 shows position 4 and row 6 position 5.
    for (int row = 5; row <= 6; ++row)
        grid.SetTextMatrix(row, c, number(row - 1) ? QString::number(*number(row - 1)) : DefaultOfRow(row));
    grid.SetTextMatrix(7, c, DestinationText(value(6), tenantIndex));
    // 255 is a value of its own here, not an unset one.
    std::optional<qint64> value3 = NumberFromValue(value(56));
    if (value3 && !columns.Range(56).Holds(*value3))
        value3.reset();
    grid.SetTextMatrix(8, c, value3 ? QString::number(*value3) : QStringLiteral("0"));
    // The grid may have fewer rows than the 80 that all members need, so positions without a row
    // are passed over.
    for (int p = kFirstMember; p <= kLastMember601; ++p) {
        const int row = p + 25;
        if (row < grid.Rows())
            grid.SetTextMatrix(row, c, MemberNumber(value(p), tenantIndex));
    }
    // The item id is the stored code plus the offset: with offset 20 a stored 1 shows item 21. An
    // unset code shows item 20 whatever the offset, also in country 13, where the codes start at
    // 30; CountryOptionToStore allows for that when it reads the cell back.
    const auto option = [&](int p, int offset) { return number(p) ? ItemText(int(*number(p)) + offset) : ItemText(20); };
    // A group without a record gets item 20 in all three option rows regardless of the data
    // version; HideUnused601 later hides the rows that version and kind don't use.
    if (!record) {
        for (int row = 9; row <= 11; ++row)
            grid.SetTextMatrix(row, c, ItemText(20));
        return;
    }
    if (version >= 106)
        grid.SetTextMatrix(9, c, option(57, gCountryId == 13 ? 30 : 20));
    if (version >= 122 && kind <= 16)
        grid.SetTextMatrix(10, c, option(58, 20));
    // Row 11 has two sources: position 59 on kinds up to 16, but position 58 on kinds 30 to 37,
    // where row 10 is hidden. SaveColumn601 has to write back by the same split.
    if (version >= 206 && kind <= 16)
        grid.SetTextMatrix(11, c, option(59, 20));
    else if (version >= 206 && kind >= 30 && kind <= 37)
        grid.SetTextMatrix(11, c, option(58, 20));
}

// Fills a 6011 column from the record (or as a group without one).
void FillColumn6011(FlexGrid& grid, int c, qint64 group, const QVector<QVariant>* record, int tenantIndex,
                    const StoredColumns& columns)
{
    const auto value = [record](int p) { return record ? record->value(p) : QVariant(); };
    const auto number = [&](int p) { return NumberWithin(value(p), columns.Range(p)); };
    grid.SetTextMatrix(2, c, record ? columns.Text(kName6011, value(kName6011)) : QString());
    // An unset type shows item 4 for group 3 and item 0 for the others, here also when the group
    // has a record, unlike the last group's item 4 on 601.
    grid.SetTextMatrix(3, c, number(2) ? ItemText(int(*number(2))) : ItemText(group == 3 ? 4 : 0));
    grid.SetTextMatrix(4, c, number(3) ? ItemText(int(*number(3)) + 10) : ItemText(10));
    grid.SetTextMatrix(5, c, number(4) ? QString::number(*number(4)) : QStringLiteral("0"));
    grid.SetTextMatrix(6, c, number(5) ? QString::number(*number(5)) : QString::number(kValue2Default));
    // Row r shows position r - 1: row 7 is the destination in position 6, rows 8 to 15 are the
    // eight members. The second limit stops before the name in position 15.
    for (int row = 7; row < grid.Rows() && row - 1 < kName6011; ++row)
        grid.SetTextMatrix(row, c, MemberNumber(value(row - 1), tenantIndex));
}

// Rows and columns that the kind and data version don't use get no height or width.
void HideUnused601(FlexGrid& grid)
{
    const int kind = gSystemKind;
    const int version = gDbVersion;
    // The minimum height has to be lifted first, or the zero heights set below could not take
    // effect.
    grid.SetRowHeightMin(0);
    int firstHiddenMember = grid.Rows();
    // On these kinds the column of group 0 is hidden, not removed, since that group is kept in
    // 6000. SaveStationGroupSheet skips the same column.
    if (kind >= 17 && kind <= 29) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (TrimBlanks(grid.TextMatrix(0, c)) == QLatin1String("0")) {
                grid.SetColWidth(c, 0);
                break;
            }
        }
        // Members start in row 32, so hiding from row 48 leaves 16 of them and hiding from row 64
        // leaves 32; the other kinds keep all rows. PrintStationGroups prints the same counts and
        // must follow a change here.
        firstHiddenMember = 48;
    } else if ((kind >= 1 && kind <= 4) || (kind >= 9 && kind <= 16) || (kind >= 30 && kind <= 33)) {
        firstHiddenMember = 64;
    }
    for (int r = firstHiddenMember; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, 0);
    // The first option row not in use. Each step needs a newer data version than the one before,
    // so a later match overrides an earlier one: version 130 on kind 5 ends at 11, which leaves
    // rows 9 and 10 visible.
    int firstHidden = 9;
    if (version >= 106)
        firstHidden = 10;
    if (version >= 122 && kind <= 16)
        firstHidden = 11;
    if (version >= 206 && (kind <= 16 || (kind >= 30 && kind <= 37))) {
        firstHidden = 12;
        // These kinds show their option 3 in row 11, so row 10 is a gap in the middle that the
        // loop below doesn't reach.
        if (kind >= 30)
            grid.SetRowHeight(10, 0);
    }
    // Stops at row 31 because the members begin in row 32.
    for (int r = firstHidden; r <= 31 && r < grid.Rows(); ++r)
        grid.SetRowHeight(r, 0);
    // The row is hidden but still filled, so the save keeps the stored number, or takes the 0
    // shown for a new record.
    if (version >= 210 && kind >= 9 && kind <= 16)
        grid.SetRowHeight(8, 0);
}

// The destination of 601: a station of the tenant, or digits dialled; the stored value
// when the cell shows it as it was (a port the tenant can't show, or the same digits).
std::optional<QVariant> DestinationToStore(FlexGrid& grid, int col, int tenantIndex, const QVariant& stored,
                                           const QHash<QString, qint64>& ports)
{
    const QString text = TrimBlanks(grid.TextMatrix(7, col));
    const std::optional<qint64> before = NumberFromValue(stored);
    if (text.isEmpty()) {
        // No destination stays as it was stored (32767 or -32768); a port the tenant can't
        // show keeps its port.
        if (before && (*before == 32767 || (IsDestinationPort(*before) && MemberNumber(stored, tenantIndex).isEmpty())))
            return stored;
        // Reached when the user cleared a number or digits that the cell did show, or when nothing
        // was stored.
        return QVariant(-32768);
    }
    // Station numbers come first: a text that is both a number of the tenant and diallable digits
    // is stored as the port.
    const auto port = ports.constFind(text);
    if (port != ports.constEnd())
        return QVariant(*port);
    // A stored port is left out of this comparison, because its text is a station number and not
    // digits.
    if (before && !IsDestinationPort(*before) && DestinationText(stored, tenantIndex) == text)
        return stored;
    const std::int16_t packed = TextToPackedDigits(text);
    // Digits that would read back as a port (or as nothing) can't be stored.
    if (IsDestinationPort(packed) || packed == 32767 || packed == -32768) {
        ReportUnstorableCell(grid, 7, col);
        return std::nullopt;
    }
    return QVariant(packed);
}

// grp_option_2 of country 13: items 20 and 30 store 0, the others their id − 30.
std::optional<QVariant> CountryOptionToStore(FlexGrid& grid, int col, const QVariant& stored)
{
    const QString text = TrimBlanks(grid.TextMatrix(9, col));
    // Item 20 stands for an unset option in this country too, but it lies below the offset: 20 -
    // 30 would give -10. It is therefore caught before the general conversion, which turns item 31
    // into 1.
    if (!text.isEmpty() && text.compare(GetTextById(gSaveItemRs, 20), Qt::CaseInsensitive) == 0)
        return QVariant(0);
    return CodeToStore(grid, 9, col, 30, 30, stored);
}

// Each cell of a column the user changed: the stored value while the cell is as loaded in
// the group's record (found), else its conversion.
bool SaveColumn601(FlexGrid& grid, Recordset& record, int c, int tenantIndex, const QVector<QVariant>& stored, bool found,
                   const QHash<QString, qint64>& ports)
{
    const int kind = gSystemKind;
    const int version = gDbVersion;
    // An untouched cell hands back the stored value itself, so a Null or 255 that the sheet showed
    // as a default is not replaced by that default when another cell of the column changes.
    const auto at = [&](int row, int p, auto&& convert) {
        return CellToStore(grid, row, c, found, stored.value(p), convert);
    };
    const auto byte = [&](int row, int p, int fallback) {
        return at(row, p, [&] { return ByteCellToStore(grid, row, c, fallback); });
    };
    // The offset undoes the one added when the column was filled: item 12 in row 4 goes back to 12
    // - 10 = 2.
    const auto code = [&](int row, int p, int offset) {
        return CodeCellToStore(grid, row, c, offset, offset, found, stored.value(p));
    };
    // Values are gathered first and written to the record at the end, so a refused cell leaves the
    // record's fields untouched.
    QVector<std::pair<int, QVariant>> values;
    // A name that is too long is cut to 11 bytes, not refused.
    const std::optional<QVariant> name = at(2, kName601, [&]() -> std::optional<QVariant> {
        return CutToByteLength(TrimBlanks(grid.TextMatrix(2, c)), 11);
    });
    const std::optional<QVariant> type = code(3, 2, 0);
    const std::optional<QVariant> option = code(4, 3, 10);
    const std::optional<QVariant> value1 = byte(5, 4, 0);
    const std::optional<QVariant> value2 = byte(6, 5, kValue2Default);
    const std::optional<QVariant> destination =
        at(7, 6, [&] { return DestinationToStore(grid, c, tenantIndex, stored.value(6), ports); });
    const std::optional<QVariant> value3 = byte(8, 56, 0);
    // Entry k belongs to member row 32 + k, which is how MembersToStore finds the stored port
    // behind a blank cell. That function closes gaps: ports in positions 7 and 9 with nothing in 8
    // would end up in 7 and 8. Hence the test below that leaves an unedited list alone.
    QVector<QVariant> storedMembers;
    for (int p = kFirstMember; p <= kLastMember601; ++p)
        storedMembers.append(stored.value(p));
    // Members the user left as loaded keep their stored ports, in their positions.
    const std::optional<QVector<QVariant>> members =
        found && !ColumnCellsEdited(grid, c, kFirstMemberRow601, grid.Rows() - 1)
            ? std::optional<QVector<QVariant>>(storedMembers)
            : MembersToStore(grid, c, kFirstMemberRow601, grid.Rows() - 1, kLastMember601 - kFirstMember + 1,
                             tenantIndex, storedMembers, ports);
    // All conversions above have run by now, so the user may be told of more than one refused cell
    // in the column.
    if (!name || !type || !option || !value1 || !value2 || !destination || !value3 || !members)
        return false;
    values.append({kName601, *name});
    values.append({2, *type});
    values.append({3, *option});
    values.append({4, *value1});
    values.append({5, *value2});
    values.append({6, *destination});
    values.append({56, *value3});
    for (int k = 0; k < members->size(); ++k)
        values.append({kFirstMember + k, members->at(k)});
    // The same limits as in FillColumn601, written as "greater than": above 105 is 106 and up.
    // Below a limit the position is not written at all.
    if (version > 105) {
        const std::optional<QVariant> option2 =
            gCountryId == 13 ? at(9, 57, [&] { return CountryOptionToStore(grid, c, stored.value(57)); }) : code(9, 57, 20);
        if (!option2)
            return false;
        values.append({57, *option2});
    }
    // Option 3 from row 10 on kinds 1-16, from row 11 on kinds 30-37; option 4 from row 11.
    if (version > 121 && kind <= 16) {
        const std::optional<QVariant> option3 = code(10, 58, 20);
        if (!option3)
            return false;
        values.append({58, *option3});
    }
    if (version > 205 && kind <= 16) {
        const std::optional<QVariant> option4 = code(11, 59, 20);
        if (!option4)
            return false;
        values.append({59, *option4});
    } else if (version > 205 && kind >= 30) {
        const std::optional<QVariant> option3 = code(11, 58, 20);
        if (!option3)
            return false;
        values.append({58, *option3});
    }
    // A table with fewer columns takes what it has room for; positions beyond its last field are
    // skipped without failing the save.
    for (const auto& [p, v] : values) {
        if (p < record.FieldCount() && !record.SetValue(p, v))
            return false;
    }
    return true;
}

bool SaveColumn6011(FlexGrid& grid, Recordset& record, int c, int tenantIndex, const QVector<QVariant>& stored,
                    bool found, const QHash<QString, qint64>& ports)
{
    // The item whose text is "0" serves as the blank choice for the type, and the item 10 above it
    // for the option, whose codes are shown 10 higher.
    const int zeroId = ItemIdOfText(QStringLiteral("0")).value_or(0);
    const auto byte = [&](int row, int p, int fallback) {
        return CellToStore(grid, row, c, found, stored.value(p), [&] { return ByteCellToStore(grid, row, c, fallback); });
    };
    const std::optional<QVariant> type = CodeCellToStore(grid, 3, c, 0, zeroId, found, stored.value(2));
    const std::optional<QVariant> option = CodeCellToStore(grid, 4, c, 10, zeroId + 10, found, stored.value(3));
    const std::optional<QVariant> value1 = byte(5, 4, 0);
    const std::optional<QVariant> value2 = byte(6, 5, kValue2Default);
    const std::optional<QVariant> name = CellToStore(grid, 2, c, found, stored.value(kName6011), [&]() -> std::optional<QVariant> {
        return CutToByteLength(TrimBlanks(grid.TextMatrix(2, c)), 11);
    });
    if (!type || !option || !value1 || !value2 || !name)
        return false;
    QVector<std::pair<int, QVariant>> values{{2, *type}, {3, *option}, {4, *value1}, {5, *value2}, {kName6011, *name}};
    // Each cell is converted on its own and keeps its position, so gaps between members survive,
    // unlike on 601. Row 7, the destination, is handled as a station as well; packed digits are
    // not accepted here.
    for (int row = 7; row < grid.Rows() && row - 1 < kName6011; ++row) {
        const QVariant before = stored.value(row - 1);
        const std::optional<QVariant> port = CellToStore(grid, row, c, found, before, [&] {
            return StationCellToStore(grid, row, c, tenantIndex, before, ports);
        });
        if (!port)
            return false;
        values.append({row - 1, *port});
    }
    for (const auto& [p, v] : values) {
        if (p < record.FieldCount() && !record.SetValue(p, v))
            return false;
    }
    return true;
}

}  // namespace

void LoadStationGroupSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(mmc, tenantIndex);
    const QVector<NumberedPilot> pilots = NumberedPilots(kDevicePilot, PilotBase(mmc), tenantIndex);
    const StoredColumns columns(QString::number(mmc));

    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    const int firstMemberRow = Is6011(mmc) ? kFirstMemberRow6011 : kFirstMemberRow601;
    for (int r = firstMemberRow; r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, GetLangText(kTextMembers) + QString::number(r - firstMemberRow + 1));
    grid.SetCols(grid.FixedCols() + int(pilots.size()));
    int running = grid.FixedCols();
    for (const NumberedPilot& pilot : pilots) {
        // A pilot whose group has no record still gets a column, filled with defaults from a null
        // record. The pointer stays valid because the records are not changed during the loop.
        const auto found = records.constFind(pilot.group);
        const QVector<QVariant>* record = found != records.constEnd() ? &*found : nullptr;
        // More than a heading: SaveStationGroupSheet reads the group number back from this cell to
        // find the record.
        grid.SetTextMatrix(0, running, QString::number(pilot.group));
        grid.SetTextMatrix(1, running, pilot.number);
        if (Is6011(mmc))
            FillColumn6011(grid, running, pilot.group, record, tenantIndex, columns);
        else
            FillColumn601(grid, running, pilot.group, record, tenantIndex, columns);
        grid.SetColAlignment(running, FlexGrid::AlignCenterCenter);
        grid.SetColWidth(running, 1600);
        ++running;
    }
    grid.SetCols(running);
    if (Is6011(mmc)) {
        grid.SetRowHeightMin(0);
        // Hides the group numbers on 6011; their texts stay in the cells for the save.
        grid.SetRowHeight(0, 0);
    } else {
        HideUnused601(grid);
    }
}

bool SaveStationGroupSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    // The tenant is fixed by the filter, so the group number alone identifies a record in the
    // search below.
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc), QStringLiteral("tenant_no = ?"), {tenantIndex});
    if (!table.IsOpen())
        return false;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const QString groupText = TrimBlanks(grid.TextMatrix(0, c));
        const std::int32_t group = CellWholeNumber(groupText);
        // A column without a usable group number ends the save before anything of that column is
        // written. 255 is excluded.
        if (groupText.isEmpty() || group < 0 || group > 254) {
            ReportUnstorableCell(grid, 0, c);
            return false;
        }
        // Group 0 of kinds 17-29 lives in 6000; a column the user left as it was keeps its
        // record (or its lack of one).
        if (!Is6011(mmc) && group == 0 && gSystemKind >= 17 && gSystemKind <= 29)
            continue;
        // Rows 0 and 1 hold the group and the pilot's number and don't count as edits. A group
        // without a record thus gets one when the user changes something in its column, not merely
        // by saving the sheet.
        if (!ColumnCellsEdited(grid, c, 2, grid.Rows() - 1))
            continue;
        const bool found = table.FindFirst([group](const Recordset& rs) { return NumberAt(rs, 1) == group; });
        // A copy of the record as it was before editing. For a new group it keeps its full length
        // but holds Nulls, so the conversions can ask for a position in either case.
        QVector<QVariant> stored(table.FieldCount());
        for (int p = 0; found && p < table.FieldCount(); ++p)
            stored[p] = table.Value(p);
        // The search has left the table on the group's record, so Edit applies to it; otherwise a
        // new record is begun and given its two key fields first.
        if (found) {
            if (!table.Edit())
                return false;
        } else if (!table.AddNew() || !table.SetValue(0, tenantIndex) || !table.SetValue(1, group)) {
            table.CancelUpdate();
            return false;
        }
        const bool set = Is6011(mmc) ? SaveColumn6011(grid, table, c, tenantIndex, stored, found, ports)
                                     : SaveColumn601(grid, table, c, tenantIndex, stored, found, ports);
        // A refused cell or a failed update drops the pending record and ends the save; the
        // columns to the right are not tried.
        if (!set || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintStationGroups(PrintTexts& texts, Recordset& plan, int mmc)
{
    const int kind = gSystemKind;
    const std::optional<int> base = PilotBase(mmc);
    const auto caption = [&texts](int id, int width) { return CaptionCell(GetTextById(texts.captions, id), width); };
    const QString lead(7, QLatin1Char(' '));
    // Eight members on 6011; on 601 as many as the sheet leaves visible for the kind.
    int count = 8;
    if (!Is6011(mmc)) {
        if ((kind >= 1 && kind <= 4) || (kind >= 9 && kind <= 16) || (kind >= 30 && kind <= 33))
            count = 32;
        else if ((kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37))
            count = 48;
        else
            count = 16;
    }
    MemberListForm form;
    form.opening = lead + CaptionCell(GetLangText(kTextMembers), 11);
    form.perLine = 5;
    form.continuation = QString(20, QLatin1Char(' '));
    // 601 has member numbers up to 48 and prints them as "01", while 6011 stays within one digit.
    form.twoDigits = !Is6011(mmc);
    const int nameColumn = Is6011(mmc) ? kName6011 : kName601;
    const StoredColumns columns(QString::number(mmc));
    ForEachNumberedGroup(mmc, QStringLiteral("grp_no"), plan, base, GroupHeading::OwnLine,
                         [&](Recordset& rows, const QString& pilot, int t) {
                             PrintLine(QStringLiteral("(") + FillTo(pilot, 4) + QStringLiteral(") ") + caption(2, 11)
                                       + columns.Text(nameColumn, rows.ValueRef(nameColumn)).trimmed());
                             // The left half is filled to 35 characters so that the second caption
                             // of each line starts in the same column.
                             PrintLine(lead + FillTo(caption(3, 11) + CodeText(texts.items, rows.Value(2), 0), 22 + 13)
                                       + caption(5, 15) + ByteOr(rows.Value(4), QStringLiteral("0")));
                             PrintLine(lead + FillTo(caption(4, 11) + CodeText(texts.items, rows.Value(3), 10), 22 + 13)
                                       + caption(6, 15) + ByteOr(rows.Value(5), QStringLiteral("35")));
                             // A destination of packed digits prints its digits.
                             const QString destination = StoredPort(rows.Value(6)) ? DestinationText(rows.Value(6), t)
                                                                                  : GetLangText(kTextNone);
                             // The lines of the other branch read positions 56 to 58, which belong
                             // to the 601 record; the 6011 layout ends with the name in 15.
                             if (Is6011(mmc)) {
                                 PrintLine(lead + FillTo(caption(7, 11) + destination, 22 + 13));
                             } else {
                                 PrintLine(lead + FillTo(caption(7, 11) + destination, 22 + 13) + caption(8, 15)
                                           + ByteOr(rows.Value(56), QStringLiteral("0")));
                                 // In country 13 option 2 is stored from 30, as the sheet shows it.
                                 PrintLine(lead + FillTo(caption(9, 11) + CodeText(texts.items, rows.Value(57), gCountryId == 13 ? 30 : 20), 22 + 13)
                                           + caption(10, 15) + CodeText(texts.items, rows.Value(58), 20));
                             }
                             PrintMemberList(plan, rows, kFirstMember, count, t, form);
                         });
}

}  // namespace tlm
