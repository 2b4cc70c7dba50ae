// 714 and 7141: the DID translations of a tenant, one grid row an entry (row FixedRows + k
// shows entry k). A save writes the entries of the rows the user changed, each in place
// under its own number, a cell left as loaded keeping its stored value; a changed row
// without digits removes its entry, and one placeholder entry is left when that removes the
// tenant's last. The rows left as loaded, those past the sheet's rows and the other
// tenant's stay.
//
// 714 maps the digits to six typed destinations (DidDestination below: the one codec the
// sheet, the save and the print file read and write them by), a port destination, a
// choice and numbers, three more from data version 2.20. 7141, kind 18's table, has two
// ring destinations, ports shown as their tenant-1 numbers whatever the tenant, or "B".

#include "mmc/700/Sheets700.h"
#include "mmc/710/Sheets710.h"

#include "core/GroupBases.h"
#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>
#include <functional>

namespace tlm {

namespace {

// Stands for "unset" in the byte columns. The number cells of 714 pass kUnset - 1 as their upper
// limit, so a typed number cannot be mistaken for it.
constexpr int kUnset = 255;
// The lowest 16-bit value, stored where a port column names no port.
constexpr int kNoPort = -32768;
// A port destination with this value is shown as the text kTextSpecialPort instead of a station
// number, and the save turns that text back into it.
constexpr int kSpecialPort = 2000;
constexpr int kTextNoPort = 10000;
constexpr int kTextSpecialPort = 10001;

QVariant UnsetPortValue()
{
    return QVariant(kNoPort);
}

// ---- Destinations of 714 -------------------------------------------------------------------------

enum DestinationType {
    // The numbers are stored in the table and also serve as item ids for the type texts in
    // LoadDidSheet, so changing one breaks both the stored rows and the shown text.
    kTypeNone = 0,
    kTypePort = 1,
    kTypeStationGroup = 2,
    kTypeGroupPilot = 3,
    kTypeB = 4,
    kTypeOtherPort = 5,
    kTypeD = 8,
    kTypeDevice101 = 9,
    kTypeDevice100 = 10,
    kTypeDigits = 14,
};

// A destination of 714 as stored: its value and its type.
struct DidDestination {
    // What the value means depends on the type: a port, an offset from a base of the system kind,
    // or up to four packed digits. The two must be read, kept and replaced together.
    QVariant value;
    QVariant type;

    // The port the destination names; nothing for one that names none (no type, "B",
    // "D", digits, a relative type without a base on the kind).
    std::optional<qint64> Port() const
    {
        // Both tests come first because the lines below dereference the numbers without checking
        // them again.
        if (IsUnsetCode(type) || IsUnsetPort(value))
            return std::nullopt;
        const qint64 t = *NumberFromValue(type);
        const qint64 v = *NumberFromValue(value);
        switch (t) {
        case kTypeNone:
        case kTypeB:
        case kTypeD:
        case kTypeDigits: return std::nullopt;
        case kTypeStationGroup:
        case kTypeGroupPilot: {
            const std::optional<int> base =
                t == kTypeStationGroup ? StationGroupBase(gSystemKind) : GroupPilotBase(gSystemKind);
            if (!base)
                return std::nullopt;
            // The relative types store the port less the base. If the base were 500, a stored 3
            // would name port 503, and FromText would turn port 503 back into 3. Both sides must
            // use the same base.
            return v + *base;
        }
        // Types outside the enum, such as 6 or 7, also end here and have their value taken as a
        // plain port.
        default: return v;
        }
    }

    // The text of the destination, its port shown by numberOf; "" for none.
    QString Text(const std::function<QString(qint64)>& numberOf) const
    {
        // "B" and "D" are stored with an unset port, so their types must be tested before the
        // value is. Testing the value first would show them as blank.
        if (IsUnsetCode(type))
            return {};
        const qint64 t = *NumberFromValue(type);
        if (t == kTypeB)
            return QStringLiteral("B");
        if (t == kTypeD)
            return QStringLiteral("D");
        if (IsUnsetPort(value) || t == kTypeNone)
            return {};
        if (t == kTypeDigits)
            return PackedDigitsToText(std::int16_t(*NumberFromValue(value)));
        const std::optional<qint64> port = Port();
        // A relative type without a base on this kind gives no port, and so an empty text.
        return port ? numberOf(*port) : QString();
    }

