// The entry tables of 759-765.
//   759   named entries with six typed destinations (type 1 a port, type 2 a port from the
//         base port), an option and three small numbers; a destination whose port has no
//         number in the tenant keeps its value.
//   760   per tenant, named entries at the positions of their rows with eight options.
//   761   per tenant, eight entries of a kind, a value in hundredths (plain on country 13)
//         and a name.
//   762   a number per entry of the layout (unset shows 100, prints blank).
//   765   a list of texts (rows past 50 hidden on kinds 9-16).
// A save writes the entries the user changed, in place.

#include "mmc/740/Sheets740.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QSet>

namespace tlm {

namespace {

// Item ids of the destination types. The stored type code counts from the first of them, so code 0
// is item 30, code 1 is item 31 and code 2 is item 32.
constexpr int kNoDestination = 30;
constexpr int kPortDestination = 31;
constexpr int kBaseDestination = 32;
constexpr int kNameBytes759 = 16;
constexpr int kNameBytes760 = 10;
constexpr int kNameBytes761 = 10;
constexpr int kTextBytes765 = 16;
constexpr int kUnsetValue762 = 100;

// ---- 759 --------------------------------------------------------------------------------

int BasePort759()
{
    // The loader adds this base and the saver subtracts it, so a stored type 2 destination means a
    // different port on another system kind: 5 is port 677 on kinds 30 to 33 and port 1517 on the
    // rest.
    return gSystemKind >= 30 && gSystemKind <= 33 ? 672 : 1512;
}

// The destination's text for its type item (30-32), in the tenant.
QString DestinationText759(int typeId, const QVariant& value, int tenantIndex)
{
    // This test has to come before the next line, which dereferences the number of the value
    // without checking it.
    if (IsUnsetPort(value) || typeId == kNoDestination)
        return {};
    const qint64 port = *NumberFromValue(value) + (typeId == kBaseDestination ? BasePort759() : 0);
    return PortNumberText(port, tenantIndex);
}

// Turns a stored type code into its item id. An unset code counts as "None"; a code that gives no
// item becomes -1, which equals none of the three ids and is therefore handled as a plain port by
// both the loader and the saver.
int TypeIdOf(const QVariant& stored)
{
    return IsUnsetCode(stored) ? kNoDestination : ItemIdOfCode(stored, kNoDestination).value_or(-1);
}

// Fills the sheet from the table read once and keyed by entry number. Grid row r shows entry r -
// 1, so row 1 is entry 0; Save759 uses the same mapping, and the two must stay in step.
void Load759(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TableRecords(759), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        if (found == entries.cend()) {
            // Columns 1 to 13 are the name and the six pairs of type and number.
            for (int c = grid.FixedCols(); c <= 13; ++c)
                grid.SetTextMatrix(r, c, QString());
            // The setting shows the item of the code a new entry stores (0), as an entry
            // holding 0 shows it; the numbers show 0.
            grid.SetTextMatrix(r, 14, GetTextById(gLoadItemRs, 0));
            for (int c = 15; c <= 17; ++c)
                grid.SetTextMatrix(r, c, GetTextById(gLoadItemRs, 10));
            continue;
        }
        const TableRow& entry = *found;
        grid.SetTextMatrix(r, 1, TrimmedStoredText(ValueAt(entry, 1), kNameBytes759));
        // Destination k takes two neighbouring grid columns but two separate blocks of the record:
        // the types are in columns 8 to 13 and the values in 2 to 7. For k = 2 the grid columns 6
        // and 7 show the stored columns 10 and 4.
        for (int k = 0; k < 6; ++k) {
            const QVariant type = ValueAt(entry, 8 + k);
            const int typeId = TypeIdOf(type);
            const QString typeText = GetTextById(gLoadItemRs, typeId);
            grid.SetTextMatrix(r, 2 + 2 * k, typeText);
            // The texts are compared here, not the ids, so the number stays blank for a type that
            // reads the same as "None". A type of -1 with another text goes on and shows its value
            // as a port.
            grid.SetTextMatrix(r, 3 + 2 * k, typeText == GetTextById(gLoadItemRs, kNoDestination)
                                                 ? QString()
                                                 : DestinationText759(typeId, ValueAt(entry, 2 + k), tenantIndex));
        }
        grid.SetTextMatrix(r, 14, ItemOfCode(gLoadItemRs, ValueAt(entry, 14), 0));
        for (int c = 15; c <= 17; ++c) {
            const QVariant v = ValueAt(entry, c);
            grid.SetTextMatrix(r, c, ByteNumberText(v, GetTextById(gLoadItemRs, 10)));
        }
    }
}

// The value of destination k (0-5) of row r for the type item the sheet shows; nothing
// when the number can't be stored.
std::optional<QVariant> Destination759(FlexGrid& grid, int r, int k, int typeId, int tenantIndex, const TableRow& before)
{
    const int col = 3 + 2 * k;
    const QString number = TrimBlanks(grid.TextMatrix(r, col));
    // Every type but "None" is a port, as the loader shows it: a group counts from the base
    // port, a type without item text is the port itself.
    if (typeId == kNoDestination)
        return QVariant(kNoPort);
    // The old value and the old type come from the row as it was before this save touched it,
    // because the caller has already put the new type into the row it is building.
    const QVariant stored = ValueAt(before, 2 + k);
    if (number.isEmpty()) {
        // A destination the sheet could not show (no number in the tenant) stays.
        const bool sameType = TypeIdOf(ValueAt(before, 8 + k)) == typeId;
        // Running the loader's own conversion again tells a number the user cleared from one that
        // was never visible. With type 31 and stored port 40 that has no number in the tenant, the
        // cell was blank from the start and 40 is kept; had port 40 a number, the blank would mean
        // it was removed.
        if (sameType && !IsUnsetPort(stored) && DestinationText759(typeId, stored, tenantIndex).isEmpty())
            return stored;
        return QVariant(kNoPort);
    }
    const std::optional<qint64> port = StationPortOfNumber(std::uint8_t(tenantIndex), number);
    if (!port)
        return QVariant(kNoPort);
    // A type without a known item is stored here like a port, without the base, which mirrors
    // DestinationText759.
    if (typeId != kBaseDestination)
        return QVariant(*port);
    // A port below the base would come out negative. On kind 30, port 677 is stored as 5, while
    // port 600 is refused because the base is 672.
    if (*port < BasePort759()) {
        ReportUnstorableCell(grid, r, col);
        return std::nullopt;
    }
    return QVariant(*port - BasePort759());
}

// Works in two passes: first the edited rows are converted into a list of writes, then the list is
// written. A refused cell returns false during the first pass, before anything has reached the
// table.
bool Save759(FlexGrid& grid, int tenantIndex)
{
    // Only an entry the user changed is written, in place (a new row for an entry without
    // one); a cell left as loaded keeps its stored value.
    const QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("759"));
    // The map and the list of writes hold pointers to the records read above, so that vector must
    // stay alive and unchanged until the last write.
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 0);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, 17))
            continue;
        const StoredRecord* record = byEntry.value(r - 1, nullptr);
        // A new entry starts as 18 zeros: the entry number, the name, six values, six types, the
        // option and three numbers.
        TableRow row = record ? record->values : TableRow(18, QVariant(0));
        // The code below indexes up to column 17, so a shorter record ends the save here.
        if (row.size() < 18)
            return false;
        if (!record) {
            // The zeros of a new row do not suit the six destination values, where 0 would stand
            // as a port number; they start as kNoPort.
            row[0] = r - 1;
            for (int p = 2; p <= 7; ++p)
                row[p] = kNoPort;
        }
        // This copy is taken after the defaults are set, so that a new entry has them as its
        // earlier values. The conversions below compare with it while the row itself changes.
        const TableRow before = row;
        // The name is trimmed first and cut to its byte length afterwards, so leading blanks use
        // up none of the 16 bytes. A cleared name is stored as a null value, not as empty text.
        row[1] = ValueToStore(grid, r, 1, before.at(1), [&] {
            const QString name = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 1)), kNameBytes759);
            return name.isEmpty() ? QVariant() : QVariant(name);
        });
        for (int k = 0; k < 6; ++k) {
            const std::optional<QVariant> type = CodeToStore(grid, r, 2 + 2 * k, kNoDestination, kNoDestination,
                                                             before.at(8 + k), kBaseDestination);
            if (!type)
                return false;
            row[8 + k] = *type;
            // The value depends on both cells of the pair, so a change to either one converts it
            // again. On kind 30, switching the type from 31 to 32 with the number of port 677 left
            // alone changes the stored value from 677 to 5.
            if (!grid.CellEdited(r, 2 + 2 * k) && !grid.CellEdited(r, 3 + 2 * k))
                continue;
            const int typeId = TypeIdOf(*type);
            const std::optional<QVariant> destination = Destination759(grid, r, k, typeId, tenantIndex, before);
            if (!destination)
                return false;
            row[2 + k] = *destination;
        }
        const std::optional<QVariant> option = CodeToStore(grid, r, 14, 0, 0, before.at(14), 9);
        if (!option)
            return false;
        row[14] = *option;
        // These three numbers are chosen from items that start at id 10, so their codes count from
        // there, as the loader's fallback text does.
        for (int c = 15; c <= 17; ++c) {
            const std::optional<QVariant> value = CodeToStore(grid, r, c, 10, 10, before.at(c));
            if (!value)
                return false;
            row[c] = *value;
        }
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(QStringLiteral("759"), record, row))
            return false;
    }
    return true;
}

