// The per-port wireless sheets: IP phone ports (840), wireless IP phones (846), port flags
// (849) and the handset list (844).

#include "mmc/840/Load840.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tlm {

namespace {

// The record of the row's port as stored values by position.
TableRow RecordValues(const Recordset& record)
{
    // Copying the record into a TableRow lets the writers read it by position through ValueAt, as
    // they do rows from ReadTableRows.
    TableRow row;
    row.reserve(record.FieldCount());
    for (int p = 0; p < record.FieldCount(); ++p)
        row.append(record.Value(p));
    return row;
}

// Loads the per-port sheet: the grid's station rows of the MMC, each filled with its port's
// record (nullptr when it has none).
template <typename Fill>
void LoadPortRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, Fill fill)
{
    LoadStationRows(grid, mmc, tenantIndex, [&](int r, Recordset* record) {
        if (!record) {
            fill(r, nullptr);
            return;
        }
        // The row lives only for this one call of fill, so a fill function must not keep the
        // pointer it gets.
        const TableRow row = RecordValues(*record);
        fill(r, &row);
    });
}

// ---- 840 -------------------------------------------------------------------------------------

constexpr int kRemoteCol840 = 21;
constexpr int kRemoteWidth840 = 2500;

// A port without a record: the settings a new phone gets.
void WritePortDefaults840(FlexGrid& grid, int r, ItemTexts840& item)
{
    // Every cell that WritePortRecord840 can write is written here too, under the same version
    // tests. A column added to one must be added to the other, or a reload would leave the text of
    // an earlier port in place.
    for (int c = 2; c <= 5; ++c)
        grid.SetTextMatrix(r, c, QString());
    grid.SetTextMatrix(r, 6, item(0));
    grid.SetTextMatrix(r, 7, item(10));
    grid.SetTextMatrix(r, 8, item(21));
    if (gDbVersion > 205) {
        grid.SetTextMatrix(r, 9, item(31));
        grid.SetTextMatrix(r, 10, item(32));
        grid.SetTextMatrix(r, 11, QStringLiteral("00000000"));
        // These two numbers belong to a port without a record. A record whose byte pair is unset
        // shows 0 instead, since PairValue840 counts unset bytes as 0.
        grid.SetTextMatrix(r, 12, QStringLiteral("6000"));
        grid.SetTextMatrix(r, 13, QStringLiteral("9000"));
        grid.SetTextMatrix(r, 14, QString());
    }
    if (gDbVersion > 219)
        grid.SetTextMatrix(r, 15, item(148));
    if (gDbVersion > 302) {
        grid.SetTextMatrix(r, 16, item(50));
        grid.SetTextMatrix(r, 17, item(60));
    }
    if (gDbVersion > 303) {
        grid.SetTextMatrix(r, 18, item(70));
        grid.SetTextMatrix(r, 19, item(80));
    }
    if (gDbVersion > 304) {
        grid.SetTextMatrix(r, 20, QString());
        grid.SetTextMatrix(r, kRemoteCol840, item(90));
    }
}

void WritePortRecord840(FlexGrid& grid, int r, const TableRow& rec, ItemTexts840& item, const StoredColumns& columns)
{
    // The address takes fields 1 to 4 and the hexadecimal bytes fields 5 to 10, so the next text
    // starts at field 11.
    grid.SetTextMatrix(r, 2, DottedAddressText(ValuesAt(rec, 1, 4)));
    grid.SetTextMatrix(r, 3, HexByteText(ValuesAt(rec, 5, 6)));
    grid.SetTextMatrix(r, 4, TrimmedStoredText(ValueAt(rec, 11), columns.Width(11)));
    grid.SetTextMatrix(r, 5, TrimmedStoredText(ValueAt(rec, 12), columns.Width(12)));
    grid.SetTextMatrix(r, 6, item.Code(ValueAt(rec, 13), 0, 0));
    grid.SetTextMatrix(r, 7, item.Code(ValueAt(rec, 14), 10, 10));
    // The unset id need not be the offset itself: stored 0 shows item 20, while Null or 255 shows
    // item 21, the same text as stored 1.
    grid.SetTextMatrix(r, 8, item.Code(ValueAt(rec, 15), 20, 21));
    if (gDbVersion > 205) {
        grid.SetTextMatrix(r, 9, item.Code(ValueAt(rec, 16), 30, 31));
        // Columns 9 and 10 draw on the same items from 30 on but differ when unset: item 31 there,
        // item 32 here.
        grid.SetTextMatrix(r, 10, item.Code(ValueAt(rec, 17), 30, 32));
        grid.SetTextMatrix(r, 11, BitStringText(ValueAt(rec, 18)));
        grid.SetTextMatrix(r, 12, QString::number(PairValue840(ValueAt(rec, 19), ValueAt(rec, 20))));
        // Bytes 35 and 40 give 8960 + 40 = 9000.
        grid.SetTextMatrix(r, 13, QString::number(PairValue840(ValueAt(rec, 21), ValueAt(rec, 22))));
        // Both bytes must be usable: one that is missing or 255 is enough to show "Disconnect". A
        // port without a record shows an empty cell here instead.
        const std::optional<int> high = ByteFieldValue(ValueAt(rec, 23));
        const std::optional<int> low = ByteFieldValue(ValueAt(rec, 24));
        grid.SetTextMatrix(r, 14, !high || !low || *high == 255 || *low == 255
                                      ? QStringLiteral("Disconnect")
                                      : VersionText(*high * 256 + *low));
    }
    if (gDbVersion > 219) {
        // Zones 1 to 95 map to items 101 to 195. Anything else, 0 included, shows item 148, the
        // text of stored zone 48.
        const std::optional<qint64> zone = NumberFromValue(ValueAt(rec, 25));
        grid.SetTextMatrix(r, 15, zone && *zone >= 1 && *zone <= 95 ? item(int(*zone) + 100) : item(148));
    }
    if (gDbVersion > 302) {
        grid.SetTextMatrix(r, 16, item.Code(ValueAt(rec, 26), 50, 50));
        grid.SetTextMatrix(r, 17, item.Code(ValueAt(rec, 27), 60, 60));
    }
    if (gDbVersion > 303) {
        grid.SetTextMatrix(r, 18, item.Code(ValueAt(rec, 28), 70, 70));
        grid.SetTextMatrix(r, 19, item.Code(ValueAt(rec, 29), 80, 80));
    }
    if (gDbVersion > 304) {
        grid.SetTextMatrix(r, 20, DottedAddressText(ValuesAt(rec, 30, 4)));
        // This column takes nothing from the record: it shows item 90 with or without one.
        grid.SetTextMatrix(r, kRemoteCol840, item(90));
    }
}