    // The destination a typed text stores: none for a blank cell or the list's "none" entry
    // (text 10000), "B", "D", a station of the tenant by its device (ports: the plan's rows
    // of the tenant by number, position 0 the port and 1 the device), or one to four other
    // digits. Nothing for a text none of these.
    static std::optional<DidDestination> FromText(const QString& text, const QHash<QString, Record>& ports)
    {
        // These fixed texts are tested before the station lookup, so they win over a station that
        // has the same text as its number.
        if (text.isEmpty() || text == GetLangText(kTextNoPort))
            return DidDestination{UnsetPortValue(), kTypeNone};
        if (text == QLatin1String("B"))
            return DidDestination{UnsetPortValue(), kTypeB};
        if (text == QLatin1String("D"))
            return DidDestination{UnsetPortValue(), kTypeD};
        // Stations are looked up before digits: a typed "201" becomes a port destination when the
        // tenant has a station 201, and packed digits only when it has none.
        const auto found = ports.constFind(text);
        if (found == ports.constEnd()) {
            // Only the ASCII digits 0 to 9 pass. The text cannot be empty here, so all_of never
            // accepts a blank.
            const bool digits = text.size() <= 4
                && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
            if (!digits)
                return std::nullopt;
            return DidDestination{int(TextToPackedDigits(text)), kTypeDigits};
        }
        const qint64 port = NumberFromValue(ValueAt(*found, 0)).value_or(kNoPort);
        // A plan row without a readable device counts as kUnset, which the switch below turns into
        // a destination of no type.
        const qint64 device = NumberFromValue(ValueAt(*found, 1)).value_or(kUnset);
        switch (device) {
        case 100: return DidDestination{port, kTypeDevice100};
        case 101: return DidDestination{port, kTypeDevice101};
        case 102:
        case 103: {
            const std::optional<int> base = device == 102 ? StationGroupBase(gSystemKind) : GroupPilotBase(gSystemKind);
            // Without a base the port is stored whole under the plain port type, so Port() can
            // still resolve it on this kind.
            if (!base)
                return DidDestination{port, kTypePort};
            return DidDestination{port - *base, device == 102 ? kTypeStationGroup : kTypeGroupPilot};
        }
        case 104:
        case 105: return DidDestination{port, kTypeOtherPort};
        case kUnset: return DidDestination{UnsetPortValue(), kTypeNone};
        default: return DidDestination{port, kTypePort};
        }
    }
};

// Table 724's rows by their trimmed number in the tenant (0 = tenant 1), the first in table
// order winning.
QHash<QString, Record> PlanRowsByNumber(int tenantIndex)
{
    // The order by rowid is what makes "first wins" repeatable when two rows carry the same
    // number.
    QHash<QString, Record> rows;
    for (const Record& row : ReadTableRows(QStringLiteral("SELECT * FROM \"724\" ORDER BY rowid"))) {
        // The numbers of the two tenants are in neighbouring columns: tenant index 0 reads
        // position 2, index 1 reads position 3.
        const QString number = TrimBlanks(StoredText(ValueAt(row, 2 + tenantIndex)));
        if (!number.isEmpty() && !rows.contains(number))
            rows.insert(number, row);
    }
    return rows;
}

QString NumberInTenant(int tenantIndex, qint64 port)
{
    // The range is checked before the narrowing cast. Without it port 65636 would wrap to 100 and
    // show another station's number. A relative destination can leave the range once its base is
    // added.
    if (port < -32768 || port > 32767)
        return {};
    return GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(port));
}

// Positions of table 714.
constexpr int kDidTable = 714;
// The 7141 functions further down use this position too, as both tables have the entry number
// first.
constexpr int kEntry = 0;
constexpr int kOption2 = 2;
constexpr int kDigits = 3;
constexpr int kPortDestination = 4;
// The six values lie at positions 5 to 10 and their six types at 11 to 16, so destination 3 has
// its value at 7 and its type at 13.
constexpr int kFirstValue = 5;
constexpr int kFirstType = 11;
constexpr int kChoice = 17;
constexpr int kName = 18;
constexpr int kOption19 = 19;
// The first of three neighbouring positions, 20 to 22, shown in sheet columns 19 to 21.
constexpr int kPriority = 20;
constexpr int kDigitBytes = 16;
constexpr int kNameBytes = 11;
// A choice is stored as its item id less this offset: item 19 is stored as 0, item 21 as 2 and
// item 29 as 10.
constexpr int kChoiceOffset = 19;
constexpr int kUnsetItem = 30;
// The choices of the choice column are items 19-29; item 30 is the unset text of the last
// three columns.
constexpr int kLastChoiceItem = 29;

// Sheet columns of 714.
constexpr int kNameColumn = 14;
constexpr int kChoiceColumn = 15;
constexpr int kPortColumn = 16;
constexpr int kOption2Column = 17;
constexpr int kOption19Column = 18;

// Counts j from 1 to 6, as the sheet and the print file do. A position the row does not have must
// not be asked for by passing another j.
DidDestination DestinationAt(const Record& row, int j)
{
    return DidDestination{ValueAt(row, kFirstValue + j - 1), ValueAt(row, kFirstType + j - 1)};
}

// A column past the grid's last reads as blank, so the saves can name every column without
// checking the grid's width first.
QString Cell(FlexGrid& grid, int r, int c)
{
    return c < grid.Cols() ? TrimBlanks(grid.TextMatrix(r, c)) : QString();
}

}  // namespace

