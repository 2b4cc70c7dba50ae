// What the voice-over-IP sheets share: the label column, default texts and values, and the
// cells of addresses, numbers and 16-bit pairs.

#include "mmc/8300/Sheets8300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kOctets = 4;
constexpr int kDefaultIndexColumn = 1;
constexpr int kDefaultTextColumn = 3;
constexpr int kDefaultOptionColumn = 4;

}  // namespace

void AlignLabelColumn(FlexGrid& grid, int firstRow)
{
    // With no row at firstRow the range selected below would end before it starts, so such a grid
    // is left alone.
    if (grid.Rows() <= firstRow || grid.Cols() < 1)
        return;
    grid.Select(firstRow, 0, grid.Rows() - 1, 0);
    grid.SetFillStyle(1);
    grid.SetCellAlignment(1);
}

QString LoadDefaultOfRow(int r)
{
    // The answer depends on the rows gLoadDefaultRs holds at the call: LoadSipSheet837 keeps a
    // PageTexts alive around its loading so that they are those of the group's page.
    return GetDefaultText(gLoadDefaultRs, r, 1, 1, false);
}

std::optional<int> SaveDefaultOfRow(int r)
{
    Recordset& rs = gSaveDefaultRs;
    // An index value that gives no number is an empty optional, never equal to r, so such a row is
    // passed over.
    if (!rs.IsOpen() || !rs.FindFirst([r](const Recordset& row) {
            return NumberFromValue(row.Value(kDefaultIndexColumn)) == std::optional<qint64>(r) && CurrentRowApplies(row);
        }))
        return std::nullopt;
    const QString text = TrimBlanks(rs.Text(kDefaultTextColumn));
    bool numeric = false;
    text.toDouble(&numeric);
    // The whole text has to parse: "12" is stored as 12, while "12 ms" fails and the option column
    // decides.
    if (numeric)
        return CellWholeNumber(text);
    return int(rs.Int(kDefaultOptionColumn, 0));
}

TableRow FirstRecord(const QVector<TableRow>& rows, const QString& table)
{
    TableRow record = rows.isEmpty() ? TableRow() : rows.first();
    // The record is only ever widened, never cut, so callers can write fields the stored row
    // lacked.
    const int columns = int(gCustomerDb.ColumnNames(table).size());
    if (columns > record.size())
        record.resize(columns);
    return record;
}

QString FirstRowWhere(const QString& table)
{
    // In an empty table MIN gives NULL, and a comparison with NULL matches no row.
    return QStringLiteral("rowid = (SELECT MIN(rowid) FROM ") + Database::QuoteIdentifier(table) + QStringLiteral(")");
}

bool KeepsStored(const FlexGrid& grid, int row, int col, bool found) { return found && !grid.CellEdited(row, col); }

std::optional<QVariant> CodeOfCell(FlexGrid& grid, int row, int col, int offset, int blankId, const QVariant& stored,
                                   int lastId, bool found)
{
    if (found)
        return CodeToStore(grid, row, col, offset, blankId, stored, lastId);
    return CodeOfNewCell(grid, row, col, offset, blankId, lastId);
}

QString AddressAt(const TableRow& record, int first)
{
    return DottedAddressText(ValuesAt(record, first, kOctets));
}

bool PutAddress(FlexGrid& grid, int row, int col, TableRow& record, int first)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    // Four fields from first must exist before either branch writes them: first 4 fills indexes 4
    // to 7 and needs a size of 8.
    if (record.size() < first + kOctets)
        record.resize(first + kOctets);
    if (text.isEmpty()) {
        for (int k = 0; k < kOctets; ++k)
            record[first + k] = QVariant();
        return true;
    }
    if (!IsDottedAddress(text)) {
        ReportUnstorableCell(grid, row, col);
        return false;
    }
    const std::array<int, 4> parts = DottedAddressParts(text);
    for (int k = 0; k < kOctets; ++k)
        record[first + k] = parts[k];
    return true;
}

std::optional<QVariant> NumberToStore(FlexGrid& grid, int row, int col, int first, int last, const QVariant& blank)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    // The blank value skips the range check, so a caller can pass a marker outside first..last, as
    // PutWord does with -1.
    if (text.isEmpty())
        return blank;
    const std::int32_t number = CellWholeNumber(text);
    if (number < first || number > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(number);
}

int WordOf(const QVariant& high, const QVariant& low)
{
    // High 1 and low 44 give 1 * 256 + 44 = 300.
    return int(NumberFromValue(high).value_or(0) * 256 + NumberFromValue(low).value_or(0));
}

bool PutWord(FlexGrid& grid, int row, int col, TableRow& record, int high)
{
    const std::optional<QVariant> value = NumberToStore(grid, row, col, 0, 65535, -1);
    if (!value)
        return false;
    // Widening waits until the number is accepted, so a refused cell leaves the record untouched.
    if (record.size() < high + 2)
        record.resize(high + 2);
    const int number = value->toInt();
    // Only a blank cell can be negative here, as typed numbers below 0 were refused; 300 splits
    // into 1 and 44.
    const auto [h, l] = number < 0 ? std::pair<int, int>(255, 255) : WordSplit(number);
    record[high] = h;
    record[high + 1] = l;
    return true;
}

QString CodeOrDefault(const QVariant& code, int offset, int r)
{
    // The unset test comes first, so 255 is never turned into an item id; code 2 with offset 10
    // reads item 12.
    if (IsUnsetCode(code))
        return LoadDefaultOfRow(r);
    return GetTextById(gLoadItemRs, ItemIdOfCode(code, offset).value_or(-1));
}

}  // namespace tlm
