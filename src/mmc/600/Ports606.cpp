// The sheets of one value per station port: 606 (the speed-dial blocks of each station,
// and the system's blocks in the group selector), 608 and 609. The tables have no tenant
// column: a sheet lists the stations numbered in its tenant, and its save touches only
// their rows.

#include "mmc/600/Sheets600.h"

#include "mmc/600/PrintFrame600.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/SpeedDialBlocks.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QMessageBox>
#include <QSignalBlocker>

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kCaptionSystemBlocks = 301;
constexpr int kDefaultSystemBlocks = 20;
constexpr int kLastStoredValue = 254;

// The port of the system row of table 606 on the system kind.
int SystemRowPort(int kind)
{
    return kind >= 30 && kind <= 37 ? 9999 : 999;
}

// The value column of the sheet.
int ValueColumn(int mmc)
{
    return mmc == 606 ? 3 : 2;
}

// A stored value of a port: nothing when unset (Null, 255) or beyond the byte its column
// holds, which shows and prints as unset. The blocks of 606 are read as every sheet reads
// them: 0-5, anything else unset.
std::optional<qint64> StoredValue(const QVariant& stored, int mmc)
{
    const std::optional<int> value = mmc == 606 ? StationSpeedDialBlocks(stored) : StoredByteNumber(stored);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

// What the value cell shows when the port's value is unset: one block for a station
// below device 100 (none from 100 up) in 606, 0 in 608 and 609.
QString UnsetValueText(const FlexGrid& grid, int row, int mmc)
{
    if (mmc != 606)
        return QStringLiteral("0");
    const std::optional<qint64> device = NumberFromValue(grid.TextMatrix(row, 2));
    return device && *device >= 100 ? QStringLiteral("0") : QStringLiteral("1");
}

// Sets the text of the group selector without running its handler.
void ShowSelectorText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    const QSignalBlocker block(box);
    const int index = box->findText(text);
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(text);
}

// 609 exists where the card configuration has its card (kinds 1-8) or any card (13-16,
// 30-37); nothing on the other kinds.
std::optional<QString> CardQuery(int kind)
{
    if (kind >= 1 && kind <= 8)
        return QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 41");
    if ((kind >= 13 && kind <= 16) || (kind >= 30 && kind <= 37))
        return QStringLiteral("SELECT * FROM \"999\" ");
    return std::nullopt;
}

bool HasRows(const QString& sql)
{
    gSql = sql;
    Recordset rs = gCustomerDb.OpenQuery(sql);
    return rs.IsOpen() && !rs.IsEmpty();
}

// The system's blocks of the 606 sheet: the selector's number, 0 when blank.
std::optional<int> SystemBlocksToStore(const frmChild& sheet)
{
    const QString text = sheet.cboGroup ? TrimBlanks(sheet.cboGroup->currentText()) : QString();
    if (text.isEmpty())
        return 0;
    const std::int32_t blocks = CellWholeNumber(text);
    if (blocks < 0 || blocks > kLastStoredValue)
        return std::nullopt;
    return blocks;
}

// The number of speed-dial entries of every row of the port (table 105) and of the system
// list (table 705) follow the blocks.
bool SetPortEntries(qint64 port, int blocks)
{
    gSql = QStringLiteral("UPDATE \"105\" SET spd_count = ? WHERE port_no = ?");
    return gCustomerDb.Execute(gSql, {blocks * 10, port});
}

bool SetSystemEntries(int blocks)
{
    gSql = QStringLiteral("SELECT * FROM \"705\"");
    if (HasRows(gSql)) {
        gSql = QStringLiteral("UPDATE \"705\" SET spd_total = ?");
        return gCustomerDb.Execute(gSql, {blocks * 10});
    }
    gSql = QStringLiteral("INSERT INTO \"705\" (spd_total, spd_no, dest_port, spd_digits, spd_name) "
                          "VALUES (?, 500, -32768, NULL, NULL)");
    return gCustomerDb.Execute(gSql, {blocks * 10});
}

// The system row of 606: the row of the kind's mark holds the blocks; a row of the other
// mark (left from another system kind) goes, unless a port of table 724 bears that number.
bool SaveSystemRow(int blocks)
{
    const int mark = SystemRowPort(gSystemKind);
    const int otherMark = mark == 999 ? 9999 : 999;
    gSql = QStringLiteral("SELECT * FROM \"724\" WHERE port_no = ?");
    Recordset port = gCustomerDb.OpenQuery(gSql, {otherMark});
    const bool otherIsPort = port.IsOpen() && !port.IsEmpty();
    port.Close();
    if (!otherIsPort) {
        gSql = QStringLiteral("DELETE FROM \"606\" WHERE port_no = ?");
        if (!gCustomerDb.Execute(gSql, {otherMark}))
            return false;
    }
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("606"));
    if (!table.IsOpen() || !EditStationRecord(table, mark))
        return false;
    if (!table.SetValue(1, blocks) || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
}

// The system's blocks of 606 as stored (the system row of the kind's mark), read as the
// print reads them: nothing when there is no row or its value is unset.
std::optional<int> StoredSystemBlocks()
{
    gSql = QStringLiteral("SELECT * FROM \"606\" WHERE port_no = ?");
    Recordset system = gCustomerDb.OpenQuery(gSql, {SystemRowPort(gSystemKind)});
    if (!system.IsOpen() || system.IsEmpty())
        return std::nullopt;
    return SystemSpeedDialBlocks(system.Value(1));
}