// ---- 846 -------------------------------------------------------------------------------------

// A two-state field: set for any value but Null, 0 and 255.
bool IsStateSet846(const QVariant& value)
{
    // Also decides the port flags of 849, so a change here reaches both sheets.
    const std::optional<qint64> state = NumberFromValue(value);
    return state && *state != 0 && *state != 255;
}

void WritePhoneDefaults846(FlexGrid& grid, int r, ItemTexts840& item)
{
    // Writes the same columns as WritePhoneRecord846, with the same version test for column 15, so
    // that no text of an earlier load remains.
    grid.SetTextMatrix(r, 2, item(0));
    grid.SetTextMatrix(r, 3, item(10));
    grid.SetTextMatrix(r, 4, QString());
    grid.SetTextMatrix(r, 5, QString());
    grid.SetTextMatrix(r, 6, item(0));
    for (int c = 7; c <= 13; ++c)
        grid.SetTextMatrix(r, c, QString());
    grid.SetTextMatrix(r, 14, GetLangText(10000));
    if (gDbVersion >= 300)
        grid.SetTextMatrix(r, 15, QString());
}

void WritePhoneRecord846(FlexGrid& grid, int r, const TableRow& rec, ItemTexts840& item, const StoredColumns& columns)
{
    // Each two-state column has its own pair of items: 0 and 1 here and in column 6, 10 and 11 in
    // column 3.
    grid.SetTextMatrix(r, 2, item(IsStateSet846(ValueAt(rec, 1)) ? 1 : 0));
    grid.SetTextMatrix(r, 3, item(IsStateSet846(ValueAt(rec, 2)) ? 11 : 10));
    // The numbers show one higher than they are stored; one beyond its byte reads as unset.
    for (int c = 4; c <= 5; ++c)
        grid.SetTextMatrix(r, c, ByteNumberText(ValueAt(rec, c - 1), QString(), 1));
    grid.SetTextMatrix(r, 6, item(IsStateSet846(ValueAt(rec, 5)) ? 1 : 0));
    grid.SetTextMatrix(r, 7, NumberText840(ValueAt(rec, 6)));
    grid.SetTextMatrix(r, 8, DottedAddressText(ValuesAt(rec, 7, 4)));
    grid.SetTextMatrix(r, 9, HexByteText(ValuesAt(rec, 11, 6)));
    // Columns 10 to 12 read fields 17 to 19, each trimmed with the width of its own table column.
    for (int c = 10; c <= 12; ++c)
        grid.SetTextMatrix(r, c, TrimmedStoredText(ValueAt(rec, c + 7), columns.Width(c + 7)));
    // Joins four bytes, highest first: 0, 1, 0, 0 gives 65536. An unset byte counts 0 but keeps
    // its place. The 64-bit type holds the largest result, 4294967295, without turning negative.
    qint64 number = 0;
    for (int p = 20; p <= 23; ++p)
        number = number * 256 + ByteFieldValue(ValueAt(rec, p)).value_or(0);
    grid.SetTextMatrix(r, 13, QString::number(number));
    const std::optional<qint64> choice = NumberFromValue(ValueAt(rec, 24));
    // Stored 0 shows item 20 and stored 1 item 21; any other value, Null included, shows the same
    // language text as a port without a record.
    grid.SetTextMatrix(r, 14, choice && (*choice == 0 || *choice == 1) ? item(20 + int(*choice)) : GetLangText(10000));
    if (gDbVersion >= 300) {
        const std::optional<qint64> code = NumberFromValue(ValueAt(rec, 25));
        // -32768 marks the field as unset, so it is caught before the digits are unpacked.
        grid.SetTextMatrix(r, 15, code && *code != -32768 ? PackedDigitsToText(std::int16_t(*code)) : QString());
    }
}