// ---- 714 ------------------------------------------------------------------------------------------

void LoadDidSheet(FlexGrid& grid, int tenantIndex)
{
    // Keyed by entry number, so a gap in the stored numbers leaves its grid row blank and does not
    // shift the entries after it.
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kDidTable, tenantIndex), kEntry);
    const auto numberOf = [tenantIndex](qint64 port) { return NumberInTenant(tenantIndex, port); };
    const StoredColumns columns(QString::number(kDidTable));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Blanks the whole row first, because the rows skipped below would otherwise go on showing
        // what the grid held before.
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
        const auto found = entries.constFind(r - grid.FixedRows());
        // An entry without digits, such as the placeholder a save leaves behind, shows as an empty
        // row.
        if (found == entries.constEnd() || !ValueAt(*found, kDigits).isValid())
            continue;
        const Record& row = *found;
        const auto set = [&grid, r](int c, const QString& text) {
            if (c < grid.Cols())
                grid.SetTextMatrix(r, c, text);
        };
        set(1, columns.Text(kDigits, ValueAt(row, kDigits)));
        // Destination j fills two columns: its type text in 2j and its destination in 2j + 1.
        // Destination 1 is in columns 2 and 3, destination 6 in 12 and 13.
        for (int j = 1; j <= 6; ++j) {
            const DidDestination destination = DestinationAt(row, j);
            const bool noType = IsUnsetCode(destination.type) || *NumberFromValue(destination.type) == kTypeNone;
            set(2 * j, noType ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(destination.type))));
            set(2 * j + 1, destination.Text(numberOf));
        }
        set(kNameColumn, TrimmedStoredText(ValueAt(row, kName), columns.Width(kName)));
        const QVariant choice = ValueAt(row, kChoice);
        // An unset choice and a code without an item both leave the cell blank.
        const std::optional<int> choiceId = IsUnsetCode(choice) ? std::nullopt : ItemIdOfCode(choice, kChoiceOffset);
        set(kChoiceColumn, choiceId ? GetTextById(gLoadItemRs, *choiceId) : QString());
        const QVariant port = ValueAt(row, kPortDestination);
        QString portText;
        if (!IsUnsetPort(port))
            portText = *NumberFromValue(port) == kSpecialPort ? GetLangText(kTextSpecialPort)
                                                             : numberOf(*NumberFromValue(port));
        set(kPortColumn, portText);
        // An unset option shows as "0" here, while an unset number in column 18 shows as blank.
        const QVariant option2 = ValueAt(row, kOption2);
        set(kOption2Column, ByteNumberText(option2, QStringLiteral("0")));
        // A number beyond its byte shows as an unset one.
        const std::optional<int> option19 = StoredByteNumber(ValueAt(row, kOption19));
        set(kOption19Column, option19 && *option19 <= 99 ? QString::number(*option19) : QString());
        // The three last columns are read only from the data version that stores them; with older
        // data their cells stay blank from the clearing above.
        if (gDbVersion >= 220) {
            for (int k = 0; k < 3; ++k) {
                const QVariant value = ValueAt(row, kPriority + k);
                set(19 + k, ByteNumberText(value, GetTextById(gLoadItemRs, kUnsetItem)));
            }
        }
    }
    // The type columns are filled but hidden. The save does not read them; it works the type out
    // again from the destination text.
    for (int c = 2; c <= 12 && c < grid.Cols(); c += 2)
        grid.SetColWidth(c, 0);
    grid.SetRowHeightMin(0);
    // The columns the file's data version doesn't store are hidden: the option before 2.06,
    // the last three before 2.20.
    for (int c = 18; c <= 21 && c < grid.Cols(); ++c) {
        if (gDbVersion < (c == 18 ? 206 : 220))
            grid.SetColWidth(c, 0);
    }
}

