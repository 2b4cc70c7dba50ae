/*
 * Translates between stored station data and sheet cells, and walks per-station tables along the
 * grid's rows. The loaders first have the station rows listed, then match records to them by the
 * port in grid column 0; one looks each port up in an open table, the other reads the table once
 * and finds the rows through a hash. The saver goes the other way and relies on the grid's marks
 * of loaded text to tell which rows and cells changed. Unset values have fixed marks, 255 for a
 * code and -32768 for a port, and the conversions turn on whether a value is unset, stored but not
 * showable, or replaced by the user.
 */
#include "sheet/StationRows.h"

#include "core/StoredNumber.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

bool IsUnsetCode(const QVariant& value)
{
    const std::optional<qint64> number = NumberFromValue(value);
    return !number || *number == 255;
}

std::optional<int> StoredByteNumber(const QVariant& value)
{
    const std::optional<qint64> number = IsUnsetCode(value) ? std::nullopt : NumberFromValue(value);
    // A number other than 255 can still lie outside a byte, such as 300, so the range is tested
    // after the unset mark.
    return number && kByteColumn.Holds(*number) ? std::optional<int>(int(*number)) : std::nullopt;
}

QString ByteNumberText(const QVariant& value, const QString& unset, int add)
{
    const std::optional<int> number = StoredByteNumber(value);
    return number ? QString::number(*number + add) : unset;
}

bool IsUnsetPort(const QVariant& value)
{
    const std::optional<qint64> number = NumberFromValue(value);
    return !number || *number == -32768;
}

std::optional<QVariant> CodeToStore(FlexGrid& grid, int row, int col, int offset, int blankId,
                                    const QVariant& stored, int lastId)
{
    // This test comes before any conversion, so an untouched cell gives back the very value read,
    // odd ones included.
    if (!grid.CellEdited(row, col))
        return stored;
    // An unset code leaves nothing worth keeping, so the cell follows the rule for new cells,
    // whose fallback is 255.
    if (IsUnsetCode(stored))
        return CodeOfNewCell(grid, row, col, offset, blankId, lastId);
    // Without lastId the ids span the 255 codes from 0 to 254: offset 100 accepts ids 100 to 354.
    // Code 255 is left out because it means unset.
    const std::optional<int> id = CodedCellId(grid, row, col, offset, lastId < 0 ? offset + 254 : lastId);
    if (!id)
        return std::nullopt;
    if (*id != kBlankCodedCell)
        return QVariant(*id - offset);
    const QVariant kept(NumberFromValue(stored).value_or(255));
    const std::optional<int> storedId = ItemIdOfCode(stored, offset);
    // A blank cell has two possible causes. If the stored code has no item text, the cell was
    // blank from the start and the code must survive; only a code with a text can have been
    // cleared by the user.
    if (!storedId || GetTextById(gSaveItemRs, *storedId).isEmpty())
        return kept;
    const int code = blankId - offset;
    if (code < 0 || code > 254)
        return kept;
    return QVariant(code);
}

std::optional<QVariant> CodeOfNewCell(FlexGrid& grid, int row, int col, int offset, int blankId, int lastId)
{
    const std::optional<int> id = CodedCellId(grid, row, col, offset, lastId < 0 ? offset + 254 : lastId);
    if (!id)
        return std::nullopt;
    if (*id != kBlankCodedCell)
        return QVariant(*id - offset);
    const int code = blankId - offset;
    // No earlier value can be kept here, so an unusable blank code becomes the unset mark: blankId
    // 0 with offset 10 gives -10, and 255 is stored.
    return QVariant(code < 0 || code > 254 ? 255 : code);
}

QString CodeText(Recordset& items, const QVariant& stored, int offset)
{
    // A code beyond the codes a coded byte stores (0-254) shows as an unset one.
    const std::optional<int> id = ItemIdOfCode(StoredByteNumber(stored).value_or(0), offset);
    // Code 0 stands in for an unset code, so the lookup lands on the id equal to offset.
    return id ? GetTextById(items, *id) : QString();
}

QString StoredText(const QVariant& stored, int width)
{
    return ShownStoredText(stored, width);
}