// ---- 760 ------------------------------------------------------------------------------------

void Load760(FlexGrid& grid, int tenantIndex)
{
    // The entries are keyed by column 2, the position within the tenant. Positions count from 0
    // and are also shown that way, unlike the entries of 759 and 761, whose labels start at 1.
    const QHash<qint64, TableRow> entries = RecordsByKey(TableRecords(760, tenantIndex), 2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int e = r - grid.FixedRows();
        grid.SetTextMatrix(r, 0, QString::number(e));
        const auto found = entries.constFind(e);
        const QString name = found == entries.cend() ? QString() : TrimmedStoredText(ValueAt(*found, 3), kNameBytes760);
        // The name decides whether an entry exists for the sheet: a record without one shows as an
        // empty row, even if it holds settings.
        if (name.isEmpty()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        grid.SetTextMatrix(r, 1, name);
        // Grid column c shows stored column c + 2, so the first setting in grid column 2 comes
        // from stored column 4.
        for (int c = 2; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, ItemOfCode(gLoadItemRs, ValueAt(*found, c + 2), 0));
    }
}

// Sorts the edited rows into deletions and writes before touching the table, so a cell that can't
// be stored stops the save while the table is still as it was.
bool Save760(FlexGrid& grid, int tenantIndex)
{
    // Only an entry the user changed is written, in place (a new row for an entry without
    // one); an entry whose name was cleared goes. A cell left as loaded keeps its value.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("760"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 2);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    QVector<qint64> dropped;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, grid.Cols() - 1))
            continue;
        const int e = r - grid.FixedRows();
        const StoredRecord* record = byEntry.value(e, nullptr);
        const QString name = TrimBlanks(grid.TextMatrix(r, 1));
        // A blank name on an edited row deletes its record, whatever the other cells hold. Without
        // a record there is nothing to do, so settings entered without a name are not stored.
        if (name.isEmpty()) {
            if (record)
                dropped.append(record->rowid);
            continue;
        }
        // A new row starts with 12 null values. The tenant, position, name and settings are filled
        // in below; column 1 stays null.
        TableRow row = record ? record->values : TableRow(12);
        if (row.size() < 12)
            return false;
        if (!record) {
            row[0] = tenantIndex;
            row[2] = e;
        }
        const TableRow before = row;
        row[3] = ValueToStore(grid, r, 1, before.at(3), [&] { return QVariant(CutToByteLength(name, kNameBytes760)); });
        for (int c = 2; c < grid.Cols() && c + 2 < row.size(); ++c) {
            // For an existing record, the earlier code is passed along so that an untouched cell
            // can keep it. A new entry has no earlier code, so its settings are taken from what
            // the cells show.
            const std::optional<QVariant> code =
                record ? CodeToStore(grid, r, c, 0, 0, before.at(c + 2)) : ShownCode(grid, r, c, 0, 0);
            if (!code)
                return false;
            row[c + 2] = *code;
        }
        writes.append({record, row});
    }
    // The deletions go by rowid and run after all conversions have succeeded.
    gSql = QStringLiteral("DELETE FROM \"760\" WHERE rowid = ?");
    for (qint64 rowid : dropped) {
        if (!gCustomerDb.Execute(gSql, {rowid}))
            return false;
    }
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(QStringLiteral("760"), record, row))
            return false;
    }
    return true;
}

