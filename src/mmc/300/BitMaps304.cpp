// MMC 304, 314 and 433: for each station a bit map over ports (one bit a position, a
// position being a port of table 724), shown for one station of the group selector, one
// sheet row a listed position; or, on the all entry (language text 8612), one common map
// that a save gives to every station of the selector.
//
//   304  two maps (grid columns 2 and 3), positions of the line types of 400
//   314  one map, positions of its own line types
//   433  one map, positions of the line types of 400
//
// A bit shows as the item text of code 1 (set) or 0 (clear). A station without a record
// reads as every position set. The record of port 2000 lists the positions the system
// shows; every save that writes removes it. A save edits records in place, and of a
// station's record only the bytes that hold an edited position: a sheet saved as loaded
// writes nothing.
//
// The working table (gPortBitTable) belongs to the sheet here: each sheet keeps its own
// copy, so a save packs the positions its grid does not show from the station this sheet
// loaded, never from another bit-map sheet opened in between; and positions listed when
// the sheet opened on-line stay listed after a save removed the listing record.

#include "mmc/300/Stations300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "sheet/GroupStationPort.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetCombos.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace tlm {

namespace {

constexpr int kListingPort = 2000;
constexpr int kFirstMapColumn = 2;

// The working table of one sheet, the frame's listing it holds the positions of, and the
// port of the station the sheet shows (none on the all entry or when the station was not
// found), which a save of that station writes.
struct SheetBits {
    QVector<PortBitEntry> table;
    int listing = -1;
    std::optional<qint64> port;
};

std::map<const QObject*, SheetBits>& BitsOfSheets()
{
    static std::map<const QObject*, SheetBits> sheets;
    return sheets;
}

SheetBits& BitsOf(frmChild& sheet)
{
    auto& sheets = BitsOfSheets();
    auto found = sheets.find(&sheet);
    if (found == sheets.end()) {
        found = sheets.emplace(&sheet, SheetBits{}).first;
        QObject::connect(&sheet, &QObject::destroyed, [](QObject* gone) { BitsOfSheets().erase(gone); });
    }
    return found->second;
}

int MapCount(int mmc)
{
    return mmc == 304 ? 2 : 1;
}

// Bytes a save writes of one map: 314 writes more than it reads on kinds 17-21.
int WrittenBytes(int mmc)
{
    if (mmc == 314 && (gSystemKind == 17 || gSystemKind == 18))
        return 8;
    if (mmc == 314 && gSystemKind >= 19 && gSystemKind <= 21)
        return 20;
    return PortBitBytesPerMap(mmc, gSystemKind);
}

// The numbers of table 724 in the tenant's column, by port (trimmed, blank ones left out).
QHash<qint64, QString> NumbersByPort(int tenantIndex)
{
    QHash<qint64, QString> numbers;
    gSql = QStringLiteral("SELECT * FROM \"724\"");
    Recordset plan = gCustomerDb.OpenQuery(gSql);
    for (; plan.IsOpen() && !plan.Eof(); plan.MoveNext()) {
        const std::optional<qint64> port = NumberAt(plan, 0);
        const QString number = plan.IsNull(2 + tenantIndex) ? QString() : TrimBlanks(plan.Text(2 + tenantIndex));
        if (port && !number.isEmpty() && !numbers.contains(*port))
            numbers.insert(*port, number);
    }
    return numbers;
}

// The rows: every listed position with a number in the tenant, in position order.
void FillPositionRows(FlexGrid& grid, int mmc, const QVector<PortBitEntry>& table, int tenantIndex, bool all)
{
    const QHash<qint64, QString> numbers = NumbersByPort(tenantIndex);
    const QString set = GetTextById(gLoadItemRs, 1);
    int r = grid.FixedRows();
    for (int p = 0; p < table.size(); ++p) {
        const auto number = numbers.constFind(p);
        if (!table.at(p).listed || number == numbers.constEnd())
            continue;
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(p));
        grid.SetTextMatrix(r, 1, *number);
        if (all) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, set);
        } else {
            grid.SetTextMatrix(r, kFirstMapColumn, GetTextById(gLoadItemRs, table.at(p).bit));
            if (MapCount(mmc) == 2)
                grid.SetTextMatrix(r, kFirstMapColumn + 1, GetTextById(gLoadItemRs, table.at(p).bit2));
        }
        ++r;
    }
    grid.SetRows(r);
}

