// MMC 117: the text messages of one station, the one chosen in the group selector (the
// stations MMC 611 marks). Grid row r holds message r - FixedRows: column 0 its number
// from 1, column 1 its text (at most 16 bytes). The number of messages is the layout's row
// count. Saving writes each message the user changed into the record it was loaded from
// (the station's first of its number), or a new one; the others stay as they are.

#include "mmc/110/Messages115.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/GroupStationPort.h"
#include "sheet/StationRows.h"

#include <QComboBox>
#include <QHash>
#include <QList>

namespace tlm {

namespace {

constexpr int kTextBytes = 16;
constexpr int kEntryWidth = 25;
constexpr int kPreviewTextWidth = 20;
constexpr int kNoValueText = 10000;

QString TwoDigits(qint64 number)
{
    return number >= 0 && number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

}  // namespace

void LoadTextMessageSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    if (!group || group->count() == 0) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    // The station's texts by message number: the first row of each.
    QHash<qint64, QString> texts;
    if (const std::optional<qint64> port = GroupStationPort(group, tenantIndex, groupIndex)) {
        gSql = QStringLiteral("SELECT * FROM \"117\" WHERE port_no = ? ORDER BY rowid");
        Recordset rows = gCustomerDb.OpenQuery(gSql, {*port});
        for (rows.MoveFirst(); rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
            const std::optional<qint64> number = NumberAt(rows, 1);
            if (number && !texts.contains(*number))
                texts.insert(*number, TrimmedStoredText(rows.ValueRef(3), kTextBytes));
        }
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int number = r - grid.FixedRows();
        grid.SetTextMatrix(r, 0, QString::number(number + 1));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, texts.value(number));
    }
}

QHash<qint64, int> FirstRowOfEachNumber(Recordset& rows, int numberColumn)
{
    QHash<qint64, int> positions;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> number = NumberAt(rows, numberColumn); number && !positions.contains(*number))
            positions.insert(*number, rows.AbsolutePosition());
    return positions;
}

bool SaveTextMessageSheet(FlexGrid& grid, const QComboBox* group, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    const std::optional<qint64> port = GroupStationPort(group, tenantIndex, groupIndex);
    if (!port || grid.Cols() < 2)
        return true;  // no such station, or no text column: nothing written
    Recordset messages = gCustomerDb.OpenTable(QStringLiteral("117"), QStringLiteral("port_no = ?"), {*port});
    if (!messages.IsOpen())
        return false;
    const QHash<qint64, int> positions = FirstRowOfEachNumber(messages, 1);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A message left as loaded keeps its record, or its lack of one.
        if (!grid.CellEdited(r, 1))
            continue;
        const int number = r - grid.FixedRows();
        const auto found = positions.constFind(number);
        bool ok = false;
        if (found != positions.constEnd()) {
            messages.SetAbsolutePosition(*found);
            ok = messages.Edit();
        } else {
            ok = messages.AddNew() && messages.SetValue(0, *port) && messages.SetValue(1, number);
        }
        ok = ok && messages.SetValue(3, CutToByteLength(TrimBlanks(grid.TextMatrix(r, 1)), kTextBytes));
        if (!ok || !messages.Update()) {
            messages.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintTextMessages(Recordset& plan, Recordset& messages)
{
    // The table's rows (read in table order) as "ORDER BY port_no, msg_no, rowid" gives them.
    const QVector<int> order = RowsInOrderOf(
        messages, {messages.FieldIndex(QStringLiteral("port_no")), messages.FieldIndex(QStringLiteral("msg_no"))});
    if (order.size() != messages.RecordCount())
        throw PrintStop{};
    const QString none = GetLangText(kNoValueText);
    QString line;  // kept from line to line
    for (const PortRows& port : RowsByPortAt(messages, order)) {
        const QString station = TenantOneNumber(plan, port.port);
        if (station.isEmpty())
            continue;
        StartLine(line);
        AppendStationTag(line, station);
        line += QLatin1Char(' ');
        if (port.positions.isEmpty()) {
            line += none;
            PrintLine(line);
            continue;
        }
        PrintLine(line);
        StartLine(line, 7);
        int count = 0;
        for (const int position : port.positions) {
            messages.SetAbsolutePosition(position);
            const std::optional<qint64> number = NumberAt(messages, 1);
            if (!number || *number == 255)
                continue;
            const QString text = TrimmedStoredText(messages.ValueRef(3), kTextBytes);
            const qsizetype start = line.size();
            line += TwoDigits(*number + 1);
            line += QLatin1String(" : ");
            line += text.isEmpty() ? none : text;
            FillFrom(line, start, kEntryWidth);
            if (++count % 3 == 0) {
                PrintLine(line);
                StartLine(line, 7);
            }
        }
        if (count % 3 != 0)
            PrintLine(line);
    }
}

void PreviewTextMessages(PreviewPage& p)
{
    const QString indent(7, QLatin1Char(' '));
    QString line = StationTag(TrimBlanks(p.form.groupText)) + QStringLiteral(" ");
    int count = 0;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        line += QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ")
                + FillTo(p.Cell(r, 1), kPreviewTextWidth);
        if (++count % 3 == 0) {
            p.Out(line);
            line = indent;
        }
    }
    if (count % 3 != 0)
        p.Out(line);
}

}  // namespace tlm
