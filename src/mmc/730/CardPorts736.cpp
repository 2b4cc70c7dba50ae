// The numbers of the cards of card type 5 (736, one per card, listed by the card's port 7)
// and of their ports (7361, one per port), shown 1-64 and stored 0-63 (255 = none). Only
// ports with a number in the tenant are listed. A save writes the rows of the cards and
// ports whose number the user changed only, and sets the device of each such port in tables
// 724 and 9991: 15 for a number, 18 without. A stored value of 64-254 loads empty and stays through a save that
// leaves its cell empty.

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <QMap>

namespace tlm {

namespace {

constexpr int kCardType = 5;
constexpr int kListedPort = 7;
constexpr int kLastShown = 64;
constexpr int kDeviceWithNumber = 15;
constexpr int kDeviceWithout = 18;

struct CardPort {
    qint64 cabinet = 0;
    qint64 slot = 0;
    qint64 position = 0;
    qint64 port = 0;
};

// The ports of the cards of type 5 (table 9991), card by card in cabinet and slot order,
// within a card by port number.
QVector<CardPort> CardPorts()
{
    QVector<CardPort> ports;
    const QVector<TableRow> cards = ReadTableRows(
        QStringLiteral("SELECT * FROM \"999\" WHERE card_id = ? ORDER BY cabinet_no, slot_no"), {kCardType});
    if (cards.isEmpty())
        return ports;
    QMap<QPair<qint64, qint64>, QVector<CardPort>> byCard;
    gSql = QStringLiteral("SELECT port_no, cabinet, slot, port FROM \"9991\" ORDER BY port_no, rowid");
    gCustomerDb.ReadRows(gSql, {}, [&byCard](const QueryRow& row) {
        const std::optional<qint64> port = NumberFromValue(row.Value(0));
        const std::optional<qint64> cabinet = NumberFromValue(row.Value(1));
        const std::optional<qint64> slot = NumberFromValue(row.Value(2));
        if (port && cabinet && slot)
            byCard[{*cabinet, *slot}].append({*cabinet, *slot, NumberFromValue(row.Value(3)).value_or(-1), *port});
    });
    for (const TableRow& card : cards) {
        const std::optional<qint64> cabinet = NumberFromValue(ValueAt(card, 0));
        const std::optional<qint64> slot = NumberFromValue(ValueAt(card, 1));
        if (cabinet && slot)
            ports += byCard.value({*cabinet, *slot});
    }
    return ports;
}

// The key of a record: its cabinet and slot (736) or its port (7361), as "c/s" or "p".
QString RecordKey(const SqlParams& key)
{
    QStringList parts;
    for (const QVariant& part : key) {
        const std::optional<qint64> number = NumberFromValue(part);
        parts << (number ? QString::number(*number) : QString());
    }
    return parts.join(QLatin1Char('/'));
}

// The number of each card (736) or port (7361) as stored, by RecordKey; the first row of a
// key counts.
QHash<QString, QVariant> StoredNumbers(int mmc)
{
    const bool perCard = mmc == 736;
    QHash<QString, QVariant> stored;
    for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc))) {
        const QString key = perCard ? RecordKey({ValueAt(row, 0), ValueAt(row, 1)}) : RecordKey({ValueAt(row, 0)});
        if (!stored.contains(key))
            stored.insert(key, ValueAt(row, perCard ? 2 : 1));
    }
    return stored;
}

// A stored number as the sheet shows it: 1-64 for 0-63, "" otherwise.
QString NumberText(const QVariant& stored)
{
    const std::optional<qint64> v = NumberFromValue(stored);
    return v && *v >= 0 && *v < kLastShown ? QString::number(*v + 1) : QString();
}

QString TenantNumber(qint64 port, int tenantIndex)
{
    if (port < -32768 || port > 32767)
        return {};
    return TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(port)));
}

}  // namespace

void LoadCardPortSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const bool perCard = mmc == 736;
    const QHash<QString, QVariant> stored = StoredNumbers(mmc);
    grid.SetRows(grid.FixedRows());
    for (const CardPort& p : CardPorts()) {
        if (perCard && p.position != kListedPort)
            continue;
        const QString number = TenantNumber(p.port, tenantIndex);
        if (number.isEmpty())
            continue;
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        if (perCard) {
            grid.SetTextMatrix(r, 0, QString::number(p.cabinet));
            grid.SetTextMatrix(r, 1, QString::number(p.slot));
            grid.SetTextMatrix(r, 2, number);
            grid.SetTextMatrix(r, 3, QString::number(p.port));
            grid.SetTextMatrix(r, 4, NumberText(stored.value(RecordKey({p.cabinet, p.slot}))));
        } else {
            grid.SetTextMatrix(r, 0, QString::number(p.port));
            grid.SetTextMatrix(r, 1, number);
            grid.SetTextMatrix(r, 2, NumberText(stored.value(RecordKey({p.port}))));
        }
    }
}

bool SaveCardPortSheet(FlexGrid& grid, int mmc)
{
    const bool perCard = mmc == 736;
    const int numberCol = perCard ? 4 : 2;
    const int portCol = perCard ? 3 : 0;
    const QHash<QString, QVariant> stored = StoredNumbers(mmc);
    struct Row {
        SqlParams key;
        qint64 port;
        QVariant value;
    };
    QVector<Row> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A row left as loaded keeps its record and the devices of its port.
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, portCol));
        if (!port || !grid.CellEdited(r, numberCol))
            continue;
        SqlParams key;
        if (perCard) {
            const std::optional<qint64> cabinet = NumberFromValue(grid.TextMatrix(r, 0));
            const std::optional<qint64> slot = NumberFromValue(grid.TextMatrix(r, 1));
            if (!cabinet || !slot)
                continue;
            key = {*cabinet, *slot};
        } else {
            key = {*port};
        }
        // A value the sheet could not show (64-254) stays when its cell is left empty.
        const QVariant old = stored.value(RecordKey(key));
        const std::optional<qint64> oldValue = NumberFromValue(old);
        const QVariant blank = oldValue && *oldValue >= kLastShown && *oldValue < 255 ? QVariant(*oldValue) : QVariant(255);
        const std::optional<QVariant> value = NumberToStore(grid, r, numberCol, 1, kLastShown, 1, blank);
        if (!value)
            return false;
        rows.append({key, *port, *value});
    }
    const QString table = Database::QuoteIdentifier(QString::number(mmc));
    const QString where = perCard ? QStringLiteral("cabinet_no = ? AND slot_no = ?") : QStringLiteral("port_no = ?");
    const QString valueColumn = perCard ? QStringLiteral("value_2") : QStringLiteral("value_1");
    for (const Row& row : rows) {
        gSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, valueColumn, where);
        if (!gCustomerDb.Execute(gSql, SqlParams{row.value} + row.key))
            return false;
        if (gCustomerDb.RowsAffected() == 0) {
            gSql = perCard ? QStringLiteral("INSERT INTO %1 (cabinet_no, slot_no, value_2) VALUES (?, ?, ?)").arg(table)
                           : QStringLiteral("INSERT INTO %1 (port_no, value_1) VALUES (?, ?)").arg(table);
            if (!gCustomerDb.Execute(gSql, row.key + SqlParams{row.value}))
                return false;
        }
        const qint64 value = row.value.toLongLong();
        const int device = value >= 0 && value < kLastShown ? kDeviceWithNumber : kDeviceWithout;
        for (const char* plan : {"724", "9991"}) {
            gSql = QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(plan));
            if (!gCustomerDb.Execute(gSql, {device, row.port}))
                return false;
        }
    }
    return true;
}

void PrintCardValues(Recordset& rows)
{
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)) || IsUnsetCode(rows.Value(1)))
            continue;
        PrintLine(CardLabel(*NumberAt(rows, 0), *NumberAt(rows, 1)) + QStringLiteral(" : ") + OneHigherText(rows.Value(2)));
    }
}

}  // namespace tlm
