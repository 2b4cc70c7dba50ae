// MMC 853 and 862: port states.
//
//   853  the entries of one type (the group selector) in state 0 or 1: column 0 the port
//        (or number), column 1 its station number (types 0-3 and 8) or the number plus
//        one, column 2 the item text of state + 10. Entries of ports without a station
//        number are not listed. The save writes the listed entries the user changed.
//   862  the sixteen ports of one card of id 23 (cabinet from the tenant selector, slot
//        from the group selector): row 1 the card's own setting, rows 2-17 one port each
//        with the item text of its state + 10. One table row per card, written only when the
//        user changed a cell.

#include "mmc/850/Mmc850.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

#include <QVector>

namespace tlm {

namespace {

constexpr int kStationHeaderText = 8351;
constexpr int kNumberHeaderText = 8277;
constexpr int kCardRowText = 8409;
constexpr int kStateBase = 10;
constexpr int kPortsPerCard = 16;

// The text column 1 shows for an entry of table 853; nothing when the sheet doesn't list
// the entry (state other than 0 and 1, no port, or a port without a station number).
std::optional<QString> ListedEntry853(const Recordset& rs, int type)
{
    const std::optional<qint64> state = NumberAt(rs, 2);
    if (!state || (*state != 0 && *state != 1))
        return std::nullopt;
    const std::optional<qint64> port = NumberAt(rs, 0);
    if (!port || *port == -32768)
        return std::nullopt;
    if (!IsPortType853(type))
        return QString::number(*port + 1);
    const QString station = GetStationNumber(2, static_cast<std::int16_t>(*port));
    if (station.isEmpty())
        return std::nullopt;
    return station;
}

// The state stored for the item text of state cell (row, col): its code minus 10. Nothing,
// the cell refused and the user told, when the cell is blank or its text is no item from
// 10 up.
std::optional<int> StateOfCell(FlexGrid& grid, int row, int col)
{
    const std::optional<int> code = CodedCellId(grid, row, col, kStateBase, kStateBase + 255);
    if (!code)
        return std::nullopt;
    if (*code == kBlankCodedCell) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return *code - kStateBase;
}

// The first port of the card in a cabinet and slot, from port_info.
std::optional<int> FirstPortOfCard(int cabinet, int slot)
{
    const int family = gSystemKind >= 30 && gSystemKind <= 33 ? 7 : 8;
    gSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? and cabinet = ? and slot = ?)");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {family, cabinet, slot});
    if (!rs.IsOpen() || rs.IsEmpty())
        return std::nullopt;
    rs.MoveFirst();
    const std::optional<qint64> start = NumberAt(rs, 4);
    if (!start)
        return std::nullopt;
    return static_cast<int>(*start);
}

Recordset OpenCardRow862(int cabinet, int slot)
{
    gSql = QStringLiteral("SELECT * FROM \"862\" WHERE cabinet = ? and slot = ?");
    return gCustomerDb.OpenQuery(gSql, {cabinet, slot});
}

// The same for a stored row of table 853 (port, type, state).
bool IsListed853(const TableRow& row, int type)
{
    const std::optional<qint64> state = NumberFromValue(ValueAt(row, 2));
    if (!state || (*state != 0 && *state != 1))
        return false;
    const std::optional<qint64> port = NumberFromValue(ValueAt(row, 0));
    if (!port || *port == -32768)
        return false;
    return !IsPortType853(type) || !GetStationNumber(2, static_cast<std::int16_t>(*port)).isEmpty();
}

}  // namespace

void LoadPortStates(FlexGrid& grid, int type)
{
    if (grid.Cols() > 1)
        grid.SetTextMatrix(0, 1, GetLangText(IsPortType853(type) ? kStationHeaderText
                                                                  : kNumberHeaderText));
    gSql = QStringLiteral("SELECT * FROM \"853\" WHERE type = ?");
    Recordset rs = gCustomerDb.OpenQuery(gSql, {type});
    if (!rs.IsOpen() || rs.IsEmpty()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    grid.SetRows(grid.FixedRows() + rs.RecordCount());
    int row = grid.FixedRows();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const std::optional<QString> shown = ListedEntry853(rs, type);
        if (!shown)
            continue;
        grid.SetTextMatrix(row, 0, QString::number(NumberAt(rs, 0).value_or(0)));
        grid.SetTextMatrix(row, 1, *shown);
        grid.SetTextMatrix(row, 2,
                           GetTextById(gLoadItemRs, int(NumberAt(rs, 2).value_or(0)) + kStateBase));
        ++row;
    }
    grid.SetRows(row);
}

