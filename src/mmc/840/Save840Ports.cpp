// The per-port wireless sheets: one record per listed port (column 0), found by port_no or
// added; records of ports the sheet doesn't list stay as they are.
//   840  IP phone ports: addresses, texts, coded options, flags, two 16-bit numbers and the
//        unit's version; later columns only from the data versions that show them
//   846  wireless IP phones
//   844  handsets: the code, and the device of the port in 724 and 9991 (69, or 65 for
//        code 0)
//   849  port flags: the setting and request of each port, the setting of port 0 (the
//        interface card) from the group combo

#include "mmc/840/Save840.h"

#include "core/DefaultRows.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

#include <functional>

namespace tlm {

namespace {

constexpr int kUnsetByte = 255;
constexpr int kLastWord = 65535;
constexpr int kHandsetDevice = 69;
constexpr int kNoHandsetDevice = 65;
constexpr int kTextNone = 10000;

// True when cell (row, col) keeps what its record holds: the record exists (its port is
// stored) and the user left the cell as it was loaded.
bool Keeps(const FlexGrid& grid, int row, int col, const QVector<QVariant>& stored)
{
    return !stored.value(0).isNull() && !grid.CellEdited(row, col);
}

// Stores the code of coded cell (row, col) at position p: item ids offset..lastId, a blank
// cell the code of blankId (or the stored code the sheet could not show).
bool SetCode(Recordset& record, FlexGrid& grid, int row, int col, int p, int offset, int blankId, int lastId,
             const QVector<QVariant>& stored)
{
    const std::optional<QVariant> code = !stored.value(0).isNull()
        ? CodeToStore(grid, row, col, offset, blankId, stored.value(p), lastId)
        : CodeOfNewCell(grid, row, col, offset, blankId, lastId);
    return code && SetField840(record, p, *code);
}

bool SetAddress(Recordset& record, FlexGrid& grid, int row, int col, int first, const QVector<QVariant>& stored,
                const QVariant& blank = {})
{
    if (Keeps(grid, row, col, stored))
        return true;
    const std::optional<QVector<QVariant>> octets = AddressCell840(grid, row, col, blank);
    return octets && SetFields840(record, first, *octets);
}

// A number 0-65535 as its high and low byte at positions p and p + 1; a blank cell 0, 0.
bool SetWord(Recordset& record, FlexGrid& grid, int row, int col, int p, const QVector<QVariant>& stored)
{
    if (Keeps(grid, row, col, stored))
        return true;
    const std::optional<QVariant> number = NumberCell840(grid, row, col, 0, kLastWord, 0);
    if (!number)
        return false;
    const auto [high, low] = WordSplit(number->toInt());
    return SetField840(record, p, high) && SetField840(record, p + 1, low);
}

bool SetNumber(Recordset& record, FlexGrid& grid, int row, int col, int p, qint64 first, qint64 last,
               const QVector<QVariant>& stored, qint64 shift = 0)
{
    if (Keeps(grid, row, col, stored))
        return true;
    const std::optional<QVariant> number = NumberCell840(grid, row, col, first, last, kUnsetByte + shift);
    return number && SetField840(record, p, number->toLongLong() - shift);
}

// A two-state field as the sheets show it: set for any value but Null, 0 and 255.
bool IsStateSet(const QVariant& value)
{
    const std::optional<qint64> state = NumberFromValue(value);
    return state && *state != 0 && *state != 255;
}

// Sets positions first.. to the values of cell (row, col), unless it keeps its stored ones.
bool SetCellFields(Recordset& record, FlexGrid& grid, int row, int col, int first, const QVector<QVariant>& stored,
                   const std::function<QVector<QVariant>()>& values)
{
    return Keeps(grid, row, col, stored) || SetFields840(record, first, values());
}
bool SetCellField(Recordset& record, FlexGrid& grid, int row, int col, int p, const QVector<QVariant>& stored,
                  const std::function<QVariant()>& value)
{
    return Keeps(grid, row, col, stored) || SetField840(record, p, value());
}

}  // namespace

bool SavePorts840(FlexGrid& grid)
{
    constexpr int kLast = 40;
    return SaveStationRows(grid, 840, kLast, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        if (!SetAddress(record, grid, r, 2, 1, stored)
            || !SetCellFields(record, grid, r, 3, 5, stored, [&] { return HexCell840(grid, r, 3, 6); })
            || !SetCellField(record, grid, r, 4, 11, stored, [&] { return TextCell840(grid, r, 4, 16); })
            || !SetCellField(record, grid, r, 5, 12, stored, [&] { return TextCell840(grid, r, 5, 8); })
            || !SetCode(record, grid, r, 6, 13, 0, 0, 9, stored) || !SetCode(record, grid, r, 7, 14, 10, 10, 19, stored)
            || !SetCode(record, grid, r, 8, 15, 20, 21, 29, stored))
            return false;
        if (gDbVersion > 205) {
            const QString version = Cell840(grid, r, 14);
            const bool noVersion = version.isEmpty() || version.compare(QLatin1String("Disconnect"), Qt::CaseInsensitive) == 0;
            const int value = noVersion ? 0xFFFF : VersionValue(version) & 0xFFFF;
            // An edited version is stored only in the form the sheet shows ("V1.05"): any
            // other text would come back as another version.
            if (!noVersion && !Keeps(grid, r, 14, stored) && VersionText(value).compare(version, Qt::CaseInsensitive) != 0) {
                ReportUnstorableCell(grid, r, 14);
                return false;
            }
            if (!SetCode(record, grid, r, 9, 16, 30, 31, 39, stored) || !SetCode(record, grid, r, 10, 17, 30, 31, 39, stored)
                || !SetCellField(record, grid, r, 11, 18, stored, [&] { return BitStringValue(Cell840(grid, r, 11).left(8)); })
                || !SetWord(record, grid, r, 12, 19, stored) || !SetWord(record, grid, r, 13, 21, stored)
                || !SetCellFields(record, grid, r, 14, 23, stored, [&] { return QVector<QVariant>{value >> 8, value & 0xFF}; }))
                return false;
        }
        if (gDbVersion > 219 && !SetCode(record, grid, r, 15, 25, 100, 148, 195, stored))
            return false;
        if (gDbVersion > 302
            && (!SetCode(record, grid, r, 16, 26, 50, 50, 59, stored) || !SetCode(record, grid, r, 17, 27, 60, 60, 69, stored)))
            return false;
        if (gDbVersion > 303
            && (!SetCode(record, grid, r, 18, 28, 70, 70, 79, stored) || !SetCode(record, grid, r, 19, 29, 80, 80, 89, stored)))
            return false;
        // Column 21 is a request sent once: the sheet always opens it at item text 90 (code
        // 0) and stores what it shows, that code or the item picked, never the stored one.
        if (gDbVersion > 304) {
            const std::optional<QVariant> request = CodeOfNewCell(grid, r, 21, 90, 90, 99);
            if (!SetAddress(record, grid, r, 20, 30, stored) || !request || !SetField840(record, 34, *request))
                return false;
        }
        return true;
    });
}

