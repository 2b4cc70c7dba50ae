// MMC 426 and 4261: entries per digital trunk pair (one entry at a time: the sheet's group
// index), a row a pair; table rows per port and entry_no.
//
//   426   pairs of device 24 or 32; two texts, six destinations (typed and shown as numbers
//         in the sheet's tenant, a group as its number + the kind's group port base when its
//         type is item 2) with their types, two codes (items code + 20, code + 30; unset 1).
//         A device-32 pair stores text_b only.
//   4261  pairs of device 24; two texts, two destinations (tenant-1 numbers), two codes
//         (items code, code + 10; unset 1).
//
// A pair is a listed port p and p + 1 when p + 1 is listed too; a port whose next port isn't
// gets a row of its own with an empty partner, and a row writes the records of the ports it
// lists only. The saver writes the edited rows only, each port's record in the entry edited
// in place or added: a cell left as loaded keeps the record's stored value (also one the
// sheet could not show: a port with no number in the tenant, a code with no item text),
// an edited cell is turned back; a typed destination by the type its row shows, into the
// records of both ports of the row; a number no 724 row holds is refused.

#include "mmc/420/Trunks420.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QColor>

namespace tlm {

namespace {

constexpr int kUnsetPort = -32768;
constexpr int kUnsetCode = 255;
constexpr int kTextBytes = 20;
constexpr int kGroupType = 2;
constexpr int kDevice24 = 24;
constexpr int kDevice32 = 32;
constexpr int kNoNumber = 10000;
constexpr int kNoData = 2247;
constexpr int kDestinationsText = 8610;
constexpr int kEntryLabel = 301;

struct Pair {
    qint64 first;
    qint64 second;  // -1: no partner
    int device;     // of the second port (the first when alone)
};

// The listed ports in port order, as pairs.
QVector<Pair> ListedPairs(int mmc)
{
    QVector<QPair<qint64, int>> ports;
    gSql = mmc == 426 ? QStringLiteral("SELECT port_no, device FROM \"724\" WHERE device = 24 OR device = 32 "
                                       "ORDER BY port_no")
                      : QStringLiteral("SELECT port_no, device FROM \"724\" WHERE device = 24 ORDER BY port_no");
    for (Recordset rows = gCustomerDb.OpenQuery(gSql); rows.IsOpen() && !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> port = NumberAt(rows, 0))
            ports.append({*port, int(NumberAt(rows, 1).value_or(0))});
    QVector<Pair> pairs;
    for (int i = 0; i < ports.size(); ++i) {
        if (i + 1 < ports.size() && ports[i + 1].first == ports[i].first + 1) {
            pairs.append({ports[i].first, ports[i + 1].first, ports[i + 1].second});
            ++i;
        } else {
            pairs.append({ports[i].first, -1, ports[i].second});
        }
    }
    return pairs;
}

std::optional<int> GroupBase()
{
    return StationGroupBase(gSystemKind);
}

QVariant At(const Recordset& record, int col)
{
    return col < record.FieldCount() ? record.Value(col) : QVariant();
}

QString Number(qint64 port, int tenantIndex)
{
    return port < INT16_MIN || port > INT16_MAX ? QString() : TrimBlanks(TargetText(port, tenantIndex));
}

// The port a destination of the type stands for.
std::optional<qint64> DestinationPort(const QVariant& dest, const QVariant& type)
{
    if (IsUnsetPort(dest))
        return std::nullopt;
    const qint64 value = *NumberFromValue(dest);
    if (!IsUnsetCode(type) && *NumberFromValue(type) == kGroupType)
        return value + GroupBase().value_or(0);
    return value;
}

QString ItemOr(Recordset& items, const QVariant& code, int plus, int unsetId)
{
    return IsUnsetCode(code) ? GetTextById(items, unsetId) : GetTextById(items, int(*NumberFromValue(code) + plus));
}

// The entry's records by port.
Recordset EntryRecords(int mmc, int entry)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE entry_no = ? ORDER BY rowid")
               .arg(Database::QuoteIdentifier(QString::number(mmc)));
    return gCustomerDb.OpenQuery(gSql, {entry});
}

// A destination cell: blank -32768; a number the port that has it in the tenant (ports),
// refused when none has; a group (type 2) stores the port less the group port base.
std::optional<QVariant> DestinationToStore(FlexGrid& grid, int r, int c, bool group,
                                           const QHash<QString, qint64>& ports)
{
    const QString cell = TrimBlanks(grid.TextMatrix(r, c));
    if (cell.isEmpty())
        return QVariant(kUnsetPort);
    // A number no station has is refused, never stored as no destination.
    const auto found = ports.constFind(cell);
    if (found == ports.cend()) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    if (!group)
        return QVariant(*found);
    // A group is stored as its pilot port less the base the loader adds (none on a kind
    // without one); a port below the base is no group of the kind.
    const int base = GroupBase().value_or(0);
    if (*found < base) {
        ReportUnstorableCell(grid, r, c);
        return std::nullopt;
    }
    return QVariant(*found - base);
}

// A code cell: blank 1, else its item id less plus (ids plus..plus + 9).
std::optional<int> CodeToKeep(FlexGrid& grid, int r, int c, int plus)
{
    const std::optional<int> id = CodedCellId(grid, r, c, plus, plus + 9);
    if (!id)
        return std::nullopt;
    return *id == kBlankCodedCell ? 1 : *id - plus;
}

// ---- 426 ----------------------------------------------------------------------------------

constexpr QColor kTypeColour{240, 240, 240};

void Load426(FlexGrid& grid, int tenant, int entry)
{
    Recordset records = EntryRecords(426, entry);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    grid.SetRows(grid.FixedRows());
    if (grid.Cols() < 20)
        return;
    for (const Pair& pair : ListedPairs(426)) {
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(pair.first));
        grid.SetTextMatrix(r, 1, Number(pair.first, tenant));
        grid.SetTextMatrix(r, 2, pair.second < 0 ? QString() : Number(pair.second, tenant));
        grid.SetTextMatrix(r, 3, QString::number(pair.device));
        for (int i = 1; i <= 6; ++i) {
            grid.SetRow(r);
            grid.SetCol(4 + 2 * i);
            grid.SetCellBackColor(kTypeColour);
        }
        if (!FindStationRecord(records, pair.first)) {
            grid.SetTextMatrix(r, 18, GetTextById(gLoadItemRs, 21));
            grid.SetTextMatrix(r, 19, GetTextById(gLoadItemRs, 31));
            continue;
        }
        grid.SetTextMatrix(r, 4, pair.device == kDevice32 ? QString() : StoredText(At(records, 2), kTextBytes));
        grid.SetTextMatrix(r, 5, StoredText(At(records, 3), kTextBytes));
        for (int i = 1; i <= 6; ++i) {
            const QVariant type = At(records, 10 + i);
            const bool noType = IsUnsetCode(type) || *NumberFromValue(type) == 0;
            grid.SetTextMatrix(r, 4 + 2 * i, noType ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(type))));
            const std::optional<qint64> port = DestinationPort(At(records, 4 + i), type);
            grid.SetTextMatrix(r, 5 + 2 * i, port ? Number(*port, tenant) : QString());
        }
        grid.SetTextMatrix(r, 18, ItemOr(gLoadItemRs, At(records, 4), 20, 21));
        grid.SetTextMatrix(r, 19, ItemOr(gLoadItemRs, At(records, 17), 30, 31));
    }
    for (int i = 1; i <= 6; ++i)
        grid.SetColWidth(4 + 2 * i, 0);
}

