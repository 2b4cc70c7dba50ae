// MMC 115 and 1151: one program message per station and five time or date entries.
//
// pgm_msg: 0 cancels the program message, m from 1 up is message m - 1 of the tenant in
// table 715, 255 (or Null) is not set. On 1151 the numbers the system kind keeps per
// port (16-20 on kinds 30-33, 26-30 on 34-37) name the station's own texts instead,
// columns 8-12 of its row.
//
// An entry is stored as six characters: a time "hh:mm" followed by its mark, or a date
// "abc/dd". The sheet shows it in three cells (mark, first part, second part); the mark
// "/" makes a date.

#include "mmc/110/Messages115.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintLines.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "rules/CellRules.h"
#include "rules/ProgramMessageRules.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"

#include <QHash>

#include <optional>
#include <utility>

namespace tlm {

namespace {

constexpr int kNumberColumn = 2;
constexpr int kTextColumn = 3;
constexpr int kEntries = 5;
constexpr int kEntryBytes = 6;    // time_date_1..5
constexpr int kOwnTextBytes = 16;  // own_text_1..5 of table 1151
constexpr int kUnsetMessage = 255;
constexpr int kNoValueText = 10000;
constexpr int kMessageLabelText = 8676;
constexpr int kMessageTextLabelText = 8317;

// Grid column of the mark of entry i (1-5); its first and second part follow.
constexpr int MarkColumn(int entry)
{
    return 3 * entry + 1;
}

bool IsUnsetMessage(const std::optional<qint64>& number)
{
    // A number beyond its byte column reads as an unset one.
    return !number || *number == kUnsetMessage || !kByteColumn.Holds(*number);
}

// The first column of the entries a system kind leaves off the 115 sheet; Cols when it
// shows all five.
int FirstHiddenEntryColumn(int cols)
{
    const int kind = gSystemKind;
    if (kind >= 17 && kind <= 29)
        return MarkColumn(1);
    if ((kind >= 1 && kind <= 4) || (kind >= 9 && kind <= 16) || (kind >= 30 && kind <= 33))
        return MarkColumn(2);
    return cols;
}

// The texts of table 715 by (tenant, msg_no): the first row of each, as stored ("" for
// Null).
using MessageTexts = QHash<std::pair<qint64, qint64>, QString>;

MessageTexts ReadMessageTexts(Recordset& table)
{
    MessageTexts texts;
    if (!table.IsOpen())
        return texts;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(table, 0);
        const std::optional<qint64> number = NumberAt(table, 1);
        if (!tenant || !number)
            continue;
        const std::pair<qint64, qint64> key{*tenant, *number};
        if (!texts.contains(key))
            texts.insert(key, table.IsNull(2) ? QString() : table.Text(2));
    }
    return texts;
}

QString TwoDigits(qint64 number)
{
    return number >= 0 && number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

// The own text a 1151 record keeps for message number m, trimmed; "" when m is no own
// number of the system kind or the text is missing.
QString OwnText(const Recordset& record, qint64 m)
{
    const int field = OwnTextField(m);
    if (field < 0 || field >= record.FieldCount() || record.IsNull(field))
        return {};
    return TrimBlanks(record.Text(field));
}

}  // namespace

// ---- Entries --------------------------------------------------------------------------------

QVariant EntryToStore(const QString& mark, const QString& first, const QString& second)
{
    if (mark.isEmpty() || mark == GetLangText(kNoValueText) || first.isEmpty() || second.isEmpty())
        return {};
    if (mark == QLatin1String("/"))
        return CutToByteLength(first + mark + (second.size() == 1 ? QStringLiteral("0") + second : second),
                               kEntryBytes);
    const bool shortParts = first.size() <= 2 && second.size() <= 2;
    const QString hour = shortParts && first.size() == 1 ? QStringLiteral("0") + first : first;
    const QString minute = shortParts && second.size() == 1 ? QStringLiteral("0") + second : second;
    return CutToByteLength(hour + QStringLiteral(":") + minute + mark, kEntryBytes);
}

EntryCells EntryToCells(const QVariant& stored)
{
    const QString text = StoredText(stored);
    if (text.isEmpty())
        return {};
    if (!text.front().isDigit())
        return {text.mid(3, 1), text.mid(0, 3), text.mid(4, 2)};
    if (text.size() == kEntryBytes)
        return {text.mid(5, 1), text.mid(0, 2), text.mid(3, 2)};
    return {text.mid(4, 1), text.mid(0, 1), text.mid(2, 2)};
}

// ---- Sheet ----------------------------------------------------------------------------------

void LoadProgramMessageSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"715\"");
    Recordset messageTable = gCustomerDb.OpenQuery(gSql);
    const MessageTexts messages = ReadMessageTexts(messageTable);
    messageTable.Close();

    const auto set = [&grid](int r, int c, const QString& text) {
        if (c < grid.Cols())
            grid.SetTextMatrix(r, c, text);
    };
    std::optional<QHash<qint64, QString>> defaults;  // read on the first number that needs one
    // The entries a system kind leaves off 115 stay empty.
    const int lastColumn = mmc == 115 ? FirstHiddenEntryColumn(grid.Cols()) : grid.Cols();
    // Stored entries repeat from station to station: their cells are made once.
    QHash<QString, EntryCells> entryCells;
    const auto cellsOf = [&entryCells](const QVariant& stored) {
        if (stored.typeId() != QMetaType::QString)
            return EntryToCells(stored);
        const QString text = stored.toString();
        auto found = entryCells.constFind(text);
        if (found == entryCells.cend())
            found = entryCells.insert(text, EntryToCells(stored));
        return *found;
    };
    // The station rows of the sheet's line types, each filled from the first row of its port.
    const auto fill = [&](int r, const QueryRow& record) {
        const std::optional<qint64> m = NumberFromValue(record.Value(1));
        QString number;
        QString text;
        if (IsUnsetMessage(m)) {
        } else if (*m == 0) {
            number = QStringLiteral("0");
            text = kCancelMessageText;
        } else {
            number = QString::number(*m);
            const std::pair<qint64, qint64> key{tenantIndex, *m - 1};
            const int field = mmc == 1151 ? OwnTextField(*m) : -1;
            if (field >= 0) {
                if (field < record.FieldCount() && !record.IsNull(field))
                    text = TrimBlanks(StoredText(record.Value(field)));
            } else if (messages.contains(key)) {
                text = StoredText(messages.value(key));
            } else {
                if (!defaults)
                    defaults = DefaultMessageTexts();
                text = defaults->value(*m);
            }
        }
        set(r, kNumberColumn, number);
        set(r, kTextColumn, text);
        for (int i = 1; i <= kEntries && MarkColumn(i) < lastColumn; ++i) {
            const EntryCells cells = cellsOf(record.Value(1 + i));
            set(r, MarkColumn(i), cells.mark);
            set(r, MarkColumn(i) + 1, cells.first);
            set(r, MarkColumn(i) + 2, cells.second);
        }
    };
    ReadStationRows(grid, mmc, tenantIndex, fill, [&grid](int r) {
        for (int c = kNumberColumn; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
    });

    if (mmc != 115)
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        for (int c = FirstHiddenEntryColumn(grid.Cols()); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
}

bool SaveProgramMessageSheet(FlexGrid& grid, std::int16_t mmc)
{
    const auto cell = [&grid](int r, int c) { return TrimBlanks(grid.TextMatrix(r, c)); };
    return SaveStationRows(grid, mmc, 1 + kEntries, [&](Recordset& record, int r, const QVector<QVariant>& stored) {
        const bool existed = stored[0].isValid();
        // A number the column can't hold, or a blank the sheet showed for an unset number,
        // keeps what was stored; a cleared number cancels the message.
        const QVariant kept = existed ? stored[1] : QVariant(kUnsetMessage);
        const QString typed = cell(r, kNumberColumn);
        QVariant number;
        if (existed && !grid.CellEdited(r, kNumberColumn))
            number = stored[1];
        else if (typed.isEmpty())
            number = existed && IsUnsetMessage(NumberFromValue(stored[1])) ? kept : QVariant(0);
        else if (const qint64 n = CellWholeNumber(typed); n >= 0 && n <= kUnsetMessage)
            number = n;
        else
            number = kept;
        if (!record.SetValue(1, number))
            return false;

        const std::optional<qint64> m = NumberFromValue(number);
        if (mmc == 1151 && m) {
            const int field = OwnTextField(*m);
            if (field >= 0 && field < record.FieldCount() && (!existed || grid.CellEdited(r, kTextColumn))) {
                const QString text = cell(r, kTextColumn);
                if (!record.SetValue(field, text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, kOwnTextBytes))))
                    return false;
            }
        }

        for (int i = 1; i <= kEntries; ++i) {
            const int c = MarkColumn(i);
            if (c + 2 >= grid.Cols())
                break;  // a sheet without the entry's cells leaves it as stored
            if (existed && !grid.CellEdited(r, c) && !grid.CellEdited(r, c + 1) && !grid.CellEdited(r, c + 2))
                continue;  // an entry left as loaded keeps its stored text
            // The mark is stored as typed: the list offers the usual ones, any other character
            // the cell takes is a time's mark ("/" makes a date, the no-value text none).
            if (!record.SetValue(i + 1, EntryToStore(cell(r, c), cell(r, c + 1), cell(r, c + 2))))
                return false;
        }
        return true;
    });
}