bool SavePhones846(FlexGrid& grid)
{
    constexpr int kLast = 25;
    constexpr qint64 kLastValue = 0xFFFFFFFFLL;
    const QString none = GetLangText(kTextNone);
    return SaveStationRows(grid, 846, kLast, [&](Recordset& record, int r, const QVector<QVariant>& stored) {
        // Columns 4 and 5 show the stored number plus one.
        if (!SetCode(record, grid, r, 2, 1, 0, 0, 1, stored) || !SetCode(record, grid, r, 3, 2, 10, 10, 11, stored)
            || !SetNumber(record, grid, r, 4, 3, 1, kUnsetByte, stored, 1)
            || !SetNumber(record, grid, r, 5, 4, 1, kUnsetByte, stored, 1)
            || !SetCode(record, grid, r, 6, 5, 0, 0, 1, stored) || !SetNumber(record, grid, r, 7, 6, 0, kUnsetByte - 1, stored)
            || !SetAddress(record, grid, r, 8, 7, stored)
            || !SetCellFields(record, grid, r, 9, 11, stored, [&] { return HexCell840(grid, r, 9, 6); })
            || !SetCellField(record, grid, r, 10, 17, stored, [&] { return TextCell840(grid, r, 10, 16); })
            || !SetCellField(record, grid, r, 11, 18, stored, [&] { return TextCell840(grid, r, 11, 16); })
            || !SetCellField(record, grid, r, 12, 19, stored, [&] { return TextCell840(grid, r, 12, 16); }))
            return false;
        if (!Keeps(grid, r, 13, stored)) {
            const std::optional<QVariant> value = NumberCell840(grid, r, 13, 0, kLastValue, 0);
            if (!value)
                return false;
            const quint32 v = quint32(value->toLongLong());
            if (!SetFields840(record, 20, {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)}))
                return false;
        }
        const QString choice = Cell840(grid, r, 14);
        if (Keeps(grid, r, 14, stored)) {
            // left as loaded: the stored choice stays
        } else if (choice.isEmpty() || choice.compare(none, Qt::CaseInsensitive) == 0) {
            if (!SetField840(record, 24, kUnsetByte))
                return false;
        } else if (!SetCode(record, grid, r, 14, 24, 20, 20, 21, stored)) {
            return false;
        }
        if (gDbVersion >= 300 && !Keeps(grid, r, 15, stored)) {
            const QString code = Cell840(grid, r, 15);
            if (!SetField840(record, 25, code.isEmpty() ? std::int16_t(-32768) : TextToPackedDigits(code)))
                return false;
        }
        return true;
    });
}