bool SavePortStates(FlexGrid& grid, int type)
{
    if (type < 0 || type > 255)
        return false;
    // Grid row r shows the r-th entry the sheet lists, in table order. Only the entries the
    // user changed are written, each into its own record; a row past them adds an entry.
    const QString table = QStringLiteral("853");
    const QVector<KeptRow> stored = ReadKeptRows(table, QStringLiteral("type = ?"), {type});
    QVector<const KeptRow*> listed;
    for (const KeptRow& row : stored) {
        if (IsListed853(row.values, type))
            listed.append(&row);
    }
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const KeptRow* old = r - 1 < listed.size() ? listed.at(r - 1) : nullptr;
        TableRow row = old ? old->values : TableRow{QVariant(), type, QVariant()};
        row.resize(qMax(int(row.size()), 3));
        if (!old || grid.CellEdited(r, 0)) {
            const std::optional<int> port = LeadingNumberOf(grid.TextMatrix(r, 0));
            if (!port) {
                ReportUnstorableCell(grid, r, 0);
                return false;
            }
            row[0] = *port;
        }
        if (!old || grid.CellEdited(r, 2)) {
            const std::optional<int> state = StateOfCell(grid, r, 2);
            if (!state)
                return false;
            row[2] = *state;
        }
        writes.append({old, row});
    }
    for (const auto& [old, row] : writes) {
        if (!PutKeptRow(table, old, row))
            return false;
    }
    return true;
}

void LoadCardPortStates(FlexGrid& grid, int cabinet, int slot, bool cardListed)
{
    if (!cardListed) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const std::optional<int> firstPort = FirstPortOfCard(cabinet, slot);
    if (!firstPort)
        return;
    grid.SetRows(18);
    if (grid.Cols() < 4)
        grid.SetCols(4);

    Recordset card = OpenCardRow862(cabinet, slot);
    const bool stored = card.IsOpen() && !card.IsEmpty();
    if (stored)
        card.MoveFirst();

    const std::optional<int> setting = stored ? StoredByte(card, 2) : std::nullopt;
    grid.SetTextMatrix(1, 2, GetLangText(kCardRowText));
    grid.SetTextMatrix(1, 3, GetTextById(gLoadItemRs, setting.value_or(0)));

    const QString unset = GetTextById(gLoadItemRs, kStateBase);
    for (int k = 0, r = grid.FixedRows() + 1; r <= 17; ++k, ++r) {
        const int port = *firstPort + k;
        grid.SetTextMatrix(r, 0, QString::number(port));
        grid.SetTextMatrix(r, 1, QString::number(r - grid.FixedRows()));
        grid.SetTextMatrix(r, 2, GetStationNumber(0, static_cast<std::int16_t>(port)));
        const std::optional<int> state = stored ? StoredByte(card, 5 + 3 * k) : std::nullopt;
        grid.SetTextMatrix(r, 3, state ? GetTextById(gLoadItemRs, *state + kStateBase) : unset);
    }
}

bool SaveCardPortStates(FlexGrid& grid, int cabinet, int slot)
{
    if (cabinet < 0 || cabinet > 255 || slot < 0 || slot > 255)
        return false;
    // A sheet left as loaded writes nothing; an edited one writes its edited cells into the
    // card's row (added when there is none), the other values staying as stored.
    if (!grid.AnyEdited())
        return true;
    const QString table = QStringLiteral("862");
    const QVector<KeptRow> stored = ReadKeptRows(table, QStringLiteral("cabinet = ? and slot = ?"), {cabinet, slot});
    const KeptRow* old = stored.isEmpty() ? nullptr : &stored.first();
    const bool hadRow = old != nullptr;
    const int width = int(gCustomerDb.ColumnNames(table).size());
    QVector<QVariant> row(qMax(width, 4 + 3 * kPortsPerCard));
    if (hadRow) {
        for (int i = 0; i < old->values.size() && i < row.size(); ++i)
            row[i] = old->values.at(i);
    } else {
        row[0] = cabinet;
        row[1] = slot;
    }
    const auto turn = [&](int r, int c) { return !hadRow || grid.CellEdited(r, c); };
    if (grid.Rows() > 1 && turn(1, 3)) {
        const std::optional<int> code = CodedCellId(grid, 1, 3, 0, 255);
        if (!code)
            return false;
        if (*code != kBlankCodedCell)
            row[2] = *code;
    }
    for (int k = 0, r = grid.FixedRows() + 1; r < grid.Rows() && 6 + 3 * k < row.size(); ++k, ++r) {
        if (turn(r, 0)) {
            const std::optional<int> port = LeadingNumberOf(grid.TextMatrix(r, 0));
            if (!port) {
                ReportUnstorableCell(grid, r, 0);
                return false;
            }
            row[4 + 3 * k] = k;
            row[6 + 3 * k] = *port;
        }
        if (!turn(r, 3))
            continue;
        if (TrimBlanks(grid.TextMatrix(r, 3)).isEmpty()) {
            // A state the sheet had no text for keeps its stored value.
            if (!hadRow)
                row[5 + 3 * k] = 255;
            continue;
        }
        const std::optional<int> state = StateOfCell(grid, r, 3);
        if (!state)
            return false;
        row[5 + 3 * k] = *state;
    }
    if (width > 0 && row.size() > width)
        row.resize(width);
    return PutKeptRow(table, old, row);
}

}  // namespace tlm
