// MMC 4331: a map of 200 x 200 bits. A record an entry (port_no 300-499, shown as 301-500),
// its 200 bits in 25 bytes: bit j of map_byte_k is the bit of entry 301 + (k - 1) x 8 + j; a
// byte of Null or 255 reads as eight set bits. The sheet shows the entry of the group combo
// as 200 rows (item 0 or 1); the combo's last entry (text 8612) stands for all entries: it
// shows every bit set and saves its bits into all 200 records. A save edits records in
// place and writes only when a cell was edited: an entry's own sheet changes only the bits
// edited.
//
// The bits are worked on in the sheet's own table, never in the bit table that the other
// bit-map sheets share.

#include "mmc/420/Trunks420.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QSet>
#include <QVector>

#include <array>

namespace tlm {

namespace {

constexpr int kEntries = 200;
constexpr int kBytes = 25;
constexpr int kFirstPort = 300;
constexpr int kAllEntries = 8612;

// True when the sheet's group combo shows the entry for all entries at the group index.
bool IsAllEntries(std::int16_t groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->cboGroup || groupIndex < 0 || groupIndex >= sheet->cboGroup->count())
        return false;
    return TrimBlanks(sheet->cboGroup->itemText(groupIndex)) == TrimBlanks(GetLangText(kAllEntries));
}

// The label of grid row r (its entry number, r + 300): the same texts at every load, so
// they are made once.
const QString& EntryLabel(int r)
{
    static QVector<QString> labels;
    while (labels.size() <= r)
        labels.append(QString::number(labels.size() + kFirstPort));
    return labels.at(r);
}

}  // namespace

void LoadBitMapSheet(FlexGrid& grid, std::int16_t groupIndex)
{
    std::array<bool, kEntries> bits;
    bits.fill(true);
    if (!IsAllEntries(groupIndex) && groupIndex >= 0 && groupIndex < kEntries) {
        gSql = QStringLiteral("SELECT * FROM \"4331\" WHERE port_no = ? ORDER BY rowid");
        Recordset record = gCustomerDb.OpenQuery(gSql, {kFirstPort + groupIndex});
        if (record.IsOpen() && !record.Eof()) {
            for (int k = 0; k < kBytes; ++k) {
                const QVariant v = k + 1 < record.FieldCount() ? record.Value(k + 1) : QVariant();
                const int byte = IsUnsetCode(v) ? 0xFF : int(*NumberFromValue(v) & 0xFF);
                for (int j = 0; j < 8; ++j)
                    bits[8 * k + j] = byte & (1 << j);
            }
        }
    }
    const QString on = GetTextById(gLoadItemRs, 1);
    const QString off = GetTextById(gLoadItemRs, 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, EntryLabel(r));
        const int b = r - grid.FixedRows();
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, b < kEntries && !bits[b] ? off : on);
    }
}

bool SaveBitMapSheet(FlexGrid& grid, std::int16_t groupIndex)
{
    const bool all = IsAllEntries(groupIndex);
    if (!all && (groupIndex < 0 || groupIndex >= kEntries))
        return true;
    // The bytes as the sheet shows them, and the bits edited in each byte. Every edited
    // cell first: a text that is no item text refuses the save before any write.
    std::array<int, kBytes> bytes{};
    std::array<int, kBytes> editedBits{};
    bool anyEdited = false;
    for (int b = 0; b < kEntries; ++b) {
        const int r = grid.FixedRows() + b;
        if (r >= grid.Rows())
            break;
        const bool edited = grid.CellEdited(r, 1);
        const std::optional<int> id = edited ? CodedCellId(grid, r, 1, 0, 1) : ItemIdOfText(grid.TextMatrix(r, 1), 0, 1);
        if (edited && !id)
            return false;
        if (id && *id == 1)
            bytes[b / 8] |= 1 << (b % 8);
        if (edited) {
            editedBits[b / 8] |= 1 << (b % 8);
            anyEdited = true;
        }
    }
    // A sheet saved as loaded writes nothing.
    if (!anyEdited)
        return true;

    const int first = all ? 0 : groupIndex;
    const int last = all ? kEntries - 1 : groupIndex;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("4331"));
    if (!table.IsOpen())
        return false;
    // Records are edited in place. An entry's own sheet writes its edited bits into the
    // bytes as stored (the other bits and bytes stay); the all entry gives its whole map to
    // every entry.
    QSet<int> written;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        const std::optional<qint64> port = NumberAt(table, 0);
        if (!port || *port < kFirstPort + first || *port > kFirstPort + last || written.contains(int(*port)))
            continue;
        bool ok = table.Edit();
        for (int k = 0; ok && k < kBytes && k + 1 < table.FieldCount(); ++k) {
            if (all) {
                ok = table.SetValue(k + 1, bytes[k]);
            } else if (editedBits[k] != 0) {
                const QVariant v = table.Value(k + 1);
                const int was = IsUnsetCode(v) ? 0xFF : int(*NumberFromValue(v) & 0xFF);
                ok = table.SetValue(k + 1, (was & ~editedBits[k]) | (bytes[k] & editedBits[k]));
            }
        }
        if (!ok || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
        written.insert(int(*port));
    }
    for (int g = first; g <= last; ++g) {
        if (written.contains(kFirstPort + g))
            continue;
        bool ok = table.AddNew() && table.SetValue(0, kFirstPort + g);
        for (int k = 0; ok && k < kBytes && k + 1 < table.FieldCount(); ++k)
            ok = table.SetValue(k + 1, bytes[k]);
        if (!ok || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

}  // namespace tlm