// What a row writes into one record of the entry: a cell left as loaded keeps the value
// of `stored` (the record's own, or the one the row shows for a port without its own),
// an edited cell is turned back. A record not stored yet (stored empty) takes what every
// cell of the row shows. Nothing when an edited cell can't be stored (told).
class RowRecord {
public:
    RowRecord(FlexGrid& grid, int r, const QVector<QVariant>& stored) : m_grid(grid), m_r(r), m_stored(stored) {}

    bool Kept(int c) const { return !m_stored.isEmpty() && !m_grid.CellEdited(m_r, c); }
    QVariant Stored(int i) const { return i < m_stored.size() ? m_stored[i] : QVariant(); }

    template <typename Convert>
    std::optional<QVariant> Value(int c, int i, Convert&& convert) const
    {
        if (Kept(c))
            return Stored(i);
        return std::optional<QVariant>(convert());
    }
    QVariant Text(int c, int i) const
    {
        return *Value(c, i, [&] { return QVariant(CutToByteLength(TrimBlanks(m_grid.TextMatrix(m_r, c)), kTextBytes)); });
    }
    std::optional<QVariant> Code(int c, int i, int plus) const
    {
        return Value(c, i, [&]() -> std::optional<QVariant> {
            const std::optional<int> code = CodeToKeep(m_grid, m_r, c, plus);
            return code ? std::optional<QVariant>(*code) : std::nullopt;
        });
    }
    // A destination cell (its type in typeCol, -1 for none): one left as loaded, with its
    // type, keeps its stored value, shown or not (a port with no number in the tenant, a
    // group whose pilot has none); else the number is turned back by the type.
    std::optional<QVariant> Destination(int c, int i, int typeCol, const QVariant& type,
                                        const QHash<QString, qint64>& ports) const
    {
        if (Kept(c) && (typeCol < 0 || Kept(typeCol)))
            return Stored(i);
        return DestinationToStore(m_grid, m_r, c, IsGroupType(type), ports);
    }

