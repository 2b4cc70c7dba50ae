#include "mmc/300/EntryMaps3041.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/EntryBitMaps.h"
#include "sheet/GroupStationPort.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace tlm {

namespace {

// The record column (from 1 after port_no) of the byte holding position p of map m.
int ByteColumn(const EntryMapShape& shape, int m, int p)
{
    return 1 + m * shape.mapBytes + p / 8;
}

}  // namespace

bool SaveEntryMaps3041(frmChild& sheet, int mmc, std::int16_t groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const EntryMapShape shape = EntryMapShapeOf(mmc);
    const int first = grid.FixedRows();
    // The set bits of every cell, and the edited ones by record column. Every edited cell
    // first: a text that is no item text refuses the save before any write.
    std::vector<std::vector<bool>> set(shape.maps, std::vector<bool>(shape.positions, false));
    std::map<int, std::vector<std::pair<int, bool>>> editedByColumn;  // column -> (bit, set)
    for (int m = 0; m < shape.maps; ++m) {
        for (int p = 0; p < shape.positions && first + p < grid.Rows(); ++p) {
            const int r = first + p;
            const bool edited = grid.CellEdited(r, 1 + m);
            const std::optional<int> id = edited ? CodedCellId(grid, r, 1 + m, 0, 1) : ItemIdOfText(grid.TextMatrix(r, 1 + m), 0, 1);
            if (edited && !id)
                return false;
            set[m][p] = id && *id == 1;
            if (edited)
                editedByColumn[ByteColumn(shape, m, p)].push_back({p % 8, set[m][p]});
        }
    }
    if (editedByColumn.empty())
        return true;

    // The bytes of a whole record as the sheet shows them, the spare bytes 0.
    std::vector<int> buffer(shape.recordBytes, 0);
    for (int m = 0; m < shape.maps; ++m) {
        for (int p = 0; p < shape.positions; ++p) {
            if (set[m][p])
                buffer[ByteColumn(shape, m, p) - 1] |= 1 << (p % 8);
        }
    }
    const auto writeWhole = [&buffer](Recordset& record) {
        for (int k = 0; k < int(buffer.size()) && k + 1 < record.FieldCount(); ++k) {
            if (!record.SetValue(k + 1, buffer[k]))
                return false;
        }
        return true;
    };

    const bool all = IsAllEntry(sheet.cboGroup, groupIndex);
    QSet<int> entries;
    if (all) {
        int count = 0;
        for (int i = 0; sheet.cboGroup && i < sheet.cboGroup->count(); ++i) {
            if (!IsAllEntry(sheet.cboGroup, i))
                ++count;
        }
        for (int e = 0; e < (count > 0 ? count : kEntryMapEntries); ++e)
            entries.insert(e);
    } else {
        entries.insert(groupIndex);
    }

    Recordset records = gCustomerDb.OpenTable(QString::number(mmc));
    if (!records.IsOpen())
        return false;
    QSet<int> written;
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
        const std::optional<qint64> port = NumberAt(records, 0);
        if (!port || !entries.contains(int(*port)) || written.contains(int(*port)))
            continue;
        bool ok = records.Edit();
        if (all) {
            ok = ok && writeWhole(records);
        } else {
            // The edited bits go into the byte as stored; its other bits stay.
            for (auto it = editedByColumn.cbegin(); ok && it != editedByColumn.cend(); ++it) {
                if (it->first >= records.FieldCount())
                    continue;
                int byte = StoredEntryBits(records.Value(it->first));
                for (const auto& [bit, on] : it->second)
                    byte = on ? (byte | (1 << bit)) : (byte & ~(1 << bit));
                ok = records.SetValue(it->first, byte);
            }
        }
        if (!ok || !records.Update()) {
            records.CancelUpdate();
            return false;
        }
        written.insert(int(*port));
    }
    // Entries without a record get the sheet's maps.
    QList<int> missing;
    for (const int e : entries) {
        if (!written.contains(e))
            missing << e;
    }
    std::sort(missing.begin(), missing.end());
    for (const int e : missing) {
        if (!records.AddNew() || !records.SetValue(0, e) || !writeWhole(records) || !records.Update()) {
            records.CancelUpdate();
            return false;
        }
    }
    return true;
}

}  // namespace tlm