// Builds one full record for each changed row, in the column order of the table: entry, tenant,
// option, digits, port, six values, six types, choice, name, then the columns of the newer data
// versions. The values are appended by position, so the order of the steps must not change. False
// means a cell was refused.
bool SaveDidSheet(FlexGrid& grid, int tenantIndex)
{
    const QVector<Record> rows = TableRecords(kDidTable, tenantIndex);
    const QHash<qint64, Record> stored = RecordsByKey(rows, kEntry);
    const QString where = QStringLiteral("tenant_no = ? AND entry_no = ?");
    QHash<QString, Record> ports;
    QHash<QString, qint64> portsByNumber;
    bool portsRead = false;
    // The station lookups are read at most once per save, and only when a changed cell needs them.
    // They are captured by reference, so the later cells see the filled tables.
    const auto readPorts = [&] {
        if (portsRead)
            return;
        ports = PlanRowsByNumber(tenantIndex);
        portsByNumber = StationPortsByNumber(tenantIndex);
        portsRead = true;
    };
    const QString unsetItem = GetTextById(gSaveItemRs, kUnsetItem);
    // Every changed row is turned into its entry before the first write, so a refused cell
    // leaves the table as it was.
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = r - grid.FixedRows();
        // Without a row the write is a removal. It becomes a replacement only when write.row is
        // set at the end of the loop body.
        EntryWrite write{where, {tenantIndex, entry}, std::nullopt};
        const QString digits = Cell(grid, r, 1);
        if (digits.isEmpty()) {
            // A changed row without digits is no entry: its rows go.
            cleared.insert(entry);
            writes.append(write);
            continue;
        }
        // Null for a new entry. The lambdas and CellToStore must cope with that, which is why
        // storedAt yields an invalid value in that case.
        const Record* was = RecordOf(stored, entry);
        const auto storedAt = [&](int p) { return was ? ValueAt(*was, p) : QVariant(); };
        Record row{entry, tenantIndex};
        const std::optional<QVariant> option2 = CellToStore(grid, r, kOption2Column, was, kOption2, [&] {
            return NumberToStore(grid, r, kOption2Column, 0, kUnset - 1, 0, 0);
        });
        // An empty optional is a refused cell. Returning here drops the writes collected so far,
        // so no earlier row is stored either.
        if (!option2)
            return false;
        // The digits are cut to 16 bytes rather than refused when they are too long.
        row << *option2 << CellToStore(grid, r, 1, was, kDigits, [&] { return QVariant(CutToByteLength(digits, kDigitBytes)); });

        row << CellToStore(grid, r, kPortColumn, was, kPortDestination, [&] {
            const QString portCell = Cell(grid, r, kPortColumn);
            // The emptiness test keeps a blank cell from being stored as the special port should
            // the language text itself be empty.
            if (portCell == GetLangText(kTextSpecialPort) && !portCell.isEmpty())
                return QVariant(kSpecialPort);
            if (portCell == GetLangText(kTextNoPort))
                return QVariant(kNoPort);
            readPorts();
            // The special destination is shown as its text, never hidden: a cell emptied over
            // it clears it.
            QVariant before = storedAt(kPortDestination);
            if (NumberFromValue(before) == kSpecialPort)
                before = QVariant();
            const QVariant port = StationPortToStore(portCell, tenantIndex, before, portsByNumber);
            // No port is written as kNoPort, not as a null.
            return port.isValid() ? port : QVariant(kNoPort);
        });

        // Collected first and appended afterwards, because the table holds all six values before
        // the six types.
        QVector<DidDestination> destinations;
        for (int j = 1; j <= 6; ++j) {
            const QString text = Cell(grid, r, 2 * j + 1);
            const DidDestination before{storedAt(kFirstValue + j - 1), storedAt(kFirstType + j - 1)};
            // A destination left as loaded keeps its value and type.
            if (was && !grid.CellEdited(r, 2 * j + 1)) {
                destinations.append(before);
                continue;
            }
            // A blank cell whose stored port has no number in the tenant keeps that port.
            const std::optional<qint64> beforePort = was ? before.Port() : std::nullopt;
            // The resolved port is tested, with any base added, not the raw value. "B", "D" and
            // digits yield no port, so emptying a cell that showed one of them does clear it.
            if (text.isEmpty() && beforePort && NumberInTenant(tenantIndex, *beforePort).isEmpty()) {
                destinations.append(before);
                continue;
            }
            readPorts();
            const std::optional<DidDestination> destination = DidDestination::FromText(text, ports);
            if (!destination) {
                ReportUnstorableCell(grid, r, 2 * j + 1);
                return false;
            }
            destinations.append(*destination);
        }
        for (const DidDestination& d : destinations)
            row << d.value;
        for (const DidDestination& d : destinations)
            row << d.type;

        // "B" and a blank cell are settled before the item lookup and store 2 and 0. Any other
        // text must be one of the items 19 to 29 and is stored less the offset, so item 25 becomes
        // 6.
        const std::optional<QVariant> choice = CellToStore(grid, r, kChoiceColumn, was, kChoice, [&]() -> std::optional<QVariant> {
            const QString choiceCell = Cell(grid, r, kChoiceColumn);
            if (choiceCell == QLatin1String("B"))
                return QVariant(2);
            if (choiceCell.isEmpty())
                return QVariant(0);
            const std::optional<int> id = CodedCellId(grid, r, kChoiceColumn, kChoiceOffset, kLastChoiceItem);
            if (!id)
                return std::nullopt;
            return QVariant(*id - kChoiceOffset);
        });
        if (!choice)
            return false;
        row << *choice << CellToStore(grid, r, kNameColumn, was, kName, [&] {
            return TextToStore(Cell(grid, r, kNameColumn), kNameBytes);
        });
        // The column is appended only when the data version has it, so that the record matches the
        // table's columns. The same holds for the next three.
        if (gDbVersion >= 206) {
            const std::optional<QVariant> option19 = CellToStore(grid, r, kOption19Column, was, kOption19, [&] {
                return NumberToStore(grid, r, kOption19Column, 0, kUnset - 1, 0, kUnset);
            });
            if (!option19)
                return false;
            row << *option19;
        }
        if (gDbVersion >= 220) {
            // Column c goes to position kPriority + c - 19, so column 19 is stored at 20 and
            // column 21 at 22.
            for (int c = 19; c <= 21; ++c) {
                const std::optional<QVariant> value =
                    CellToStore(grid, r, c, was, kPriority + c - 19, [&]() -> std::optional<QVariant> {
                        // The unset text is compared before the cell is read as a number, since it
                        // stands for kUnset, which lies above the limit given for typed numbers.
                        if (Cell(grid, r, c) == unsetItem && !unsetItem.isEmpty())
                            return QVariant(kUnset);
                        return NumberToStore(grid, r, c, 0, kUnset - 1, 0, kUnset);
                    });
                if (!value)
                    return false;
                row << *value;
            }
        }
        // Remembers that an entry is new, so that clearing all the old ones in the same save does
        // not call for a placeholder.
        added = added || !was;
        write.row = row;
        writes.append(write);
    }
    if (ClearsEveryRow(rows, kEntry, cleared, added)) {
        // The tenant's list never stays empty: one entry without digits.
        Record placeholder{0, tenantIndex, 0, QVariant(), kNoPort};
        for (int j = 0; j < 6; ++j)
            placeholder << kNoPort;
        for (int j = 0; j < 6; ++j)
            placeholder << kTypeNone;
        placeholder << 0 << QVariant();
        if (gDbVersion >= 206)
            placeholder << kUnset;
        if (gDbVersion >= 220)
            placeholder << kUnset << kUnset << kUnset;
        writes.append(EntryWrite{where, {tenantIndex, 0}, placeholder});
    }
    return WriteEntries(QString::number(kDidTable), writes);
}