QString StoredText(const QVariant& stored)
{
    return ShownStoredText(stored, kWidestShownText);
}

QString TargetText(const QVariant& stored, int tenantIndex)
{
    if (IsUnsetPort(stored))
        return {};
    const qint64 port = *NumberFromValue(stored);
    // The cast below would wrap a larger number onto another port: 40000 would become -25536 and
    // could show a wrong station.
    if (port < -32768 || port > 32767)
        return {};
    return GetStationNumber(std::uint8_t(tenantIndex == 0 ? 0 : 1), std::int16_t(port));
}

QVariant PortToStore(const QString& cell, int tenantIndex, const QVariant& stored)
{
    const QString number = TrimBlanks(cell);
    // The dereference relies on IsUnsetPort, which is true for anything that is not a number.
    const QVariant kept = IsUnsetPort(stored) ? QVariant(-32768) : QVariant(*NumberFromValue(stored));
    if (number.isEmpty())
        return TargetText(stored, tenantIndex).isEmpty() ? kept : QVariant(-32768);
    const std::optional<qint64> port = StationPortOfNumber(tenantIndex == 0 ? 0 : 1, number);
    return port ? QVariant(*port) : kept;
}

QVariant StationPortToStore(const QString& cell, int tenantIndex, const QVariant& stored)
{
    const QString number = TrimBlanks(cell);
    if (number.isEmpty())
        return PortToStore(cell, tenantIndex, stored);
    // The stored port's own number, as shown, keeps that port.
    if (number == TargetText(stored, tenantIndex))
        return *NumberFromValue(stored);
    // An empty stored value makes PortToStore fall back to -32768, so an unknown number does not
    // bring the previous port back.
    return PortToStore(cell, tenantIndex, QVariant());
}

QVariant StationPortToStore(const QString& cell, int tenantIndex, const QVariant& stored,
                            const QHash<QString, qint64>& ports)
{
    const QString number = TrimBlanks(cell);
    // The stored port is kept only when it is set but has no number to show; a port that was
    // visible and then blanked becomes -32768.
    if (number.isEmpty())
        return !IsUnsetPort(stored) && TargetText(stored, tenantIndex).isEmpty() ? QVariant(*NumberFromValue(stored))
                                                                                 : QVariant(-32768);
    // Comparing with the shown text before the hash matters when two ports share a number: the
    // hash knows only the first, and an unchanged cell would move to it.
    if (number == TargetText(stored, tenantIndex))
        return *NumberFromValue(stored);
    const auto found = ports.constFind(number);
    return found == ports.cend() ? QVariant(-32768) : QVariant(*found);
}

std::optional<int> TypedNumber(const QString& cell)
{
    const QString text = TrimBlanks(cell);
    int digits = 0;
    while (digits < text.size() && text.at(digits) >= QLatin1Char('0') && text.at(digits) <= QLatin1Char('9'))
        ++digits;
    if (digits == 0)
        return std::nullopt;
    // The cap comes before toInt so that a long run of digits can't overflow. It counts digits,
    // not value: "12a" gives 12, but "00012" gives 9999.
    if (digits > 4)
        return 9999;
    return text.left(digits).toInt();
}

Recordset OpenTenantNumbers(int tenantIndex)
{
    // The order decides which port wins a number held twice, since the first one met is kept by
    // StationPortsByNumber.
    gSql = QStringLiteral("SELECT port_no, %1 FROM \"724\" ORDER BY rowid")
               .arg(tenantIndex == 0 ? QStringLiteral("tenant1_no") : QStringLiteral("tenant2_no"));
    return gCustomerDb.OpenQuery(gSql);
}

QHash<QString, qint64> StationPortsByNumber(int tenantIndex)
{
    QHash<QString, qint64> ports;
    Recordset plan = OpenTenantNumbers(tenantIndex);
    for (; plan.IsOpen() && !plan.Eof(); plan.MoveNext()) {
        const std::optional<qint64> port = NumberAt(plan, 0);
        const QString number = plan.IsNull(1) ? QString() : TrimBlanks(plan.Text(1));
        // insert would replace an existing entry, so the contains test is what keeps the first
        // port.
        if (port && !number.isEmpty() && !ports.contains(number))
            ports.insert(number, *port);
    }
    return ports;
}

