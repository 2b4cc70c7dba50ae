// 803: the tenant of each port of the card in one cabinet and slot. One row per port of the
// card's type (card_define of the system's family): the port from 1, the card's name and
// the tenant, "1" or "2" (stored 0 or 1; unset reads as tenant 1). Saving writes the ports
// whose tenant the user changed, each into its own record; the print file lists every
// card's ports four to a line.

#include "mmc/800/Sheets800.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

namespace tlm {

namespace {

struct CardType {
    QString name;
    int ports = 0;
};

// The type of the card in the slot: nothing for an empty slot or a card id that the
// family's card_define rows don't know.
std::optional<CardType> CardInSlot(int cabinet, int slot)
{
    const QVector<TableRow> inSlot =
        ReadTableRows(QStringLiteral("SELECT card_id FROM \"999\" WHERE cabinet_no = ? AND slot_no = ?"), {cabinet, slot});
    if (inSlot.isEmpty() || IsUnsetCode(ValueAt(inSlot.first(), 0)))
        return std::nullopt;
    const qint64 cardId = *NumberFromValue(ValueAt(inSlot.first(), 0));
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ? AND card_id = ? ORDER BY rowid");
    Recordset types = gSheetInfoDb.OpenQuery(gSql, {CardFamilyOfSystemKind(gSystemKind), cardId});
    if (!types.IsOpen() || types.Eof())
        return std::nullopt;
    return CardType{types.Text(QStringLiteral("card_name")), int(types.Int(QStringLiteral("port_count"), 0))};
}

}  // namespace

void LoadPortTenantSheet(FlexGrid& grid, int cabinet, int slot)
{
    const std::optional<CardType> card = CardInSlot(cabinet, slot);
    grid.SetRows(grid.FixedRows() + (card ? std::max(0, card->ports) : 0));
    if (!card || grid.Cols() < 3)
        return;
    const QHash<qint64, TableRow> tenants = RecordsByKey(
        ReadTableRows(QStringLiteral("SELECT * FROM \"803\" WHERE cabinet_no = ? AND slot_no = ?"), {cabinet, slot}), 2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant tenant = ValueAt(tenants.value(r - 1), 3);
        grid.SetTextMatrix(r, 0, QString::number(r));
        grid.SetTextMatrix(r, 1, card->name);
        grid.SetTextMatrix(r, 2, ByteNumberText(tenant, QStringLiteral("1"), 1));
    }
}

bool SavePortTenantSheet(FlexGrid& grid, int cabinet, int slot)
{
    // Only the ports the user changed are written, each into its own record (added when the
    // port has none); the card's other rows stay as they are.
    const QString table = QStringLiteral("803");
    const QVector<KeptRow> records = ReadKeptRows(table, QStringLiteral("cabinet_no = ? AND slot_no = ?"), {cabinet, slot});
    const QHash<qint64, const KeptRow*> byPort = KeptRowsByKey(records, 2);
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.CellEdited(r, 2))
            continue;
        const QString tenant = TrimBlanks(grid.TextMatrix(r, 2));
        if (!tenant.isEmpty() && tenant != QLatin1String("1") && tenant != QLatin1String("2")) {
            ReportUnstorableCell(grid, r, 2);
            return false;
        }
        const KeptRow* record = byPort.value(r - 1);
        TableRow row = record ? record->values : TableRow{cabinet, slot, r - 1, QVariant()};
        row.resize(std::max<int>(row.size(), 4));
        row[3] = tenant == QLatin1String("2") ? 1 : 0;
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintPortTenants()
{
    Recordset ports = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM %1 WHERE cabinet_no BETWEEN 0 AND 2 AND "
                                                             "slot_no BETWEEN 0 AND 8 ORDER BY cabinet_no, slot_no, port_no")
                                                 .arg(PrintTable(803)));
    const QString tenantWord = GetLangText(8000);
    std::optional<std::pair<qint64, qint64>> card;
    QString line;
    for (; !ports.Eof(); ports.MoveNext()) {
        const std::pair<qint64, qint64> here{ports.Int(0), ports.Int(1)};
        if (card != here) {
            if (!line.isEmpty())
                PrintLine(line);
            line.clear();
            card = here;
            PrintLine(QStringLiteral("(") + GetLangText(227) + QString::number(here.first + 1) + QStringLiteral("-")
                      + GetLangText(228) + QString::number(here.second + 1) + QStringLiteral(")"));
            gPrintI = 1;
        }
        // A port or tenant beyond its column reads as an unset one.
        const QVariant port = ports.Value(2);
        const std::optional<qint64> number = IsUnsetCode(port) ? std::nullopt : NumberFromValue(port);
        if (!number || !kWordColumn.Holds(*number))
            continue;
        const qint64 p = *number;
        const bool second = StoredByteNumber(ports.Value(3)).value_or(0) != 0;
        const QString item = (p < 9 ? QStringLiteral("0") : QString()) + QString::number(p + 1) + QStringLiteral("(")
            + tenantWord + (second ? QStringLiteral("2)") : QStringLiteral("1)"));
        AddPrintEntry(line, FillTo(item, 17), 4);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