// Writes the maps packed from gPortBitTable into the record being edited.
bool SetMaps(Recordset& record, int mmc, int bytes)
{
    for (int k = 1; k <= bytes; ++k) {
        if (!record.SetValue(k, PackPortBitFlags(k, 1)))
            return false;
        if (MapCount(mmc) == 2 && !record.SetValue(bytes + k, PackPortBitFlags(k, 2)))
            return false;
    }
    return true;
}

bool AddStationRecord(Recordset& table, int mmc, qint64 port, int bytes)
{
    if (!table.AddNew() || !table.SetValue(0, port) || !SetMaps(table, mmc, bytes) || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
}

}  // namespace

bool IsStationBitMap(int mmc)
{
    return mmc == 304 || mmc == 314 || mmc == 433;
}

void LoadStationBitMap(frmChild& sheet, int mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    SheetBits& own = BitsOf(sheet);
    // The frame lists the positions in gPortBitTable when the sheet opens and when its tenant
    // changes; a sheet loaded again for another station keeps the positions it listed. On-line
    // the listing comes from the system's listing record, which a save removes: a listing
    // without any position then keeps the positions the sheet listed before.
    const int listing = sheet.property(kPortBitListingProperty).toInt();
    if (listing != own.listing) {
        const bool none = std::none_of(gPortBitTable.begin(), gPortBitTable.end(),
                                       [](const PortBitEntry& entry) { return entry.listed != 0; });
        if (!(gOnLine && none && own.listing >= 0)) {
            QVector<PortBitEntry> listed = gPortBitTable;
            for (int p = 0; p < listed.size(); ++p) {
                listed[p].bit = p < own.table.size() ? own.table.at(p).bit : 0;
                listed[p].bit2 = p < own.table.size() ? own.table.at(p).bit2 : 0;
            }
            own.table = listed;
        }
        own.listing = listing;
    }
    gPortBitTable = own.table;

    grid.SetRows(grid.FixedRows());
    own.port.reset();
    const bool all = IsAllEntry(sheet.cboGroup, groupIndex);
    if (!all) {
        const std::optional<qint64> port = GroupStationPort(sheet.cboGroup, tenantIndex, groupIndex);
        if (!port)
            return;
        own.port = port;
        gSql = QStringLiteral("SELECT port_no FROM %1 WHERE port_no = ?").arg(Database::QuoteIdentifier(QString::number(mmc)));
        const QVariant found = gCustomerDb.Scalar(gSql, {*port});
        if (found.isValid() && !found.isNull()) {
            // Positions past the table's bound keep what they held: the table grows for them.
            LoadPortBitFlags(mmc, int(*port));
        } else {
            for (PortBitEntry& entry : gPortBitTable) {
                entry.bit = 1;
                entry.bit2 = 1;
            }
        }
        // The listing flags stay the sheet's own.
        for (int p = 0; p < gPortBitTable.size(); ++p)
            gPortBitTable[p].listed = p < own.table.size() ? own.table.at(p).listed : 0;
        own.table = gPortBitTable;
    }
    FillPositionRows(grid, mmc, own.table, tenantIndex, all);
}

