// MMC 112: the alarm entries of every station, one record per station and entry
// (alarm_no), side by side in the sheet: entry j in columns 4j + 2 (type, an item text),
// 4j + 3 (hour), 4j + 4 (minute) and 4j + 5 (name, at most 16 bytes). The print file and
// the preview always show three entries, whatever the system kind.

#include "mmc/110/Stations110.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kNameBytes = 16;
constexpr int kShownEntries = 3;
// Language texts of the print file: the entry labels (8125 + entry) and the time label.
constexpr int kEntryLabelText = 8125;
constexpr int kTimeLabelText = 8490;
// mmc_text ids of the print file's type and name labels.
constexpr int kTypeLabel = 13;
constexpr int kNameLabel = 11;

int TypeColumn(int entry)
{
    return 4 * entry + 2;
}

// Moves to the first record of the port and entry; false when there is none. The port is
// the one port_key reads of a record.
bool FindEntry(Recordset& table, qint64 port, int entry, Recordset::RowKey portKey = FirstColumnNumber)
{
    table.FindFirstKey(portKey, port, [entry](const Recordset& r) {
        const std::optional<qint64> e = NumberAt(r, 1);
        return e && *e == entry;
    });
    return !table.NoMatch();
}

// The port of a record as "port_no = ?" compares it with a whole number.
std::optional<qint64> StoredPortKey(const Recordset& r)
{
    return SqlWholeNumber(r.Value(0));
}

// A number of two places: a leading 0 below 10.
QString TwoPlaces(qint64 value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// The hour or minute a cell stores: Null when blank, the number it begins with (0 for a
// text without digits), the stored value for a number no byte holds.
QVariant TimeToStore(const QString& cell, const QVariant& stored)
{
    const QString text = TrimBlanks(cell);
    if (text.isEmpty())
        return QVariant();
    const int value = TypedNumber(text).value_or(0);
    return value > 254 ? stored : QVariant(value);
}

// The labels of an alarm line, the same on every line of the section: built once.
struct AlarmLabels {
    explicit AlarmLabels(PrintFrame110& f)
        : items(f.items),
          type(GetTextById(f.captions, kTypeLabel) + QStringLiteral("(")),
          time(GetLangText(kTimeLabelText)),
          name(GetTextById(f.captions, kNameLabel) + QStringLiteral("("))
    {
        for (int m = 0; m < kShownEntries; ++m)
            entries << GetLangText(kEntryLabelText + m) + QStringLiteral(" : ");
    }

    TextsById items;  // the type texts (CodeText), each looked up once
    QString type;
    QString time;
    QString name;
    QStringList entries;
};

// The type of the entry in its field of 15.
void AppendTypePart(QString& line, AlarmLabels& labels, Recordset* entry)
{
    const QVariant type = entry ? entry->Value(2) : QVariant();
    const qsizetype start = line.size();
    line += labels.type;
    line += labels.items.Of(StoredByteNumber(type).value_or(0));
    line += QLatin1Char(')');
    FillFrom(line, start, 15);
}

// "(hh:mm)", blanks for an unset value; with the hour unset a minute below 10 is written
// " 0m", one character wider.
QString TimePart(Recordset* entry)
{
    // A number beyond its byte prints as an unset one.
    const std::optional<int> hour = entry ? StoredByteNumber(entry->Value(3)) : std::nullopt;
    const std::optional<int> minute = entry ? StoredByteNumber(entry->Value(4)) : std::nullopt;
    QString text = QStringLiteral("(") + (hour ? TwoPlaces(*hour) : QStringLiteral("  ")) + QStringLiteral(":");
    if (!minute)
        text += QStringLiteral("  ");
    else if (!hour && *minute < 10)
        text += QStringLiteral(" ") + TwoPlaces(*minute);
    else
        text += TwoPlaces(*minute);
    return text + QStringLiteral(")");
}

// The trimmed name filled with blanks to 16 characters less the length of the name as
// stored; 16 blanks without a name. A name longer than 16 is written whole.
void AppendNamePart(QString& line, const AlarmLabels& labels, Recordset* entry)
{
    const QString stored = entry ? StoredText(entry->Value(5), kNameBytes) : QString();
    line += labels.name;
    if (stored.isEmpty()) {
        line.resize(line.size() + kNameBytes, QLatin1Char(' '));
    } else {
        line += TrimBlanks(stored);
        line.resize(line.size() + std::max<qsizetype>(0, kNameBytes - stored.size()), QLatin1Char(' '));
    }
    line += QLatin1Char(')');
}

}  // namespace

int AlarmEntryCount()
{
    return gSystemKind <= 16 || (gSystemKind >= 30 && gSystemKind <= 37) ? 3 : 2;
}