// ---- 761 ------------------------------------------------------------------------------------

QString ValueText761(const QVariant& stored)
{
    // An unset value shows as a plain 0, without decimals. The test also protects the dereference
    // in the return below.
    if (IsUnsetPort(stored))
        return QStringLiteral("0");
    return HundredthsText(*NumberFromValue(stored));
}

// The hundredths a 761 value cell stores: a number, or on countries other than 13 a
// decimal number with up to two decimals (1.5 is 150); blank stores 0. Nothing, after
// telling the user, for another text or a value past the column's range.
std::optional<QVariant> Hundredths(FlexGrid& grid, int r, int c)
{
    const QString text = TrimBlanks(grid.TextMatrix(r, c));
    if (text.isEmpty())
        return QVariant(0);
    // The sign applies to the whole value ("-0.05" is -5, below the column's range).
    const bool negative = text.startsWith(QLatin1Char('-'));
    // The sign is taken off before parsing, since "-0.05" has a whole part of 0 that could not
    // carry it. The value gets its sign back further down.
    const QString digits = negative ? text.mid(1) : text;
    bool ok = false;
    qint64 value = -1;
    const int point = digits.indexOf(QLatin1Char('.'));
    // A second minus is refused here, because toLongLong would accept the rest of "--5" as -5 and
    // the two signs would cancel out.
    if (digits.startsWith(QLatin1Char('-'))) {
        ok = false;
    } else if (point < 0) {
        // Text without a point is read as the hundredths themselves: 150 stores 150, the same as
        // 1.50 does.
        value = digits.toLongLong(&ok);
    } else if (gCountryId != 13) {
        const QString whole = digits.left(point);
        QString fraction = digits.mid(point + 1);
        // An empty whole part counts as 0, so ".5" is 0 * 100 + 50 = 50.
        bool wholeOk = whole.isEmpty();
        const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&wholeOk);
        // The length is checked before the padding, which turns "5" into "50" and an empty
        // fraction into "00", so "1." stores 100. A fraction of three digits fails this check.
        bool fractionOk = fraction.size() <= 2;
        fraction = fraction.leftJustified(2, QLatin1Char('0'));
        const qint64 cents = fraction.toLongLong(&ok);
        // toLongLong also accepts a sign, so "1.+5" would pass without the two digit checks. The
        // padding guarantees that both characters exist.
        ok = ok && wholeOk && fractionOk && fraction.at(0).isDigit() && fraction.at(1).isDigit();
        value = units * 100 + cents;
    }
    if (negative)
        value = -value;
    // The largest value accepted is 32767, which is 327.67 when shown with decimals.
    if (!ok || value < 0 || value > 32767) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return QVariant(value);
}