// Prints from the stored rows, not from the grid, and lists both tenants. Unlike the sheet, it
// shows ports by their tenant-1 numbers for either tenant.
void PrintDidTranslations(PrintTexts& texts, Recordset& plan)
{
    const auto label = [&texts](int id) { return GetTextById(texts.captions, id); };
    const QString noPort = GetLangText(kTextNoPort);
    const QString destinationWord = GetLangText(8177);
    // A port without a tenant-1 number prints the same text as no port at all.
    const auto station = [&plan, &noPort](qint64 port) {
        const QString number = TenantOneNumber(plan, port);
        return number.isEmpty() ? noPort : number;
    };
    const QString indent(6, QLatin1Char(' '));
    const StoredColumns columns(QString::number(kDidTable));
    ForEachPrintedEntry(kDidTable, false, kEntry, [&](Recordset& rows, qint64 entry) {
        const Record row = CurrentRecord(rows);
        const auto text = [&row, &columns](int p) { return TrimmedStoredText(ValueAt(row, p), columns.Width(p)); };
        // Entries are stored from 0 and printed from 1, so entry 0 prints as number 1.
        PrintLine(QStringLiteral("(") + FillTo(QString::number(entry + 1), 3) + QStringLiteral(") ")
                  + FillTo(label(1) + QStringLiteral(" : ") + text(kDigits), 37) + label(14) + QStringLiteral(" : ")
                  + text(kName));
        const QVariant port = ValueAt(row, kPortDestination);
        QString portText = noPort;
        if (!IsUnsetPort(port))
            portText = *NumberFromValue(port) == kSpecialPort ? GetLangText(kTextSpecialPort)
                                                             : station(*NumberFromValue(port));
        const QVariant choice = ValueAt(row, kChoice);
        // An unset choice prints as item 19, the item of code 0, where the sheet leaves the cell
        // blank.
        const std::optional<int> choiceId = IsUnsetCode(choice) ? kChoiceOffset : ItemIdOfCode(choice, kChoiceOffset);
        const QString choiceText = choiceId ? GetTextById(texts.items, *choiceId) : QString();
        PrintLine(indent + FillTo(label(17) + QStringLiteral(": ") + ShownNumber(ValueAt(row, kOption2)), 15)
                  + FillTo(label(16) + QStringLiteral(": ") + portText, 15)
                  + FillTo(label(15) + QStringLiteral(": ") + choiceText, 15) + label(18) + QStringLiteral(": ")
                  + ShownNumber(ValueAt(row, kOption19)));
        // Prints two lines of three, destinations 1 to 3 and then 4 to 6.
        for (int first : {1, 4}) {
            QString line = indent;
            for (int j = first; j < first + 3; ++j) {
                const DidDestination destination = DestinationAt(row, j);
                QString shown = noPort;
                if (!IsUnsetCode(destination.type) && *NumberFromValue(destination.type) != kTypeNone) {
                    shown = destination.Text(station);
                    // Text() can still come back empty for a typed destination, for instance when
                    // its value is unset or the kind has no base for it.
                    if (shown.isEmpty())
                        shown = noPort;
                }
                line += destinationWord + QString::number(j) + QStringLiteral("(") + FillTo(shown, 4)
                    + QStringLiteral(")    ");
            }
            PrintLine(line);
        }
    });
}

