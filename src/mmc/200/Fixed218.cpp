// MMC 218: the use of the fixed ports.
//
// On system kinds 17-29 one port (13 on kinds 17 and 18, 20 on 19-29); on the other kinds
// ports 28, 29 and 30 when a card of id 3 is installed, else none. Column 0 the port,
// column 1 its number in tenant 1 (a default number when it has none), column 2 its use
// as an item text: codes 0-2 are the uses and give the port device 12-14 in tables 724
// and 9991; item text 3 is the sheet's "no use" (device 255). A port without a use of its
// own (no record, or an unset one) keeps its device until a use is chosen for it.

#include "mmc/200/Ports218Steps.h"

#include "core/DialPlan.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetDispatch.h"
#include "sheet/StationRows.h"

#include <QHash>
#include <QMessageBox>

namespace tlm {

namespace {

constexpr int kNoUseCode = 3;
constexpr int kFirstUseDevice = 12;
constexpr int kLastUseCode = 2;
constexpr int kNoDevice = 255;
constexpr int kPortCardId = 3;
// "%1": the numbers left as they were.
constexpr int kTextNumberHeld = 10002;
constexpr int kTextSaveTitle = 2011;

struct FixedPort {
    int port;
    QString defaultNumber;
    int codeWithoutRecord;  // the use shown for a port that has no record
};

bool IsOnePortKind(int kind)
{
    return kind > 16 && kind < 30;
}

// The fixed ports the sheet shows on the open system, in row order.
QVector<FixedPort> FixedPorts()
{
    if (IsOnePortKind(gSystemKind)) {
        if (gSystemKind <= 18)
            return {{13, QStringLiteral("361"), 0}};
        return {{20, QStringLiteral("362"), 0}};
    }
    gSql = QStringLiteral("SELECT COUNT(*) FROM \"999\" WHERE card_id = ?");
    if (gCustomerDb.Scalar(gSql, {kPortCardId}).toInt() == 0)
        return {};
    return {{28, QStringLiteral("363"), kNoUseCode},
            {29, QStringLiteral("364"), kNoUseCode},
            {30, QStringLiteral("365"), kNoUseCode}};
}

int ShownCode(const QVariant& stored)
{
    return StoredByteNumber(stored).value_or(kNoUseCode);
}

// The device the use gives the port in 724 and 9991.
int UseDevice(const QVariant& code)
{
    const std::optional<qint64> c = NumberFromValue(code);
    return c && *c >= 0 && *c <= kLastUseCode ? int(*c) + kFirstUseDevice : kNoDevice;
}

// Sets a column of the port's first row of the table; a port without a row is left out.
bool SetFirstRowOfPort(const QString& table, const QString& column, const QVariant& value, int port)
{
    gSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 WHERE port_no = ? "
                          "ORDER BY rowid LIMIT 1)")
               .arg(Database::QuoteIdentifier(table), column);
    return gCustomerDb.Execute(gSql, {value, port});
}

// True when a port other than this one has the number in tenant 1.
bool NumberHeldElsewhere(const QString& number, int port)
{
    gSql = QStringLiteral("SELECT COUNT(*) FROM \"724\" WHERE TRIM(tenant1_no) = ? AND port_no <> ?");
    return gCustomerDb.Scalar(gSql, {number, port}).toInt() > 0;
}

}  // namespace

void LoadFixedPortSheet(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"218\"");
    Recordset uses = gCustomerDb.OpenQuery(gSql);
    grid.Clear(FlexGrid::ClearScrollable);
    const QVector<FixedPort> ports = FixedPorts();
    const int first = grid.FixedRows();
    grid.SetRows(first + int(ports.size()));
    for (int i = 0; i < ports.size(); ++i) {
        const FixedPort& p = ports.at(i);
        const int r = first + i;
        grid.SetTextMatrix(r, 0, QString::number(p.port));
        const QString number = GetStationNumber(0, std::int16_t(p.port));
        grid.SetTextMatrix(r, 1, number.isEmpty() ? p.defaultNumber : number);
        const int code = FindStationRecord(uses, p.port) ? ShownCode(uses.Value(1)) : p.codeWithoutRecord;
        grid.SetTextMatrix(r, 2, GetTextById(gLoadItemRs, code));
    }
}

