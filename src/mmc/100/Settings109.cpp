// MMC 109 and 1031: coded settings per station, each shown as an item text.
//
//   109   three settings: setting1 stores the item id, setting2 the id - 2, setting3 the
//         id - 4; unset (Null or 255) they show ids 1, 2 and 4. A station without a record
//         shows the default texts of its columns.
//   1031  two settings storing the item id; unset they show id 0. A station without a
//         record shows ids 0 and 1, and the print file shows an unset second setting as
//         id 1 as well.

#include "mmc/100/Mmc100.h"
#include "mmc/100/Print100.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// The item id a stored setting shows: the code plus offset, unsetId when unset; -1 (no item)
// when the sum lies beyond every item id.
int ShownId(const QVariant& stored, int offset, int unsetId)
{
    return IsUnsetCode(stored) ? unsetId : ItemIdOfCode(stored, offset).value_or(-1);
}

struct Setting {
    int position;  // in the table; sheet column = position + 1
    int offset;    // item id = code + offset
    int unsetId;   // item id shown for an unset code
    int blankId;   // item id a blank cell stores
};

constexpr Setting kSettings109[] = {{1, 0, 1, 1}, {2, 2, 2, 2}, {3, 4, 4, 4}};
constexpr Setting kSettings1031[] = {{1, 0, 0, 0}, {2, 0, 0, 0}};

template <typename Settings>
bool SaveSettings(FlexGrid& grid, int mmc, const Settings& settings)
{
    return SaveStationRows(grid, static_cast<std::int16_t>(mmc), 3, [&grid, &settings](Recordset& record, int r, const QVector<QVariant>& stored) {
        for (const Setting& s : settings) {
            const std::optional<QVariant> code = CodeToStore(grid, r, s.position + 1, s.offset, s.blankId, stored[s.position]);
            if (!code || !record.SetValue(s.position, *code))
                return false;
        }
        return true;
    });
}

}  // namespace

void LoadSettingsSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    LoadStationRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        if (mmc == 109) {
            for (const Setting& s : kSettings109) {
                if (s.position + 1 >= grid.Cols())
                    continue;
                grid.SetTextMatrix(r, s.position + 1,
                                   record ? GetTextById(gLoadItemRs, ShownId(record->Value(s.position), s.offset, s.unsetId))
                                          : GetDefaultText(gLoadDefaultRs, s.position + 1, 1, 0, false));
            }
            return;
        }
        for (const Setting& s : kSettings1031) {
            if (s.position + 1 >= grid.Cols())
                continue;
            // Without a record the second setting shows id 1.
            const int id = record ? ShownId(record->Value(s.position), 0, 0) : s.position - 1;
            grid.SetTextMatrix(r, s.position + 1, GetTextById(gLoadItemRs, id));
        }
    });
}

bool SaveSettingsSheet(FlexGrid& grid, std::int16_t mmc)
{
    return mmc == 109 ? SaveSettings(grid, mmc, kSettings109) : SaveSettings(grid, mmc, kSettings1031);
}

void PrintSettings(PrintFrame100& f, Recordset& rows, int mmc)
{
    const QString first = GetTextById(f.captions, 2);
    const QString second = GetTextById(f.captions, 3);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        if (mmc == 109) {
            QString line = StationTag(number) + QStringLiteral(" ");
            for (const Setting& s : kSettings109)
                line += FillTo(GetTextById(f.items, ShownId(rows.Value(s.position), s.offset, s.unsetId)), 10);
            PrintLine(line);
            continue;
        }
        PrintLine(FillTo(StationTag(number) + QStringLiteral(" ") + first + QStringLiteral(" : ")
                             + GetTextById(f.items, ShownId(rows.Value(1), 0, 0)),
                         40)
                  + second + QStringLiteral(" : ") + GetTextById(f.items, ShownId(rows.Value(2), 0, 1)));
    }
}

void PreviewSettings(PreviewPage& p, int mmc)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString tag = QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ");
        if (mmc == 109) {
            QString line = tag;
            for (int c = g.FixedCols(); c < g.Cols(); ++c)
                line += FillTo(p.Cell(0, c) + QStringLiteral(" : ") + p.Cell(r, c), 25);
            p.Out(line);
            continue;
        }
        p.Out(tag + FillTo(p.Cell(0, 2) + QStringLiteral(" : ") + p.Cell(r, 2), 40) + p.Cell(0, 3)
              + QStringLiteral(" : ") + p.Cell(r, 3));
    }
}

}  // namespace tlm