// Works from the grid alone, so it shows the cells as they stand, unsaved edits included, and
// serves both sheets. They differ here only in where the name is, as the name is printed on the
// first line beside the digits.
void PreviewDidTranslations(PreviewPage& p, std::int16_t mmc)
{
    const int nameColumn = mmc == 7141 ? 4 : kNameColumn;
    const QString indent(7, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        // Rows without digits are left out, as they are no entries.
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + p.Cell(0, 1)
              + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 21) + p.Cell(0, nameColumn) + QStringLiteral(": ")
              + p.Cell(r, nameColumn));
        QString line = indent;
        int n = 1;
        for (int c = 2; c < p.grid.Cols(); ++c) {
            // Hidden columns are skipped, which drops the type columns of 714 and the columns its
            // data version lacks.
            if (p.grid.ColWidth(c) == 0 || c == nameColumn)
                continue;
            line += FillTo(p.Cell(0, c), 9) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 8);
            // n counts the cells printed, not the columns passed. On a 714 sheet the first line
            // therefore takes columns 3, 5, 7 and 9, and the second 11, 13, 15 and 16.
            if (n % 4 == 0) {
                p.Out(line);
                line = indent;
            }
            ++n;
        }
        // Prints the last, partly filled line. When the cells came out as a multiple of four, only
        // the indent is left and nothing is printed.
        if (line.size() > indent.size())
            p.Out(line);
    }
}