bool SaveStationBitMap(frmChild& sheet, int mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    SheetBits& own = BitsOf(sheet);
    QVector<PortBitEntry> table = own.table;
    const bool all = IsAllEntry(sheet.cboGroup, groupIndex);
    // The bytes (from 1) of each map that hold an edited position. Every edited cell first
    // (on the all entry every cell, whose map each station gets): a text that is no item
    // text refuses the save before any write.
    std::set<int> editedBytes[2];
    bool anyEdited = false;
    for (int r = grid.FixedRows(); r < grid.Rows() && !anyEdited; ++r)
        anyEdited = grid.RowEdited(r);
    if (!anyEdited)
        return true;  // saved as loaded: nothing written, the listing record left as it is
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> p = NumberFromValue(grid.TextMatrix(r, 0));
        if (!p || *p < 0)
            continue;
        for (int m = 0; m < MapCount(mmc); ++m) {
            if (!all && !grid.CellEdited(r, kFirstMapColumn + m))
                continue;
            const std::optional<int> id = CodedCellId(grid, r, kFirstMapColumn + m, 0, 1);
            if (!id)
                return false;
            if (*p >= table.size())
                table.resize(*p + 1);
            const std::uint8_t bit = *id == kBlankCodedCell ? 0 : std::uint8_t(*id);
            (m == 0 ? table[*p].bit : table[*p].bit2) = bit;
            editedBytes[m].insert(int(*p / 8) + 1);
        }
    }
    const int bytes = WrittenBytes(mmc);
    const QString name = QString::number(mmc);
    gPortBitTable = table;

    if (!all) {
        // The map goes to the port the sheet loaded, though table 724 may have given its
        // number to another port since. A sheet showing no station has nothing to write.
        const std::optional<qint64> port = own.port;
        if (port) {
            Recordset record = gCustomerDb.OpenTable(name, QStringLiteral("port_no = ?"), {*port});
            if (!record.IsOpen())
                return false;
            if (record.Eof()) {
                if (!AddStationRecord(record, mmc, *port, bytes))
                    return false;
            } else {
                // The record is edited in place, in the bytes that hold an edited position
                // only: every other byte keeps what it stores.
                bool written = record.Edit();
                for (int m = 0; written && m < MapCount(mmc); ++m) {
                    for (const int k : editedBytes[m]) {
                        if (k <= bytes && !record.SetValue(m * bytes + k, PackPortBitFlags(k, std::uint8_t(m + 1)))) {
                            written = false;
                            break;
                        }
                    }
                }
                if (!written || !record.Update()) {
                    record.CancelUpdate();
                    return false;
                }
            }
        }
    } else {
        // The stations of the selector get the sheet's maps, each record edited in place;
        // records of stations it does not list stay as they are. Each entry is the port the
        // station view of that entry shows (the first in table order of a number two ports
        // share).
        QList<qint64> stations;
        for (int i = 0; sheet.cboGroup && i < sheet.cboGroup->count(); ++i) {
            if (IsAllEntry(sheet.cboGroup, i))
                continue;
            const std::optional<qint64> port = GroupStationPort(sheet.cboGroup, tenantIndex, i);
            if (port && !stations.contains(*port))
                stations << *port;
        }
        Recordset records = gCustomerDb.OpenTable(name);
        if (!records.IsOpen())
            return false;
        QSet<qint64> edited;
        for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
            const std::optional<qint64> port = NumberAt(records, 0);
            if (!port || !stations.contains(*port) || edited.contains(*port))
                continue;
            if (!records.Edit() || !SetMaps(records, mmc, bytes) || !records.Update()) {
                records.CancelUpdate();
                return false;
            }
            edited.insert(*port);
        }
        for (const qint64 port : stations) {
            if (!edited.contains(port) && !AddStationRecord(records, mmc, port, bytes))
                return false;
        }
    }
    if (!gCustomerDb.Execute(QStringLiteral("DELETE FROM %1 WHERE port_no = ?").arg(Database::QuoteIdentifier(name)),
                             {kListingPort}))
        return false;
    own.table = table;
    return true;
}

void PreviewStationBitMap(PreviewPage& p, int mmc)
{
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString key = PreviewPage::StationLead(p.Cell(r, 1));
        if (mmc == 304) {
            const QString entry = key + p.Cell(0, 2) + QStringLiteral(": ") + FillTo(p.Cell(r, 2), 8) + p.Cell(0, 3)
                + QStringLiteral(": ") + FillTo(p.Cell(r, 3), 13);
            p.Append(entry, 2);
        } else {
            p.Append(key + FillTo(p.Cell(r, 2), 7), 6);
        }
    }
    p.Flush();
}

}  // namespace tlm