// ---- 849 -------------------------------------------------------------------------------------

QString PortFlagText849(const TableRow* rec, ItemTexts840& item)
{
    // A missing record and an unset field give the same text, so callers may pass nullptr.
    return rec && IsStateSet846(ValueAt(*rec, 2)) ? item(11) : item(10);
}

}  // namespace

void LoadIpPhonePorts840(FlexGrid& grid, std::int16_t tenantIndex)
{
    // One text cache serves all rows of the load, so a text repeated on many ports is looked up
    // once.
    ItemTexts840 item;
    const StoredColumns columns(QStringLiteral("840"));
    LoadPortRows(grid, 840, tenantIndex, [&](int r, const TableRow* rec) {
        if (rec)
            WritePortRecord840(grid, r, *rec, item, columns);
        else
            WritePortDefaults840(grid, r, item);
    });
    if (grid.Rows() <= grid.FixedRows())
        return;  // no port listed: no width changes
    if (gDbVersion > 303) {
        // Columns 18 and 19 are filled like the others but kept out of sight with width 0.
        grid.SetColWidth(18, 0);
        grid.SetColWidth(19, 0);
    }
    if (gDbVersion > 304)
        grid.SetColWidth(kRemoteCol840, kRemoteWidth840);
}

void LoadWirelessPhones846(FlexGrid& grid, std::int16_t tenantIndex)
{
    ItemTexts840 item;
    const StoredColumns columns(QStringLiteral("846"));
    LoadPortRows(grid, 846, tenantIndex, [&](int r, const TableRow* rec) {
        if (rec)
            WritePhoneRecord846(grid, r, *rec, item, columns);
        else
            WritePhoneDefaults846(grid, r, item);
    });
}

void LoadPortFlags849(frmChild& sheet, std::int16_t tenantIndex)
{
    // The grid pointer is used without a test: LoadSheetMmc840 has already checked it before
    // calling.
    FlexGrid& grid = *sheet.grdForm;
    ItemTexts840 item;
    LoadPortRows(grid, 849, tenantIndex, [&](int r, const TableRow* rec) {
        grid.SetTextMatrix(r, 2, PortFlagText849(rec, item));
        grid.SetTextMatrix(r, 3, item(0));
    });
    // The sheet-wide setting, held in the record of port 0, shows in the group selector.
    const QVector<TableRow> system = ReadTableRows(QStringLiteral("SELECT * FROM \"849\" WHERE port_no = 0"));
    // With no record for port 0 the selector is set to item 10, as a flag that is off.
    const QString text = PortFlagText849(system.isEmpty() ? nullptr : &system.first(), item);
    if (!sheet.cboGroup)
        return;
    // Keeps the selector's change signals from running handlers while the loader sets it. A text
    // not in the list gives index -1, which leaves nothing selected.
    const QSignalBlocker quiet(sheet.cboGroup);
    sheet.cboGroup->setCurrentIndex(sheet.cboGroup->findText(text));
}

void LoadHandsets844(FlexGrid& grid, int tenantIndex)
{
    // The same kind test and first ports as in the list sheets, where they turn a stored handset
    // number into a port; keep them in step. The ranges span 120 ports (264 to 383) or 240 ports
    // (720 to 959).
    const bool small = gSystemKind >= 30 && gSystemKind <= 33;
    // Table 844 is indexed by port number, so each port from table 724 finds its kind without
    // another query.
    const QHash<qint64, TableRow> kinds =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"844\"")), 0);
    const QVector<TableRow> ports = ReadTableRows(QStringLiteral("SELECT * FROM \"724\" WHERE (port_no >= ? and port_no <= ?)"),
                                                  {small ? 264 : 720, small ? 383 : 959});
    ItemTexts840 item;
    // The grid is sized to the ports found before any cell is written, which also drops rows left
    // from a longer list.
    grid.SetRows(grid.FixedRows() + int(ports.size()));
    int r = grid.FixedRows();
    for (const TableRow& plan : ports) {
        const std::optional<qint64> port = NumberFromValue(ValueAt(plan, 0));
        grid.SetTextMatrix(r, 0, port ? QString::number(*port) : QString());
        grid.SetTextMatrix(r, 1, port ? GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(*port)) : QString());
        // A row without a port number still takes its place in the grid: its number cells stay
        // empty and its kind shows item 0, as for a port that has no record in 844.
        const auto kind = port ? kinds.constFind(*port) : kinds.constEnd();
        grid.SetTextMatrix(r, 2, kind == kinds.constEnd() ? item(0) : item.Code(ValueAt(*kind, 1), 0, 0));
        ++r;
    }
}

}  // namespace tlm