// ---- 7141 -----------------------------------------------------------------------------------------

namespace {

constexpr int kDid7141 = 7141;
// Stored in a ring column in place of a port and shown as "B". A ring with this value is therefore
// never looked up as a station.
constexpr int kB = 137;
// Positions of table 7141.
constexpr int k7141Number = 2;
constexpr int k7141Digits = 3;
// The first of two neighbouring positions; the second ring is at 5.
constexpr int k7141FirstRing = 4;
constexpr int k7141Code = 6;
constexpr int k7141Name = 7;

// Passes tenant index 0 whatever the sheet's tenant is. SaveDidSheet7141 looks the typed numbers
// up the same way, and the two must agree or a ring would be saved as another port.
QString RingText(const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return {};
    const qint64 port = *NumberFromValue(stored);
    return port == kB ? QStringLiteral("B") : NumberInTenant(0, port);
}

// A code that is null or does not fit a byte counts as 0, so its cell shows the text of item 0.
int CodeOf(const QVariant& stored)
{
    return StoredByteNumber(stored).value_or(0);
}

}  // namespace

void LoadDidSheet7141(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kDid7141, tenantIndex), kEntry);
    const StoredColumns columns(QString::number(kDid7141));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
        const auto found = entries.constFind(r - grid.FixedRows());
        // Tests the digits as they would be shown, so an entry whose digits come out empty is a
        // blank row as well.
        if (found == entries.constEnd() || columns.Text(k7141Digits, ValueAt(*found, k7141Digits)).isEmpty())
            continue;
        const Record& row = *found;
        // A number beyond its byte shows as an unset one does.
        const QString number = columns.NumberText(k7141Number, ValueAt(row, k7141Number));
        // Listed in sheet order, which is not the table's: the number at position 2 comes last, in
        // column 6, and the name at position 7 comes before the code at position 6.
        const QString cells[] = {
            columns.Text(k7141Digits, ValueAt(row, k7141Digits)),
            RingText(ValueAt(row, k7141FirstRing)),
            RingText(ValueAt(row, k7141FirstRing + 1)),
            TrimmedStoredText(ValueAt(row, k7141Name), columns.Width(k7141Name)),
            GetTextById(gLoadItemRs, CodeOf(ValueAt(row, k7141Code))),
            number.isEmpty() ? QStringLiteral("0") : number,
        };
        for (int c = 1; c <= 6 && c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, cells[c - 1]);
    }
}

