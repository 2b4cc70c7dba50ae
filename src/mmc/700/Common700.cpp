// What the sheets of the 700 range share: the stored values of their keyed rows, the texts a
// save cuts, and the leads of print-file and preview entries.

#include "mmc/700/Sheets700.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;

}  // namespace

// Both bounds count as inside, so SystemKindIn(30, 37) holds for 30 and for 37.
bool SystemKindIn(int first, int last)
{
    return gSystemKind >= first && gSystemKind <= last;
}

QVariant StoredAt(const QHash<qint64, Record>& records, qint64 key, int p)
{
    const auto found = records.constFind(key);
    // A missing record and a stored Null look the same here; a caller that must tell them apart
    // asks RecordOf.
    return found != records.constEnd() ? ValueAt(*found, p) : QVariant();
}

bool WriteEntries(const QString& table, const QVector<EntryWrite>& writes)
{
    // Entries are written in list order, and a failure stops the loop after the earlier ones have
    // already gone through ReplaceRows.
    for (const EntryWrite& w : writes) {
        const QVector<TableRow> rows = w.row ? QVector<TableRow>{*w.row} : QVector<TableRow>{};
        if (!ReplaceRows(table, w.where, w.params, rows, RowColumns::ByName))
            return false;
    }
    return true;
}

bool ClearsEveryRow(const QVector<Record>& rows, int keyColumn, const QSet<qint64>& cleared, bool added)
{
    // Past this test an empty table gives true, because the loop finds no row that stays.
    if (added || cleared.isEmpty())
        return false;
    for (const Record& row : rows) {
        const std::optional<qint64> key = NumberFromValue(ValueAt(row, keyColumn));
        // A key that doesn't read as a number counts as a row that stays. With keys 1, 2, 3 and
        // cleared 1 and 3, row 2 makes the answer false.
        if (!key || !cleared.contains(*key))
            return false;
    }
    return true;
}

const Record* RecordOf(const QHash<qint64, Record>& records, qint64 key)
{
    const auto found = records.constFind(key);
    // The pointer leads into the caller's hash, so it holds only while that hash lives and is not
    // changed.
    return found != records.constEnd() ? &*found : nullptr;
}

QVariant TextToStore(const QString& cell, int limit)
{
    // Trimming comes before the cut so that leading blanks don't use up the byte limit.
    const QString text = TrimBlanks(cell);
    if (text.isEmpty())
        return {};
    return CutToByteLength(text, limit);
}

QString PrintedEntryTag(qint64 entry)
{
    // Stored entries count from 0 and are printed from 1: entry 0 appears as 1.
    return QStringLiteral("(") + FillTo(QString::number(entry + 1), 3) + QStringLiteral(") ");
}

QString PreviewRowTag(const QString& number)
{
    // The number is shown as the sheet has it, without the step of one that PrintedEntryTag adds.
    return QStringLiteral("(") + AlignRight(number, 4) + QStringLiteral(") ");
}

bool IsPrintedEntry(const QVariant& entry)
{
    const std::optional<qint64> number = NumberFromValue(entry);
    return number && *number != -32768;
}

Recordset OpenPrintedTenant(int mmc, int tenantIndex)
{
    return PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(mmc)
                                      + QStringLiteral(" WHERE tenant_no = ? ORDER BY entry_no"),
                     {tenantIndex});
}

bool PrintTenantHeading(Recordset& rows, int tenantIndex)
{
    if (rows.IsEmpty()) {
        PrintLine(TenantTag(tenantIndex) + GetLangText(kTextNoData));
        return false;
    }
    PrintLine(TenantTag(tenantIndex));
    // Ends on the first row, where the caller's loop starts; the empty set has already returned
    // above.
    rows.MoveLast();
    rows.MoveFirst();
    return true;
}

void PrintTenantTexts(int mmc, int entryColumn, int textColumn)
{
    const StoredColumns columns(QString::number(mmc));
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenPrintedTenant(mmc, t);
        if (!PrintTenantHeading(rows, t))
            continue;
        QString line;
        for (; !rows.Eof(); rows.MoveNext()) {
            // This test must come before the tag below, which dereferences the entry number.
            if (!IsPrintedEntry(rows.Value(entryColumn)))
                continue;
            AddPrintEntry(line,
                          PrintedEntryTag(*NumberAt(rows, entryColumn))
                              + FillTo(TrimmedStoredText(rows.ValueRef(textColumn), columns.Width(textColumn)), 17),
                          3);
        }
        // Writes the entries still waiting in the buffer, which would otherwise be lost when the
        // next tenant starts a new line.
        if (!line.isEmpty())
            PrintLine(line);
    }
}

}  // namespace tlm
