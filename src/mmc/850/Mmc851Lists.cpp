// MMC 851 and 856: read-only lists of the entries the system reports, in entry order.
//
//   851  one grid row per stored record; a record without an entry number keeps its row,
//        hidden. Column 0 the entry number from 1, the record's texts after it.
//   856  one grid row per record with an entry number: column 0 the entry number from 1,
//        column 1 the station of the entry's port (or "OMBRI" above the system's last
//        port), then the values of two date and time stamps.

#include "mmc/850/Mmc850.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "core/PlanRows.h"
#include "platform/FlexGrid.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

constexpr int kUnsetValueText = 9231;
constexpr int kNoValueText = 9183;
constexpr int kNoValueCode = 111;

struct StationNumbers {
    QString tenant1;
    QString tenant2;
};

// The numbers of every port of table 724 (its copy in memory), first row of a port first.
QHash<int, StationNumbers> ReadStationNumbers()
{
    QHash<int, StationNumbers> numbers;
    for (const PlanRow& row : StationPlanRows()) {
        const std::optional<qint64> port = NumberFromValue(row.port);
        if (!port || numbers.contains(int(*port)))
            continue;
        numbers.insert(int(*port), {TrimBlanks(PlanRowText(row.numbers[0])), TrimBlanks(PlanRowText(row.numbers[1]))});
    }
    return numbers;
}

QString StationOfEntry(const QHash<int, StationNumbers>& numbers, std::optional<qint64> port)
{
    if (!port || *port == -32768)
        return {};
    const std::optional<int> lastPort = LastPortOfSystemKind(gSystemKind);
    if (lastPort && *port > *lastPort)
        return QStringLiteral("OMBRI");
    const auto found = numbers.constFind(int(*port));
    if (found == numbers.constEnd())
        return {};
    return found->tenant1.isEmpty() ? found->tenant2 : found->tenant1;
}

// The cell of a stamp value of a row of table 856 (as a query gives it); the texts of the
// numbers 0-255 are made once a sheet.
QString StampCell(const QueryRow& row, int position, QVector<QString>& byteTexts)
{
    if (position >= row.FieldCount() || row.IsNull(position))
        return GetLangText(kUnsetValueText);
    const std::optional<qint64> value = NumberFromValue(row.Value(position));
    if (value == 255)
        return GetLangText(kUnsetValueText);
    if (value == kNoValueCode)
        return GetLangText(kNoValueText);
    if (!value)
        return TrimBlanks(row.Text(position));
    // The stamp values are bytes: one beyond its byte reads as an unset one.
    if (!kByteColumn.Holds(*value))
        return GetLangText(kUnsetValueText);
    if (*value >= byteTexts.size())
        return QString::number(*value);
    QString& text = byteTexts[int(*value)];
    if (text.isNull())
        text = QString::number(*value);
    return text;
}

}  // namespace

void LoadEntryList(FlexGrid& grid)
{
    // The records are read row by row, each one's cells kept (its entry number, nothing for
    // a record without one, and its texts); the grid is filled when every row was read.
    struct Record {
        std::optional<int> entry;
        QVector<QString> texts;  // columns 1.. of the grid
    };
    const int cols = grid.Cols();
    QVector<Record> records;
    const StoredColumns columns(QStringLiteral("851"));
    gSql = QStringLiteral("SELECT * FROM \"851\" ORDER BY entry_no");
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& rs) {
        Record& record = records.emplaceBack();
        const std::optional<qint64> entry = rs.FieldCount() > 0 ? NumberFromValue(rs.Value(0)) : std::nullopt;
        if (!entry || *entry == 255)
            return;
        record.entry = int(*entry);
        record.texts.resize(std::max(cols - 1, 0));
        // A text shows as its column holds it; one of blanks only as an empty cell.
        for (int c = 1; c < cols && c < rs.FieldCount(); ++c)
            record.texts[c - 1] = ShownStoredText(rs.Value(c), columns.Width(c));
    });
    if (!read || records.isEmpty())
        return;
    grid.SetRows(int(records.size()) + 1);
    int row = 1;
    for (const Record& record : std::as_const(records)) {
        if (!record.entry) {
            grid.SetRowHeightMin(0);
            grid.SetRowHeight(row, 0);
        } else {
            grid.SetTextMatrix(row, 0, QString::number(qint64(*record.entry) + 1));
            for (int c = 1; c < cols; ++c)
                grid.SetTextMatrix(row, c, record.texts.at(c - 1));
        }
        ++row;
    }
}

void LoadStationEntries(FlexGrid& grid)
{
    const QHash<int, StationNumbers> numbers = ReadStationNumbers();
    QVector<QString> byteTexts(255);
    // The cells of every record with an entry number, in entry order.
    const int firstStamp = grid.FixedCols() + 1;
    const int cols = grid.Cols();
    QVector<QVector<QString>> cells;
    int records = 0;
    gSql = QStringLiteral("SELECT * FROM \"856\" ORDER BY entry_no");
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& rs) {
        ++records;
        const std::optional<qint64> entry = rs.FieldCount() > 1 ? NumberFromValue(rs.Value(1)) : std::nullopt;
        if (!entry || *entry == 255)
            return;
        QVector<QString>& row = cells.emplace_back(std::max(cols, 2));
        row[0] = QString::number(*entry + 1);
        row[1] = StationOfEntry(numbers, NumberFromValue(rs.Value(0)));
        for (int c = firstStamp; c < cols; ++c)
            row[c] = StampCell(rs, c, byteTexts);
    });
    if (!read) {
        cells.clear();
        records = 0;
    }
    int row = grid.FixedRows();
    if (records > 0) {
        grid.SetRows(grid.FixedRows() + records);
        for (const QVector<QString>& texts : cells) {
            grid.SetTextMatrix(row, 0, texts.at(0));
            grid.SetTextMatrix(row, 1, texts.at(1));
            for (int c = firstStamp; c < cols; ++c)
                grid.SetTextMatrix(row, c, texts.at(c));
            ++row;
        }
    }
    grid.SetRows(row);
}

}  // namespace tlm