    static bool IsGroupType(const QVariant& type)
    {
        return !IsUnsetCode(type) && *NumberFromValue(type) == kGroupType;
    }

private:
    FlexGrid& m_grid;
    int m_r;
    const QVector<QVariant>& m_stored;
};

// The values of one record of a 426 row (positions 2-17); nothing when a cell can't be
// stored. `shown` is the record the row shows (its first port's; empty when it has none).
std::optional<QVector<QVariant>> Values426(FlexGrid& grid, int r, const QVector<QVariant>& stored, bool own,
                                           const QVector<QVariant>& shown, const QHash<QString, qint64>& ports)
{
    const RowRecord row(grid, r, stored);
    QVector<QVariant> v(18);
    v[3] = row.Text(5, 3);
    if (TrimBlanks(grid.TextMatrix(r, 3)) != QString::number(kDevice24)) {
        // A device-32 pair shows text_b only: the port's own record keeps the rest as
        // stored, a record added has it unset.
        const bool isNew = !own;
        v[2] = isNew ? QVariant() : row.Stored(2);
        v[4] = isNew ? QVariant(kUnsetCode) : row.Stored(4);
        v[17] = isNew ? QVariant(kUnsetCode) : row.Stored(17);
        for (int i = 1; i <= 6; ++i) {
            v[4 + i] = isNew ? QVariant(kUnsetPort) : row.Stored(4 + i);
            v[10 + i] = isNew ? QVariant(kUnsetCode) : row.Stored(10 + i);
        }
        return v;
    }
    v[2] = row.Text(4, 2);
    for (int i = 1; i <= 6; ++i) {
        const int typeCol = 4 + 2 * i;
        const int destCol = 5 + 2 * i;
        const auto typeOfCell = [&]() -> std::optional<QVariant> {
            const std::optional<int> id = CodedCellId(grid, r, typeCol, 0, 19);
            if (!id)
                return std::nullopt;
            return QVariant(*id == kBlankCodedCell ? 0 : *id);
        };
        // A number typed beside a type cell left as loaded is a destination of the type that
        // cell shows, the shown record's, for each port of the row: the partner's own
        // record may hold another type, and its number is turned back by the shown one.
        const bool typedBesideShownType = row.Kept(typeCol) && grid.CellEdited(r, destCol)
                                       && !TrimBlanks(grid.TextMatrix(r, destCol)).isEmpty();
        const QVariant shownType = 10 + i < shown.size() ? shown[10 + i] : QVariant();
        const std::optional<QVariant> type = !typedBesideShownType ? row.Value(typeCol, 10 + i, typeOfCell)
                                           : !shown.isEmpty()      ? std::optional<QVariant>(shownType)
                                                                   : typeOfCell();
        if (!type)
            return std::nullopt;
        const std::optional<QVariant> dest = row.Destination(destCol, 4 + i, typeCol, *type, ports);
        if (!dest)
            return std::nullopt;
        v[10 + i] = *type;
        v[4 + i] = *dest;
    }
    const std::optional<QVariant> codeA = row.Code(18, 4, 20);
    const std::optional<QVariant> codeB = codeA ? row.Code(19, 17, 30) : std::nullopt;
    if (!codeB)
        return std::nullopt;
    v[4] = *codeA;
    v[17] = *codeB;
    return v;
}

