// What the sheets of the 710 range share: stored numbers as shown, the stored rows a print
// section reads, and the heading of a tenant's block.

#include "mmc/710/Sheets710.h"

#include "core/mduLogic.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

QString ShownNumber(const QVariant& stored, int plus)
{
    return ByteNumberText(stored, QString(), plus);
}

// Copies the fields in column order, so a table's position constants index the record just as they
// index the recordset.
Record CurrentRecord(const Recordset& rows)
{
    Record row;
    for (int p = 0; p < rows.FieldCount(); ++p)
        row.append(rows.Value(p));
    return row;
}

// Starts at the row the cursor is on and leaves the recordset at its end, so the rows cannot be
// walked again without moving it back.
QVector<Record> RemainingRecords(Recordset& rows)
{
    QVector<Record> read;
    for (; !rows.Eof(); rows.MoveNext())
        read.append(CurrentRecord(rows));
    return read;
}

// False means the heading is already printed, with the text 2247 behind it, and there is nothing
// to list.
bool TenantBlockHeading(Recordset& rows, int tenantIndex, bool spaced)
{
    const QString heading = spaced ? TenantTag(tenantIndex) : OwnTenantHeading(tenantIndex);
    if (rows.IsEmpty()) {
        PrintLine(heading + GetLangText(2247));
        return false;
    }
    PrintLine(heading);
    return true;
}

void ForEachPrintedEntry(int table, bool spaced, int entryPosition,
                         const std::function<void(Recordset& rows, qint64 entry)>& print)
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenTenantRows(table, t, QStringLiteral("entry_no"));
        if (!TenantBlockHeading(rows, t, spaced))
            continue;
        for (; !rows.Eof(); rows.MoveNext()) {
            // The callback gets the recordset on its current row and must not move it, as this
            // loop does the stepping.
            if (IsPrintedEntry(rows.Value(entryPosition)))
                print(rows, *NumberAt(rows, entryPosition));
        }
    }
}

}  // namespace tlm