bool FindStationRecord(Recordset& table, qint64 port)
{
    if (!table.IsOpen())
        return false;
    table.FindFirstKey(FirstColumnNumber, port);
    return !table.NoMatch();
}

// Leaves the record open for editing: the caller sets its fields and then ends with Update or
// CancelUpdate.
bool EditStationRecord(Recordset& table, qint64 port)
{
    if (FindStationRecord(table, port))
        return table.Edit();
    return table.AddNew() && table.SetValue(0, port);
}

namespace {

// The MMC's table in table order.
QString StationTableSql(std::int16_t mmc)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(QString::number(mmc)));
}

// The grid's station rows of the tenant, listed by the line type's own MMC when it has one.
void ListStationRows(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t lineTypeId)
{
    std::int16_t listed = lineTypeId != 0 ? lineTypeId : mmc;
    std::int16_t tenant = tenantIndex;
    FillRowsByLineType(listed, tenant);
}

}  // namespace

Recordset ListStationsAndReadTable(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t lineTypeId)
{
    gSql = StationTableSql(mmc);
    Recordset table = gCustomerDb.OpenQuery(gSql);
    ListStationRows(mmc, tenantIndex, lineTypeId);
    return table;
}

bool LoadStationRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationRowReader& fill,
                     std::int16_t lineTypeId)
{
    Recordset table = ListStationsAndReadTable(mmc, tenantIndex, lineTypeId);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        // A row without a numeric port, and every row when the table did not open, reaches fill
        // with nullptr, so fill must handle that.
        fill(r, port && FindStationRecord(table, *port) ? &table : nullptr);
    }
    // Noted before Close, because the result must tell whether the table had opened, not its state
    // afterwards.
    const bool opened = table.IsOpen();
    table.Close();
    return opened;
}

bool ReadStationRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationValueReader& fill,
                     const StationRowBlank& empty, std::int16_t lineTypeId)
{
    // The rows must be listed before the index below is built, as it stores their row numbers.
    ListStationRows(mmc, tenantIndex, lineTypeId);
    // The grid rows of each port, in grid order: the first by port, each next one chained.
    const int first = grid.FixedRows();
    const int count = std::max(0, grid.Rows() - first);
    QHash<qint64, int> rowOfPort;
    rowOfPort.reserve(count);
    // -1 ends a chain; being less than first, it stops the loop that follows the links.
    std::vector<int> nextRow(std::size_t(count), -1);
    // Going from the bottom up puts the upper row at the head each time. If rows 3 and 7 share a
    // port, 7 is entered first, then 3 links to 7 and becomes the head, giving 3, 7, -1.
    for (int r = grid.Rows() - 1; r >= first; --r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        const auto head = rowOfPort.find(*port);
        if (head == rowOfPort.end()) {
            rowOfPort.insert(*port, r);
            continue;
        }
        nextRow[std::size_t(r - first)] = *head;
        *head = r;
    }
    std::vector<bool> filled(std::size_t(count), false);
    gSql = StationTableSql(mmc);
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&](const QueryRow& record) {
        const std::optional<qint64> port = NumberFromValue(record.Value(0));
        if (!port)
            return;
        const auto found = rowOfPort.constFind(*port);
        if (found == rowOfPort.cend())
            return;
        // Only the first row of a port in table order is shown.
        for (int r = *found; r >= first; r = nextRow[std::size_t(r - first)]) {
            filled[std::size_t(r - first)] = true;
            fill(r, record);
        }
        // Removing the port once its rows are filled makes a later table row with the same port
        // find nothing.
        rowOfPort.erase(found);
    });
    // After a failed read, rows already filled are blanked too, so the sheet doesn't show half a
    // table.
    for (int r = first; r < first + count; ++r)
        if (!read || !filled[std::size_t(r - first)])
            empty(r);
    return read;
}

QString TargetTexts::Of(const QVariant& stored)
{
    // The direct read through constData is valid only for exactly this type; other types, and
    // ports that can't index the cache, go through TargetText.
    if (stored.typeId() == QMetaType::LongLong) {
        const qlonglong port = *static_cast<const qlonglong*>(stored.constData());
        if (port >= 0 && port <= 32767)
            return OfPort(int(port));
    }
    return TargetText(stored, m_tenantIndex);
}