// ---- Print file and preview -----------------------------------------------------------------

void PrintProgramMessages(Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    Recordset messageTable = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"715\""));
    const MessageTexts messages = ReadMessageTexts(messageTable);
    messageTable.Close();
    const QString none = GetLangText(kNoValueText);
    const QString label = GetLangText(kMessageLabelText);
    const QString textLabel = GetLangText(kMessageTextLabelText);
    // The leads of the time/date line, the same for every station.
    const QString entriesLead = QString(7, QLatin1Char(' ')) + QStringLiteral("Time/Date: ");
    QStringList entryTags;
    for (int i = 1; i <= kEntries; ++i)
        entryTags << QStringLiteral("(") + QString::number(i) + QStringLiteral(")");

    QString line;     // kept from line to line
    QString entries;  // kept from line to line
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString station = port ? TenantOneNumber(plan, *port) : QString();
        if (station.isEmpty())
            continue;
        const std::optional<qint64> m = NumberAt(rows, 1);
        StartLine(line);
        AppendStationTag(line, station);
        line += QLatin1Char(' ');
        line += label;
        line += QLatin1String(": ");
        if (!IsUnsetMessage(m) && *m != 0) {
            QString text;
            if (mmc == 1151 && OwnTextField(*m) >= 0)
                text = OwnText(rows, *m);
            else
                text = TrimBlanks(messages.value({0, *m - 1}));
            line += TwoDigits(*m);
            line += QLatin1String("  ");
            line += textLabel;
            line += QLatin1String(" : ");
            line += text.isEmpty() ? none : text;
        } else {
            line += none;
        }
        PrintLine(line);

        StartLine(entries);
        entries += entriesLead;
        for (int i = 1; i <= kEntries; ++i) {
            const QString entry = StoredText(rows.Value(i + 1), kEntryBytes);
            entries += entryTags.at(i - 1);
            if (entry.isEmpty())
                entries.resize(entries.size() + kEntryBytes, QLatin1Char(' '));
            else
                entries += entry;
            entries += QLatin1Char(' ');
        }
        PrintLine(entries);
    }
}