// Follows the steps of SaveDidSheet: all changed rows are turned into records first, a refused
// cell returns false before any write, and the writes go out in one call.
bool SaveDidSheet7141(FlexGrid& grid, int tenantIndex)
{
    const QVector<Record> rows = TableRecords(kDid7141, tenantIndex);
    const QHash<qint64, Record> stored = RecordsByKey(rows, kEntry);
    const QString where = QStringLiteral("tenant_no = ? AND entry_no = ?");
    QHash<QString, qint64> ports;
    bool portsRead = false;
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = r - grid.FixedRows();
        EntryWrite write{where, {tenantIndex, entry}, std::nullopt};
        const QString digits = Cell(grid, r, 1);
        if (digits.isEmpty()) {
            // A changed row without digits is no entry: its rows go.
            cleared.insert(entry);
            writes.append(write);
            continue;
        }
        const Record* was = RecordOf(stored, entry);
        // Unlike the number cells of 714, this one takes kUnset, 255, as its upper limit.
        const std::optional<QVariant> number =
            CellToStore(grid, r, 6, was, k7141Number, [&] { return NumberToStore(grid, r, 6, 0, kUnset, 0, 0); });
        if (!number)
            return false;
        Record row{entry, tenantIndex, *number,
                   CellToStore(grid, r, 1, was, k7141Digits, [&] { return QVariant(CutToByteLength(digits, kDigitBytes)); })};
        for (int k = 0; k < 2; ++k) {
            row << CellToStore(grid, r, 2 + k, was, k7141FirstRing + k, [&] {
                const QString text = Cell(grid, r, 2 + k);
                if (text == QLatin1String("B"))
                    return QVariant(kB);
                QVariant before = was ? ValueAt(*was, k7141FirstRing + k) : QVariant();
                // "B" is always visible in its cell, so a blank cell over it means the user
                // cleared it. Dropping the old value keeps it from being taken for a port that has
                // no number to show.
                if (NumberFromValue(before) == kB)
                    before = QVariant();
                if (!portsRead) {
                    // The rings are tenant-1 numbers on both tenants.
                    ports = StationPortsByNumber(0);
                    portsRead = true;
                }
                const QVariant port = StationPortToStore(text, 0, before, ports);
                return port.isValid() ? port : QVariant(kNoPort);
            });
        }
        // The offset is 0, so the item id itself is stored, from 0 to 254, and a blank cell stores
        // 0.
        const std::optional<QVariant> code = CellToStore(grid, r, 5, was, k7141Code, [&]() -> std::optional<QVariant> {
            if (Cell(grid, r, 5).isEmpty())
                return QVariant(0);
            const std::optional<int> id = CodedCellId(grid, r, 5, 0, kUnset - 1);
            if (!id)
                return std::nullopt;
            return QVariant(*id);
        });
        if (!code)
            return false;
        row << *code << CellToStore(grid, r, 4, was, k7141Name, [&] { return QVariant(CutToByteLength(Cell(grid, r, 4), kNameBytes)); });
        added = added || !was;
        write.row = row;
        writes.append(write);
    }
    // The placeholder's eight values follow the table's order: entry 0, tenant, number 0, no
    // digits, two rings without a port, code 0 and no name.
    if (ClearsEveryRow(rows, kEntry, cleared, added))
        writes.append(EntryWrite{where, {tenantIndex, 0}, Record{0, tenantIndex, 0, QVariant(), kNoPort, kNoPort, 0, QVariant()}});
    return WriteEntries(QString::number(kDid7141), writes);
}

void PrintDidTranslations7141(PrintTexts& texts, Recordset& plan)
{
    const auto label = [&texts](int id) { return GetTextById(texts.captions, id) + QStringLiteral(": "); };
    const QString indent(6, QLatin1Char(' '));
    const StoredColumns columns(QString::number(kDid7141));
    // The callback reads the fields straight from the recordset, which stays on the entry's row
    // until the callback returns.
    ForEachPrintedEntry(kDid7141, true, kEntry, [&](Recordset& rows, qint64 entry) {
        const auto text = [&rows, &columns](int p) { return TrimmedStoredText(rows.Value(p), columns.Width(p)); };
        PrintLine(QStringLiteral("(") + AlignRight(QString::number(entry + 1), 3) + QStringLiteral(") ")
                  + FillTo(label(1) + text(k7141Digits), 37) + label(4) + text(k7141Name));
        QString line = indent;
        for (int k = 0; k < 2; ++k) {
            const QVariant ring = rows.Value(k7141FirstRing + k);
            // An unset ring prints as blank, where 714 prints its text for no port.
            QString shown;
            if (!IsUnsetPort(ring))
                shown = *NumberFromValue(ring) == kB ? QStringLiteral("B") : TenantOneNumber(plan, *NumberFromValue(ring));
            // The captions are numbered like the sheet columns: 2 and 3 for the rings, 4 for the
            // name, 5 for the code and 6 for the number.
            line += FillTo(label(2 + k) + shown, 15);
        }
        line += FillTo(label(6) + ShownNumber(rows.Value(k7141Number)), 15);
        line += FillTo(label(5) + GetTextById(texts.items, CodeOf(rows.Value(k7141Code))), 15);
        PrintLine(line);
    });
}

}  // namespace tlm