void LoadAlarms112Sheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    const int entries = AlarmEntryCount();
    const QString unsetType = GetTextById(gLoadItemRs, 0);
    LoadStationRows(grid, 112, tenantIndex, [&grid, entries, &unsetType](int r, Recordset* table) {
        if (!table) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, (c - 2) % 4 == 0 ? unsetType : QString());
            return;
        }
        const qint64 port = *NumberAt(*table, 0);
        for (int j = 0; j < entries; ++j) {
            const int c = TypeColumn(j);
            if (!FindEntry(*table, port, j)) {
                grid.SetTextMatrix(r, c, unsetType);
                for (int k = 1; k <= 3; ++k)
                    grid.SetTextMatrix(r, c + k, QString());
                continue;
            }
            const QVariant type = table->Value(2);
            const std::optional<int> code = StoredByteNumber(type);
            grid.SetTextMatrix(r, c, code ? GetTextById(gLoadItemRs, *code) : unsetType);
            for (int k = 1; k <= 2; ++k) {
                const QVariant value = table->Value(2 + k);
                grid.SetTextMatrix(r, c + k, ByteNumberText(value, QString()));
            }
            grid.SetTextMatrix(r, c + 3, StoredText(table->ValueRef(5), kNameBytes));
        }
    });
}

bool SaveAlarms112Sheet(FlexGrid& grid)
{
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("112"));
    if (!table.IsOpen())
        return false;
    const int entries = AlarmEntryCount();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        for (int j = 0; j < entries; ++j) {
            const int c = TypeColumn(j);
            // An entry whose four cells are as loaded keeps its record, or its lack of one.
            bool edited = false;
            for (int k = 0; k < 4; ++k)
                edited = edited || grid.CellEdited(r, c + k);
            if (!edited)
                continue;
            QVariant stored[4];
            if (FindEntry(table, *port, j)) {
                for (int k = 0; k < 4; ++k)
                    stored[k] = table.Value(2 + k);
                if (!table.Edit())
                    return false;
            } else if (!table.AddNew() || !table.SetValue(0, *port) || !table.SetValue(1, j)) {
                table.CancelUpdate();
                return false;
            }
            const std::optional<QVariant> code = CodeToStore(grid, r, c, 0, 0, stored[0]);
            const auto time = [&](int k) {
                return ValueToStore(grid, r, c + k, stored[k], [&] { return TimeToStore(grid.TextMatrix(r, c + k), stored[k]); });
            };
            const QVariant name = ValueToStore(grid, r, c + 3, stored[3], [&] {
                const QString text = TrimBlanks(grid.TextMatrix(r, c + 3));
                return text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, kNameBytes));
            });
            const bool ok = code && table.SetValue(2, *code) && table.SetValue(3, time(1)) && table.SetValue(4, time(2))
                && table.SetValue(5, name);
            if (!ok || !table.Update()) {
                table.CancelUpdate();
                return false;
            }
        }
    }
    return true;
}

void PrintAlarms112(PrintFrame110& f, Recordset& rows)
{
    // The table's rows (read once, in table order) walked as "ORDER BY port_no" gives them;
    // a port's records are the ones "port_no = port" finds.
    const int portColumn = rows.FieldIndex(QStringLiteral("port_no"));
    const QVector<int> order = RowsInOrderOf(rows, {portColumn});
    if (order.size() != rows.RecordCount())
        throw PrintStop{};
    AlarmLabels labels(f);
    QString line;  // kept from line to line
    std::optional<qint64> previous;
    for (const int position : order) {
        rows.SetAbsolutePosition(position);
        const std::optional<qint64> port = NumberAt(rows, portColumn);
        if (!port || port == previous)
            continue;
        previous = port;
        if (!rows.FindFirstKey(StoredPortKey, *port))
            continue;
        const QString number = TenantOneNumber(f.plan, *port);
        if (number.isEmpty())
            continue;
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        for (int m = 0; m < kShownEntries; ++m) {
            Recordset* entry = FindEntry(rows, *port, m, StoredPortKey) ? &rows : nullptr;
            line += labels.entries.at(m);
            AppendTypePart(line, labels, entry);
            line += labels.time;
            line += TimePart(entry);
            line += QLatin1String("     ");
            AppendNamePart(line, labels, entry);
            PrintLine(line);
            StartLine(line, 7);
        }
    }
}

void PreviewAlarms112(PreviewPage& p)
{
    const QString typeLabel = p.Cell(1, 2);
    const QString nameLabel = p.Cell(1, 5);
    const QString timeLabel = GetLangText(kTimeLabelText);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString prefix = StationTag(p.Cell(r, 1)) + QStringLiteral(" ");
        for (int j = 0; j < kShownEntries; ++j) {
            const int c = TypeColumn(j);
            const QString hour = p.Cell(r, c + 1);
            const QString minute = p.Cell(r, c + 2);
            // A time shows only with both its values.
            const QString time = !hour.isEmpty() && !minute.isEmpty()
                ? TwoPlaces(TypedNumber(hour).value_or(0)) + QStringLiteral(":") + TwoPlaces(TypedNumber(minute).value_or(0))
                    + QStringLiteral(")")
                : QStringLiteral("  :  )");
            p.Out(prefix + p.Cell(0, c) + QStringLiteral(" : ") + typeLabel + QStringLiteral("(") + FillTo(p.Cell(r, c), 5)
                  + QStringLiteral(")") + QString(5, QLatin1Char(' ')) + timeLabel + QStringLiteral("(") + time
                  + QString(5, QLatin1Char(' ')) + nameLabel + QStringLiteral("(") + FillTo(p.Cell(r, c + 3), 16)
                  + QStringLiteral(")"));
            prefix = QString(7, QLatin1Char(' '));
        }
    }
}

}  // namespace tlm