void Load761(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TableRecords(761, tenantIndex), 2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        // A missing entry looks like one with an unset kind and value: the percent sign, 0 and no
        // name.
        if (found == entries.cend()) {
            grid.SetTextMatrix(r, 1, QStringLiteral("%"));
            grid.SetTextMatrix(r, 2, QStringLiteral("0"));
            grid.SetTextMatrix(r, 3, QString());
            continue;
        }
        const QVariant kind = ValueAt(*found, 1);
        grid.SetTextMatrix(r, 1, IsUnsetCode(kind) ? QStringLiteral("%") : ItemOfCode(gLoadItemRs, kind, 0));
        grid.SetTextMatrix(r, 2, ValueText761(ValueAt(*found, 3)));
        grid.SetTextMatrix(r, 3, TrimBlanks(StoredText(ValueAt(*found, 4))));
    }
}

bool Save761(FlexGrid& grid, int tenantIndex)
{
    // Only an entry the user changed is written, in place (a new row for an entry without
    // one); a cell left as loaded keeps its stored value.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("761"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 2);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, 3))
            continue;
        // The entry number comes from the label the loader put in column 0, less one; the row
        // position is used when the label is not a number.
        const std::optional<int> shown = TypedNumber(grid.TextMatrix(r, 0));
        const int entry = shown ? *shown - 1 : r - 1;
        const StoredRecord* record = byEntry.value(entry, nullptr);
        TableRow row = record ? record->values : TableRow{tenantIndex, 0, entry, 0, QString()};
        if (row.size() < 5)
            return false;
        const TableRow before = row;
        const std::optional<QVariant> kind = CodeToStore(grid, r, 1, 0, 0, before.at(1));
        if (!kind)
            return false;
        // Hundredths has already told the user when it gives nothing, so the save can stop here
        // without a further message.
        const std::optional<QVariant> value = ValueToStore(grid, r, 2, before.at(3), [&] { return Hundredths(grid, r, 2); });
        if (!value)
            return false;
        row[1] = *kind;
        row[3] = *value;
        // A cleared name is stored as empty text here, where 759 and 765 store a null value.
        row[4] = ValueToStore(grid, r, 3, before.at(4),
                              [&] { return QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 3)), kNameBytes761)); });
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(QStringLiteral("761"), record, row))
            return false;
    }
    return true;
}

