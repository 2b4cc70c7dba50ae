// MMC 211 and 212: destination stations per station, one table row per port (not per
// tenant), destinations 1-6 stored as ports in positions 1-6 (-32768 none).
//
//   211  sheet columns 2-7 show destinations 1-6 by their tenant-1 number, or their
//        tenant-2 number when they have none in tenant 1, whatever the sheet's tenant;
//        a typed number is looked up in tenant 1 first, then in tenant 2. Kinds 17-29
//        hide header row 0 and label the first two destinations day and night.
//   212  sheet column 2 shows the port's name (position 7, at most 16 bytes), columns 3-8
//        destinations 1-6 by their number in the sheet's tenant.
// The print file shows every station by its tenant-1 number and leaves out the ports
// without one.

#include "mmc/200/Sheets210.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kDestinations = 6;
constexpr int kNameColumn = 7;  // 212, in the table
constexpr int kNameBytes = 16;
constexpr int kNameCell = 2;    // 212, on the sheet

// The station number the print file shows for a stored destination: its tenant-1 number,
// "" for an unset port or a port without one.
QString DestinationNumber(Recordset& plan, const QVariant& stored)
{
    return IsUnsetPort(stored) ? QString() : TenantOneNumber(plan, *NumberFromValue(stored));
}

// 211 shows a destination by its number in tenant 1, else in tenant 2.
QString AnyTenantText(const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return {};
    const qint64 port = *NumberFromValue(stored);
    if (port < -32768 || port > 32767)
        return {};
    return GetStationNumber(2, std::int16_t(port));
}

// Table position of the destination a sheet column of the MMC shows; 0 for none.
int DestinationPosition(const FlexGrid& grid, int mmc, int col)
{
    const int position = mmc == 211 ? col - 1 : col - 2;
    const int first = mmc == 211 ? 2 : grid.FixedCols() + 1;
    return col >= first && position >= 1 && position <= kDestinations ? position : 0;
}

}  // namespace

QVariant AnyTenantPortToStore(const QString& cell, const QVariant& stored)
{
    const QString number = TrimBlanks(cell);
    const QVariant kept = IsUnsetPort(stored) ? QVariant(-32768) : QVariant(*NumberFromValue(stored));
    if (number.isEmpty())
        return AnyTenantText(stored).isEmpty() ? kept : QVariant(-32768);
    for (const char* column : {"tenant1_no", "tenant2_no"}) {
        gSql = QStringLiteral("SELECT port_no FROM \"724\" WHERE %1 = ? ORDER BY rowid").arg(QLatin1String(column));
        const std::optional<qint64> port = NumberFromValue(gCustomerDb.Scalar(gSql, {number}));
        if (port)
            return *port;
    }
    return -32768;
}

bool LoadDestinationRows(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    if (!gCustomerDb.TableExists(QString::number(mmc)))
        return false;
    LoadStationRows(grid, std::int16_t(mmc), tenantIndex, [&grid, mmc, tenantIndex](int r, Recordset* record) {
        const int first = mmc == 211 ? 2 : grid.FixedCols();
        for (int c = first; c < grid.Cols(); ++c) {
            QString text;
            if (record && mmc == 212 && c == kNameCell) {
                text = TrimmedStoredText(record->ValueRef(kNameColumn), kNameBytes);
            } else if (const int position = DestinationPosition(grid, mmc, c); record && position) {
                const QVariant stored = record->Value(position);
                text = mmc == 211 ? AnyTenantText(stored) : TargetText(stored, tenantIndex);
            }
            grid.SetTextMatrix(r, c, text);
        }
    });
    if (mmc == 211 && HasDayNightLabels(gSystemKind)) {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(0, 0);
        if (grid.Rows() > 1 && grid.Cols() > 3) {
            grid.SetTextMatrix(1, 2, GetLangText(9222));
            grid.SetTextMatrix(1, 3, GetLangText(8342));
        }
    }
    return true;
}

bool SaveDestinationRows(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    const int last = mmc == 211 ? kDestinations : kNameColumn;
    return SaveStationRows(grid, std::int16_t(mmc), last, [&grid, mmc, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
        if (mmc == 212 && grid.CellEdited(r, kNameCell)
            && !record.SetValue(kNameColumn, CutToByteLength(TrimBlanks(grid.TextMatrix(r, kNameCell)), kNameBytes)))
            return false;
        for (int position = 1; position <= kDestinations; ++position) {
            const int col = mmc == 211 ? position + 1 : position + 2;
            QVariant value;
            if (col < grid.Cols() && DestinationPosition(grid, mmc, col) == position) {
                if (!grid.CellEdited(r, col))
                    continue;  // left as loaded: the stored port stays
                const QString cell = grid.TextMatrix(r, col);
                value = mmc == 211 ? AnyTenantPortToStore(cell, stored[position])
                                   : PortToStore(cell, tenantIndex, stored[position]);
            } else {
                // A destination the sheet has no column for stays as it was.
                value = stored[position];
            }
            if (!record.SetValue(position, value))
                return false;
        }
        return true;
    });
}

// 211: one line per station, its six destinations each after "(n)".
// 212: per station a line with its name and a line with its six destinations.
void PrintDestinationRows(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const QString none = GetLangText(10000);
    const QString nameLabel = GetTextById(texts.captions, 2);
    const QString destinationLabel = GetTextById(texts.captions, 3);
    // "(m)" of each destination, the same for every station.
    QStringList tags;
    for (int m = 1; m <= kDestinations; ++m)
        tags << QStringLiteral("(%1)").arg(m);
    QString line;  // kept from line to line
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        if (mmc == 211) {
            for (int m = 1; m <= kDestinations; ++m) {
                const QString destination = DestinationNumber(plan, rows.Value(m));
                line += tags.at(m - 1);
                if (destination.isEmpty())
                    line += none;
                else
                    AppendRight(line, destination, 4);
                line += QLatin1String("   ");
            }
            PrintLine(line);
            continue;
        }
        const QString name = TrimmedStoredText(rows.ValueRef(kNameColumn), kNameBytes);
        line += nameLabel;
        line += QLatin1String(" : ");
        line += name.isEmpty() ? none : name;
        PrintLine(line);
        StartLine(line, 7);
        line += destinationLabel;
        line += QLatin1String("  : ");
        for (int m = 1; m <= kDestinations; ++m) {
            const QVariant stored = rows.Value(m);
            line += tags.at(m - 1);
            if (IsUnsetPort(stored))
                line += none;
            else
                AppendRight(line, DestinationNumber(plan, stored), 4);
            line += QLatin1String("  ");
        }
        PrintLine(line);
    }
}

// One line per shown station: "(number) " then "heading: destination" per column.
void PreviewDestinationRows(PreviewPage& p, int mmc)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ");
        if (mmc == 211) {
            for (int c = g.FixedCols(); c < g.Cols(); ++c)
                line += g.TextMatrix(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 8);
        } else {
            line += FillTo(p.Cell(r, kNameCell), 20);
            for (int c = kNameCell + 1; c < g.Cols(); ++c)
                line += g.TextMatrix(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 7);
        }
        p.Out(line);
    }
}

}  // namespace tlm