// What the group selector of 606 shows for the stored system blocks.
QString SystemBlocksText()
{
    return QString::number(StoredSystemBlocks().value_or(kDefaultSystemBlocks));
}

}  // namespace

// ---- Load -------------------------------------------------------------------------------------

void LoadPortValueSheet(frmChild& sheet, int mmc, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    std::optional<bool> cardsOrRows;
    if (mmc == 609) {
        const std::optional<QString> cards = CardQuery(gSystemKind);
        if (!cards) {
            ShowMessageBox(QMessageBox::Information, GetLangText(kTextNoData), QString());
            return;
        }
        const bool tableRows = HasRows(QStringLiteral("SELECT * FROM \"609\""));
        cardsOrRows = tableRows || (!gOnLine && HasRows(*cards));
    }
    const int valueColumn = ValueColumn(mmc);
    LoadStationRows(grid, std::int16_t(mmc), std::int16_t(tenantIndex), [&](int r, Recordset* record) {
        const std::optional<qint64> value = record ? StoredValue(record->Value(1), mmc) : std::nullopt;
        grid.SetTextMatrix(r, valueColumn, value ? QString::number(*value) : UnsetValueText(grid, r, mmc));
    });
    if (cardsOrRows && !*cardsOrRows)
        grid.SetRows(grid.FixedRows());
    if (mmc != 606)
        return;
    ShowSelectorText(sheet.cboGroup, SystemBlocksText());
}

// ---- Save -------------------------------------------------------------------------------------

bool SavePortValueSheet(frmChild& sheet, int mmc)
{
    FlexGrid& grid = *sheet.grdForm;
    const int valueColumn = ValueColumn(mmc);
    std::optional<int> systemBlocks;
    // The system's blocks the user left as the sheet showed them stay as stored, and so do
    // the entry counts of table 705. A blank selector showed a stored count it has no entry
    // for (no entry is blank): that count stays as well.
    const QString shownBlocks = sheet.cboGroup ? TrimBlanks(sheet.cboGroup->currentText()) : QString();
    const bool systemEdited = mmc == 606 && !shownBlocks.isEmpty() && shownBlocks != SystemBlocksText();
    if (systemEdited) {
        systemBlocks = SystemBlocksToStore(sheet);
        // A count beyond a byte: the save fails (and says so) with nothing written.
        if (!systemBlocks)
            return false;
    }
    QVector<std::pair<qint64, int>> blocksOfPorts;
    const bool saved = SaveStationRows(grid, std::int16_t(mmc), 1,
                                       [&](Recordset& record, int r, const QVector<QVariant>& stored) {
        const QString cell = TrimBlanks(grid.TextMatrix(r, valueColumn));
        QVariant value;
        const bool had = stored.value(0).isValid();
        if (had && !grid.CellEdited(r, valueColumn)) {
            // A value the user left as loaded stays as stored, and so do the port's entries.
            return true;
        }
        if (!StoredValue(stored.value(1), mmc) && stored.value(1).isValid() && cell == UnsetValueText(grid, r, mmc)) {
            // The unset value the sheet showed as its default stays unset.
            value = stored.value(1);
        } else if (cell.isEmpty()) {
            value = 0;
        } else {
            const std::int32_t n = CellWholeNumber(cell);
            if (n < 0 || n > kLastStoredValue) {
                ReportUnstorableCell(grid, r, valueColumn);
                return false;
            }
            value = n;
        }
        if (mmc == 606)
            blocksOfPorts.append({record.Int(0), cell.isEmpty() ? 0 : int(CellWholeNumber(cell))});
        return record.SetValue(1, value);
    });
    if (!saved)
        return false;
    if (mmc != 606)
        return true;
    for (const auto& [port, blocks] : blocksOfPorts) {
        if (!SetPortEntries(port, blocks))
            return false;
    }
    return !systemEdited || (SaveSystemRow(*systemBlocks) && SetSystemEntries(*systemBlocks));
}

// ---- Print file -------------------------------------------------------------------------------

void PrintPortValues(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const int mark = SystemRowPort(gSystemKind);
    if (mmc == 606) {
        const bool found = rows.FindFirstKey(FirstColumnNumber, mark);
        const std::optional<int> blocks = found ? SystemSpeedDialBlocks(rows.Value(1)) : std::nullopt;
        PrintLine(GetTextById(texts.captions, kCaptionSystemBlocks)
                  + (blocks ? QStringLiteral(" = ") + QString::number(*blocks * 10) : QStringLiteral(" = 200")));
    }
    const QString unsetText = mmc == 606 ? QStringLiteral("10") : QStringLiteral("0");
    QString line;
    gPrintI = 1;
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        if (!port || (mmc == 606 && *port == mark))
            continue;
        const QString number = TenantOneNumber(plan, *port);
        if (number.isEmpty())
            continue;
        const std::optional<qint64> value = StoredValue(rows.Value(1), mmc == 606 ? 606 : 609);
        const QString v = value ? QString::number(*value * 10) : unsetText;
        AddPrintEntry(line, StationTag(number) + QStringLiteral(" ") + FillTo(v, 5), 6);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