// ---- 762 ------------------------------------------------------------------------------------

void Load762(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TableRecords(762), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The entry number is read from column 0 of the layout, not derived from the row position,
        // so the layout may list entries in any order or with gaps. Save762 finds its entries the
        // same way.
        const std::optional<qint64> entry = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
        const auto found = entry ? entries.constFind(*entry) : entries.cend();
        const QVariant value = found == entries.cend() ? QVariant() : ValueAt(*found, 2);
        const QString shown = IsUnsetPort(value) ? QString() : StoredNumberText(value, kWordColumn);
        // No record, an unset value and a number outside the word range all end up as an empty
        // text and show 100.
        grid.SetTextMatrix(r, 2, shown.isEmpty() ? QString::number(kUnsetValue762) : shown);
    }
}

bool Save762(FlexGrid& grid)
{
    // Only an entry the user changed is written, in place (a new row for an entry without
    // one).
    const QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("762"));
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 0);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> entry = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
        // The 100 shown for an unset entry is a display default; it is not stored just because the
        // sheet is saved, since a row needs an edited value cell to be written.
        if (!entry || !grid.CellEdited(r, 2))
            continue;
        const std::optional<QVariant> value = WholeNumberToStore(grid, r, 2, 0, 999, kUnsetValue762);
        if (!value)
            return false;
        const StoredRecord* record = byEntry.value(*entry, nullptr);
        TableRow row = record ? record->values : TableRow{*entry, QVariant(), QVariant()};
        if (row.size() < 3)
            return false;
        row[2] = *value;
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!WriteRecord(QStringLiteral("762"), record, row))
            return false;
    }
    return true;
}