bool SaveFixedPortSheet(FlexGrid& grid)
{
    // The use each port was shown with when it had none of its own.
    QHash<int, int> shownWithoutUse;
    for (const FixedPort& p : FixedPorts())
        shownWithoutUse.insert(p.port, p.codeWithoutRecord);

    QStringList held;
    QVector<QPair<int, int>> devices;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || *port < 0 || *port > 32767)
            continue;  // a row without a port has nothing to store
        const int p = int(*port);

        gSql = QStringLiteral("SELECT item_code FROM \"218\" WHERE port_no = ? ORDER BY rowid");
        QVariant stored;
        bool hasRecord = false;
        if (!gCustomerDb.ReadRows(gSql, {p}, [&stored, &hasRecord](const QueryRow& row) {
                if (!hasRecord)
                    stored = row.Value(0);
                hasRecord = true;
            }))
            return false;
        const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored);
        if (!code)
            return false;

        // A use left as loaded keeps the port's row and device; a port without a use of its
        // own keeps them too until the user sets one.
        const bool useSet = hasRecord && !IsUnsetCode(stored);
        const int shownCode = hasRecord ? ShownCode(stored) : shownWithoutUse.value(p, kNoUseCode);
        if (grid.CellEdited(r, 2) && (useSet || NumberFromValue(*code) != shownCode)) {
            // The port's first row takes the use in place (a row is added for a port without
            // one); rows of ports the sheet doesn't show stay.
            gSql = hasRecord ? QStringLiteral("UPDATE \"218\" SET item_code = ? WHERE rowid = (SELECT rowid FROM "
                                              "\"218\" WHERE port_no = ? ORDER BY rowid LIMIT 1)")
                             : QStringLiteral("INSERT INTO \"218\" (item_code, port_no) VALUES (?, ?)");
            if (!gCustomerDb.Execute(gSql, {*code, p}))
                return false;
            const int device = UseDevice(*code);
            if (!SetFirstRowOfPort(QStringLiteral("724"), QStringLiteral("device"), device, p)
                || !SetFirstRowOfPort(QStringLiteral("9991"), QStringLiteral("device"), device, p))
                return false;
            devices.append({p, device});
        }

        // In a row the user changed, the number shown (the default one when the port had
        // none) becomes the port's tenant-1 number, unless another port has it already.
        const QString number = TrimBlanks(grid.TextMatrix(r, 1));
        if (!grid.RowEdited(r) || number == GetStationNumber(0, std::int16_t(p)))
            continue;
        if (!number.isEmpty() && NumberHeldElsewhere(number, p)) {
            held << number;
            continue;
        }
        if (!SetFirstRowOfPort(QStringLiteral("724"), QStringLiteral("tenant1_no"), StoredDialNumber(number), p))
            return false;
    }
    AfterSaveCommit([devices, held] {
        // The port map follows table 9991, as the card layout's does, and the numbering
        // plan's port copy the numbers and devices written.
        for (const auto& [port, device] : devices) {
            if (port < int(gPortDevices.size()))
                gPortDevices[std::size_t(port)] = std::uint8_t(device);
        }
        gDialPlanPorts = BuildDialPlan().ports;
        if (!held.isEmpty())
            ShowMessageBox(QMessageBox::Information, GetLangText(kTextNumberHeld).arg(held.join(QStringLiteral(", "))),
                           GetLangText(kTextSaveTitle));
    });
    return true;
}

void PrintFixedPorts(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    const QString label = GetTextById(texts.captions, 2);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        PrintLine(StationTag(number) + QStringLiteral(" ") + label + QStringLiteral(" : ")
                  + GetTextById(texts.items, ShownCode(rows.Value(1))));
    }
}

}  // namespace tlm