// ---- 4261 ---------------------------------------------------------------------------------

void Load4261(FlexGrid& grid, int tenant, int entry)
{
    Recordset records = EntryRecords(4261, entry);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    grid.SetRows(grid.FixedRows());
    if (grid.Cols() < 9)
        return;
    for (const Pair& pair : ListedPairs(4261)) {
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(pair.first));
        grid.SetTextMatrix(r, 1, Number(pair.first, tenant));
        grid.SetTextMatrix(r, 2, pair.second < 0 ? QString() : Number(pair.second, tenant));
        if (!FindStationRecord(records, pair.first)) {
            grid.SetTextMatrix(r, 7, GetTextById(gLoadItemRs, 1));
            grid.SetTextMatrix(r, 8, GetTextById(gLoadItemRs, 11));
            continue;
        }
        grid.SetTextMatrix(r, 3, TrimBlanks(StoredText(At(records, 2), kTextBytes)));
        grid.SetTextMatrix(r, 4, TrimBlanks(StoredText(At(records, 3), kTextBytes)));
        for (int i = 1; i <= 2; ++i) {
            const std::optional<qint64> port = DestinationPort(At(records, 4 + i), QVariant());
            grid.SetTextMatrix(r, 4 + i, port ? Number(*port, 0) : QString());
        }
        grid.SetTextMatrix(r, 7, ItemOr(gLoadItemRs, At(records, 4), 0, 1));
        grid.SetTextMatrix(r, 8, ItemOr(gLoadItemRs, At(records, 7), 10, 11));
    }
}

std::optional<QVector<QVariant>> Values4261(FlexGrid& grid, int r, const QVector<QVariant>& stored,
                                            const QHash<QString, qint64>& ports)
{
    const RowRecord row(grid, r, stored);
    QVector<QVariant> v(8);
    v[2] = row.Text(3, 2);
    v[3] = row.Text(4, 3);
    for (int i = 1; i <= 2; ++i) {
        const std::optional<QVariant> dest = row.Destination(4 + i, 4 + i, -1, QVariant(), ports);
        if (!dest)
            return std::nullopt;
        v[4 + i] = *dest;
    }
    const std::optional<QVariant> codeA = row.Code(7, 4, 0);
    const std::optional<QVariant> codeB = codeA ? row.Code(8, 7, 10) : std::nullopt;
    if (!codeB)
        return std::nullopt;
    v[4] = *codeA;
    v[7] = *codeB;
    return v;
}

// ---- Print file -----------------------------------------------------------------------------

// The records of the table by port and entry (the first of each), and the pairs' first
// ports: the first record's port, then each port that is neither the last listed nor the
// one after it.
struct PrintedEntries {
    QHash<QPair<qint64, qint64>, QVector<QVariant>> records;
    QVector<qint64> pairs;
};