// ---- 765 ------------------------------------------------------------------------------------

void Load765(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TableRecords(765), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        grid.SetTextMatrix(r, 1, found == entries.cend() ? QString() : TrimmedStoredText(ValueAt(*found, 1), kTextBytes765));
    }
    // The minimum height has to be lowered first, or it could keep the rows below from shrinking
    // to 0.
    grid.SetRowHeightMin(0);
    if (IsSmallSystemKind()) {
        // Row 51 is entry 50, so entries 0 to 49 stay visible.
        for (int r = 51; r < grid.Rows(); ++r)
            grid.SetRowHeight(r, 0);
    }
}

bool Save765(FlexGrid& grid)
{
    // Only a text the user changed is written, into its entry in place (a new entry when it
    // has none); a cleared text leaves its entry with nothing set.
    const QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("765"));
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 0);
    // Each text is written as soon as it is converted. No text can be refused here, as one that is
    // too long is simply cut, so there is no need to collect the writes first.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // Rows the loader hid by height 0 are passed over, so the stored texts past row 50 remain
        // on the small kinds.
        if (!grid.CellEdited(r, 1) || grid.RowHeight(r) == 0)
            continue;
        const StoredRecord* record = byEntry.value(r - 1, nullptr);
        TableRow row = record ? record->values : TableRow{r - 1, QVariant()};
        if (row.size() < 2)
            return false;
        const QString text = CutToByteLength(TrimBlanks(grid.TextMatrix(r, 1)), kTextBytes765);
        row[1] = text.isEmpty() ? QVariant() : QVariant(text);
        if (!WriteRecord(QStringLiteral("765"), record, row))
            return false;
    }
    return true;
}

QString TenantHeading(int tenantIndex)
{
    return QStringLiteral("(") + GetLangText(8000) + QString::number(tenantIndex + 1) + QStringLiteral(")");
}

}  // namespace

// Formats hundredths with two decimals, or as the plain number on country 13. The sign is handled
// apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05", 105 gives "1.05".
QString HundredthsText(qint64 value)
{
    if (gCountryId == 13)
        return QString::number(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const qint64 v = value < 0 ? -value : value;
    return sign + QString::number(v / 100) + QStringLiteral(".") + QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

void LoadEntrySheet750(FlexGrid& grid, int mmc, int tenantIndex)
{
    // Clears the scrollable cells and leaves the fixed ones, so labels that come from the layout
    // survive for the loaders that read them.
    grid.Clear(FlexGrid::ClearScrollable);
    switch (mmc) {
    case 759: Load759(grid, tenantIndex); break;
    case 760: Load760(grid, tenantIndex); break;
    case 761: Load761(grid, tenantIndex); break;
    case 762: Load762(grid); break;
    case 765: Load765(grid); break;
    default: break;
    }
}

bool SaveEntrySheet750(FlexGrid& grid, int mmc, int tenantIndex)
{
    switch (mmc) {
    case 759: return Save759(grid, tenantIndex);
    case 760: return Save760(grid, tenantIndex);
    case 761: return Save761(grid, tenantIndex);
    case 762: return Save762(grid);
    case 765: return Save765(grid);
    // An MMC without an entry sheet here has nothing to save, which counts as success.
    default: return true;
    }
}

void PrintNamedEntries760(PrintTexts& texts)
{
    const QString entryLabel = GetTextById(texts.captions, 0);
    const QString nameLabel = GetTextById(texts.captions, 1);
    const QString settingsLabel = GetTextById(texts.captions, 2);
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"760\" WHERE tenant_no = ? ORDER BY entry_no, rowid"), {t});
        if (rows.IsEmpty()) {
            PrintLine(TenantHeading(t) + GetLangText(2247));
            continue;
        }
        PrintLine(TenantHeading(t));
        // Prints one block per stored row, in entry order. A record without a name is printed too,
        // although the sheet shows it as empty.
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            // An entry beyond its column is no row of the sheet, as an unset one.
            const QVariant entry = rows.Value(2);
            const QString entryText = IsUnsetPort(entry) ? QString() : StoredNumberText(entry, kWordColumn);
            if (entryText.isEmpty())
                continue;
            const QString name = TrimmedStoredText(rows.ValueRef(3), kNameBytes760);
            PrintLine(QStringLiteral("(") + entryLabel + QStringLiteral(": ") + FillTo(entryText, 5)
                      + FillTo(nameLabel + QStringLiteral(": ") + name, 21) + QStringLiteral(")"));
            QString line = QStringLiteral(" ") + settingsLabel + QStringLiteral(" : ");
            // Setting k is in stored column k + 3, so the eight settings come from columns 4 to
            // 11. The padding goes before the closing parenthesis, to line the settings up from
            // one entry to the next.
            for (int k = 1; k <= 8; ++k)
                line += FillTo(QString::number(k) + QStringLiteral("(") + ItemOfCode(texts.items, rows.Value(k + 3), 0), 5)
                    + QStringLiteral(")  ");
            PrintLine(line);
        }
    }
}