void PreviewProgramMessages(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    const int captionRow = g.FixedRows() >= 2 ? 1 : 0;
    const QString indent(7, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(StationTag(p.Cell(r, 1)) + QStringLiteral(" ") + p.Cell(captionRow, kNumberColumn) + QStringLiteral(": ")
              + FillTo(p.Cell(r, kNumberColumn), 7) + p.Cell(captionRow, kTextColumn) + QStringLiteral(": ")
              + p.Cell(r, kTextColumn));

        QString line = indent;
        int counter = 1;
        for (int i = 1; i <= kEntries; ++i) {
            const int c = MarkColumn(i);
            if (c + 2 >= g.Cols() || g.ColWidth(c) == 0)
                continue;
            const QString mark = p.Cell(r, c);
            const QString first = p.Cell(r, c + 1);
            const QString second = p.Cell(r, c + 2);
            QString item;
            if (!mark.isEmpty() && !first.isEmpty() && !second.isEmpty()) {
                if (mark == QLatin1String("/"))
                    item = first + mark + second;
                else
                    item = TwoDigits(CellWholeNumber(first)) + QStringLiteral(":") + TwoDigits(CellWholeNumber(second))
                           + QStringLiteral(")") + mark;
            }
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(item, 12);
            if (counter % 3 == 0) {
                p.Out(line);
                line = indent;
            }
            ++counter;
        }
        if (line.size() > indent.size())
            p.Out(line);
    }
}

}  // namespace tlm