QString TargetTexts::Of(const QueryRow& record, int index)
{
    if (record.IsInteger(index)) {
        const qint64 port = record.Integer(index);
        if (port >= 0 && port <= 32767)
            return OfPort(int(port));
    }
    return TargetText(record.Value(index), m_tenantIndex);
}

// The reference points into m_texts, which a higher port may reallocate, so both callers return a
// copy.
const QString& TargetTexts::OfPort(int port)
{
    const auto at = std::size_t(port);
    if (at >= m_texts.size()) {
        // Both vectors grow together to keep one index valid for each: port 500 on an empty cache
        // makes 501 slots.
        m_texts.resize(at + 1);
        m_known.resize(at + 1, false);
    }
    // A separate flag is needed because an empty text is also a valid answer and must not trigger
    // another lookup.
    if (!m_known[at]) {
        m_texts[at] = GetStationNumber(std::uint8_t(m_tenantIndex == 0 ? 0 : 1), std::int16_t(port));
        m_known[at] = true;
    }
    return m_texts[at];
}

namespace {

// The loaded texts of a row whose marks a save dropped, to put back when the save fails.
struct DroppedMarks {
    int row;
    QStringList loaded;
};

// Puts the loaded texts back on the rows (each marked whole again with its old texts).
void RestoreMarks(FlexGrid& grid, const QVector<DroppedMarks>& dropped)
{
    for (const DroppedMarks& d : dropped) {
        QStringList shown;
        for (int c = 0; c < d.loaded.size(); ++c) {
            // The text now in the cell is set aside first: the marking below needs the loaded text
            // in the grid, and what the user typed returns only after it. The row then counts as
            // edited again.
            shown << grid.TextMatrix(d.row, c);
            grid.SetTextMatrix(d.row, c, d.loaded.at(c));
        }
        grid.MarkLoadedRows(d.row, d.row);
        for (int c = 0; c < shown.size(); ++c)
            grid.SetTextMatrix(d.row, c, shown.at(c));
    }
}

}  // namespace

bool SaveStationRows(FlexGrid& grid, std::int16_t mmc, int last, const StationRowWriter& set)
{
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc));
    if (!table.IsOpen())
        return false;
    QVector<DroppedMarks> dropped;
    const auto fail = [&] {
        RestoreMarks(grid, dropped);
        return false;
    };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        // A row the user left as loaded keeps its record as it is (or keeps having none).
        if (!port || !grid.RowEdited(r))
            continue;
        const bool found = FindStationRecord(table, *port);
        // A record added for the row stores what every cell of it shows; a failed save puts
        // the row's loaded texts back, so that a row later put back as loaded adds nothing.
        if (!found) {
            DroppedMarks marks{r, {}};
            bool whole = true;
            for (int c = 0; c < grid.Cols(); ++c) {
                // A row is put back only if all its cells outside the fixed columns were marked,
                // because restoring marks the whole row.
                whole = whole && (c < grid.FixedCols() || grid.IsCellMarked(r, c));
                marks.loaded << (c < grid.FixedCols() ? grid.TextMatrix(r, c) : grid.LoadedText(r, c));
            }
            if (whole)
                dropped.append(marks);
            // Has to follow the collecting of loaded texts and precede set: with the marks gone,
            // CellEdited reports each cell as changed and the converters store what the row shows.
            grid.UnmarkLoadedRows(r, r);
        }
        // Values are copied before editing starts. Positions beyond the table's columns, and all
        // positions of a new record, stay Null.
        QVector<QVariant> stored(last + 1);
        for (int p = 0; found && p <= last && p < table.FieldCount(); ++p)
            stored[p] = table.Value(p);
        if (!EditStationRecord(table, *port))
            return fail();
        if (!set(table, r, stored) || !table.Update()) {
            table.CancelUpdate();
            // Marks come back for every row added so far in this run, not just the one that
            // failed.
            return fail();
        }
    }
    return true;
}

}  // namespace tlm