void PrintKindEntries761(PrintTexts& texts)
{
    for (int t = 0; t <= 1; ++t) {
        const QVector<TableRow> rows = TableRecords(761, t);
        if (rows.isEmpty()) {
            PrintLine(TenantHeading(t) + GetLangText(2247));
            continue;
        }
        PrintLine(TenantHeading(t));
        const QHash<qint64, TableRow> entries = RecordsByKey(rows, 2);
        // The eight entries are printed by number, not by stored row, so a gap gets its own line
        // with text 2247. Line j looks up entry j - 1.
        for (int j = 1; j <= 8; ++j) {
            QString line = GetTextById(texts.captions, 0) + QString::number(j) + QStringLiteral(": ");
            const auto found = entries.constFind(j - 1);
            if (found == entries.cend()) {
                PrintLine(line + GetLangText(2247));
                continue;
            }
            const TableRow& row = *found;
            const QVariant value = ValueAt(row, 3);
            line += FillTo(GetTextById(texts.captions, 3) + QStringLiteral("(") + TrimBlanks(StoredText(ValueAt(row, 4))), 19)
                + QStringLiteral(")  ");
            line += FillTo(GetTextById(texts.captions, 1) + QStringLiteral("(") + ItemOfCode(texts.items, ValueAt(row, 1), 0), 20)
                + QStringLiteral(")  ");
            // An unset value prints as 00.00, which sets it apart from a stored 0: that one goes
            // through HundredthsText and prints 0.00, or 0 on country 13.
            line += GetTextById(texts.captions, 2) + QStringLiteral("(")
                + (IsUnsetPort(value) ? QStringLiteral("00.00)") : HundredthsText(*NumberFromValue(value)) + QStringLiteral(")"));
            PrintLine(line);
        }
    }
}

void PrintNumberedEntries762(PrintTexts& texts)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"762\" ORDER BY rowid")), 0);
    QString line;
    // Entries 0 to 6 share one line. Their captions use every second id from 4, so entry 3 has
    // caption 10. An unset entry prints as blanks three wide, not as the 100 of the sheet.
    for (int j = 0; j <= 6; ++j) {
        const auto found = entries.constFind(j);
        const QVariant value = found == entries.cend() ? QVariant() : ValueAt(*found, 2);
        const QString shown = IsUnsetPort(value) ? QString() : StoredNumberText(value, kWordColumn);
        line += GetTextById(texts.captions, 4 + 2 * j) + QStringLiteral("(") + AlignRight(shown, 3) + QStringLiteral(")  ");
    }
    PrintLine(line);
}

}  // namespace tlm