// The rows already read, walked as "ORDER BY port_no, entry_no" gives them.
PrintedEntries ReadEntries(Recordset& rows)
{
    PrintedEntries read;
    const QVector<int> order =
        RowsInOrderOf(rows, {rows.FieldIndex(QStringLiteral("port_no")), rows.FieldIndex(QStringLiteral("entry_no"))});
    if (order.size() != rows.RecordCount())
        throw PrintStop{};
    for (const int position : order) {
        rows.SetAbsolutePosition(position);
        const std::optional<qint64> port = NumberAt(rows, 0);
        const std::optional<qint64> entry = NumberAt(rows, 1);
        if (!port)
            continue;
        if (read.pairs.isEmpty() || (*port != read.pairs.last() && *port != read.pairs.last() + 1))
            read.pairs.append(*port);
        if (!entry || read.records.contains({*port, *entry}))
            continue;
        QVector<QVariant> values(rows.FieldCount());
        for (int i = 0; i < values.size(); ++i)
            values[i] = rows.Value(i);
        read.records.insert({*port, *entry}, values);
    }
    return read;
}

QString PairHeading(Recordset& plan, qint64 port, const QString& first)
{
    const QString second = TenantOneNumber(plan, port + 1);
    return QStringLiteral("(") + AlignRight(first, 4) + QStringLiteral(":")
         + (second.isEmpty() ? GetLangText(kNoNumber) : AlignRight(second, 4)) + QStringLiteral(") ");
}

QString DestinationNumber(Recordset& plan, const QVariant& dest, const QVariant& type)
{
    const std::optional<qint64> port = DestinationPort(dest, type);
    return port ? TenantOneNumber(plan, *port) : QString();
}

void PrintEntries(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    const PrintedEntries read = ReadEntries(rows);
    const int lastEntry = gCountryId == 1 ? 1 : 7;
    const QString indent(12, QLatin1Char(' '));
    const auto title = [&texts](int n) { return GetTextById(texts.captions, n); };
    for (qint64 p : read.pairs) {
        const QString first = TenantOneNumber(plan, p);
        if (first.isEmpty())
            continue;
        const QString heading = PairHeading(plan, p, first);
        for (int e = 0; e <= lastEntry; ++e) {
            gPrintI = e;
            // 4261: the later entries of a pair line up under the first.
            const QString lead = mmc == 4261 && e > 0 ? indent : heading;
            const QString label = title(kEntryLabel) + QStringLiteral(" : ") + QString::number(e + 1);
            const auto found = read.records.constFind({p, e});
            if (found == read.records.cend()) {
                PrintLine(lead + label + QStringLiteral("  ==>  ") + GetLangText(kNoData));
                continue;
            }
            const QVector<QVariant>& v = *found;
            const auto at = [&v](int i) { return i < v.size() ? v[i] : QVariant(); };
            PrintLine(lead + label);
            if (mmc == 426) {
                PrintLine(FillTo(indent + title(4) + QStringLiteral(" : ") + TrimBlanks(StoredText(at(2), kTextBytes)), 45) + title(5)
                          + QStringLiteral(" : ") + TrimBlanks(StoredText(at(3), kTextBytes)));
                QString line = indent + GetLangText(kDestinationsText) + QStringLiteral(": ");
                for (int i = 1; i <= 6; ++i) {
                    const QString number = DestinationNumber(plan, at(4 + i), at(10 + i));
                    line += QStringLiteral("(%1)").arg(i)
                          + (IsUnsetPort(at(4 + i)) ? GetLangText(kNoNumber) : FillTo(number, 4))
                          + QStringLiteral("  ");
                }
                PrintLine(line);
                PrintLine(FillTo(indent + title(18) + QStringLiteral(": ") + ItemOr(texts.items, at(4), 20, 21), 45)
                          + title(19) + QStringLiteral(": ") + ItemOr(texts.items, at(17), 30, 31));
            } else {
                const auto label9 = [&title](int n) { return FillTo(title(n), 9) + QStringLiteral(": "); };
                PrintLine(indent + label9(3) + FillTo(TrimBlanks(StoredText(at(2), kTextBytes)), 22));
                PrintLine(indent + label9(5) + FillTo(DestinationNumber(plan, at(5), QVariant()), 22) + label9(6)
                          + FillTo(DestinationNumber(plan, at(6), QVariant()), 22));
                PrintLine(indent + label9(7) + FillTo(ItemOr(texts.items, at(4), 0, 1), 22) + label9(8)
                          + ItemOr(texts.items, at(7), 10, 11));
            }
        }
    }
}

}  // namespace

void LoadEntrySheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    const int tenant = tenantIndex == 0 ? 0 : 1;
    if (mmc == 426)
        Load426(grid, tenant, groupIndex);
    else
        Load4261(grid, tenant, groupIndex);
}

bool SaveEntrySheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    if (groupIndex < 0 || groupIndex > 254)
        return true;
    QHash<qint64, qint64> partner;
    for (const Pair& pair : ListedPairs(mmc))
        partner.insert(pair.first, pair.second);
    // 426 takes numbers in the sheet's tenant, 4261 in tenant 1.
    const QHash<QString, qint64> ports = StationPortsByNumber(mmc == 426 && tenantIndex != 0 ? 1 : 0);

    if (!grid.AnyEdited())
        return true;
    // The entry's records: the first of each port, with its position and values.
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc), QStringLiteral("entry_no = ?"), {int(groupIndex)});
    if (!table.IsOpen())
        return false;
    QHash<qint64, QPair<int, QVector<QVariant>>> storedOfPort;
    for (int position = 0; !table.Eof(); table.MoveNext(), ++position) {
        const std::optional<qint64> port = NumberAt(table, 0);
        if (!port || storedOfPort.contains(*port))
            continue;
        QVector<QVariant> values(table.FieldCount());
        for (int i = 0; i < values.size(); ++i)
            values[i] = table.Value(i);
        storedOfPort.insert(*port, {position, values});
    }

    // Every edited row turned first, so a refused cell writes nothing. Each port's record
    // keeps its own stored value in every cell left as loaded; a port without a record takes
    // the record the row shows (its first port's), or what the row shows when there is none.
    struct Write {
        qint64 port;
        int position;  // -1: added
        QVector<QVariant> values;
    };
    QVector<Write> writes;
    const QVector<QVariant> none;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> first = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
        // A row left as loaded writes nothing.
        if (!first || !partner.contains(*first) || !grid.RowEdited(r))
            continue;
        const auto shown = storedOfPort.constFind(*first);
        for (qint64 port : {*first, partner.value(*first)}) {
            if (port < 0)
                continue;
            const auto own = storedOfPort.constFind(port);
            const QVector<QVariant>& stored = own != storedOfPort.cend()     ? own->second
                                            : shown != storedOfPort.cend() ? shown->second
                                                                           : none;
            const std::optional<QVector<QVariant>> values =
                mmc == 426 ? Values426(grid, r, stored, own != storedOfPort.cend(),
                                       shown != storedOfPort.cend() ? shown->second : none, ports)
                           : Values4261(grid, r, stored, ports);
            if (!values)
                return false;
            writes.append({port, own != storedOfPort.cend() ? own->first : -1, *values});
        }
    }
    // The records of the edited rows' ports in the entry are edited in place (only the
    // values that changed), or added; the entry's other records stay.
    for (const Write& w : writes) {
        bool ok = false;
        const QVector<QVariant>* stored = nullptr;
        if (w.position >= 0) {
            stored = &storedOfPort.constFind(w.port)->second;
            table.SetAbsolutePosition(w.position);
            ok = table.Edit();
        } else {
            ok = table.AddNew() && table.SetValue(0, w.port) && table.SetValue(1, groupIndex);
        }
        for (int i = 2; ok && i < w.values.size() && i < table.FieldCount(); ++i) {
            const bool same = stored && i < stored->size() && (*stored)[i] == w.values[i]
                           && (*stored)[i].isNull() == w.values[i].isNull();
            if (!same)
                ok = table.SetValue(i, w.values[i]);
        }
        if (!ok || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

void PrintEntrySection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    PrintEntries(texts, plan, rows, mmc);
}

}  // namespace tlm