bool SaveHandsets844(FlexGrid& grid)
{
    // Every code is read before the first write: a cell that can't be stored ends the save
    // untouched.
    struct Handset {
        qint64 port;
        int code;
    };
    QVector<Handset> handsets;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || !grid.CellEdited(r, 2))
            continue;  // a handset left as loaded keeps its code, and its port its device
        const std::optional<int> id = CodedCellId(grid, r, 2, 0, 254);
        if (!id)
            return false;
        handsets.append({*port, *id == kBlankCodedCell ? 0 : *id});
    }
    for (const Handset& h : handsets) {
        gSql = QStringLiteral("UPDATE \"844\" SET handset_code = ? WHERE port_no = ?");
        if (!gCustomerDb.Execute(gSql, {h.code, h.port}))
            return false;
        if (gCustomerDb.RowsAffected() == 0) {
            gSql = QStringLiteral("INSERT INTO \"844\" (port_no, handset_code) VALUES (?, ?)");
            if (!gCustomerDb.Execute(gSql, {h.port, h.code}))
                return false;
        }
        // The plan and the port map keep the rows they have; none is added.
        for (const char* plan : {"724", "9991"}) {
            gSql = QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(plan));
            if (!gCustomerDb.Execute(gSql, {h.code != 0 ? kHandsetDevice : kNoHandsetDevice, h.port}))
                return false;
        }
    }
    // The default rows of the ports that became handsets or stopped being ones (the port
    // flags list them), where their tables have none.
    QSet<int> changed;
    for (const Handset& h : handsets)
        changed.insert(int(h.port));
    if (!changed.isEmpty() && !AddDefaultRowsOfPorts(gCustomerDb, changed))
        return false;
    return true;
}

bool SavePortFlags849(frmChild& sheet)
{
    FlexGrid& grid = *sheet.grdForm;
    constexpr int kLast = 2;
    const bool rows = SaveStationRows(grid, 849, kLast, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        // Request and setting: blank 0.
        return SetCode(record, grid, r, 3, 1, 0, 0, 254, stored) && SetCode(record, grid, r, 2, 2, 10, 10, 11, stored);
    });
    if (!rows)
        return false;
    // Port 0, the interface card: its setting is the group combo's.
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("849"));
    if (!table.IsOpen())
        return false;
    const bool found = FindStationRecord(table, 0);
    const QVariant stored = found ? table.Value(2) : QVariant();
    const QString text = sheet.cboGroup ? TrimBlanks(sheet.cboGroup->currentText()) : QString();
    // The selector left at what the stored setting showed keeps the stored value.
    if (found && text.compare(GetTextById(gSaveItemRs, IsStateSet(stored) ? 11 : 10), Qt::CaseInsensitive) == 0)
        return true;
    if (!found && text.compare(GetTextById(gSaveItemRs, 10), Qt::CaseInsensitive) == 0)
        return true;  // no record, and the selector at what that shows: none is added
    QVariant setting = 0;
    if (!text.isEmpty()) {
        const std::optional<int> id = ItemIdOfText(text, 10, 11);
        setting = id ? QVariant(*id - 10) : stored;
    }
    if (!EditStationRecord(table, 0) || !SetField840(table, 2, setting) || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
}

}  // namespace tlm
