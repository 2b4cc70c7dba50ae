// The per-port print-file sections (840, 846): each record in port order under the tenant-1
// number of its port, its settings as label/value pairs two to a line; a port without a
// tenant-1 number (or without a row in 724) is left out.

#include "mmc/840/Load840.h"
#include "mmc/840/Save840.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"

#include <functional>

namespace tlm {

namespace {

constexpr int kTextNone = 10000;

QVector<QVariant> Fields(Recordset& rows, int first, int count)
{
    QVector<QVariant> fields;
    for (int p = first; p < first + count; ++p)
        fields.append(p < rows.FieldCount() ? rows.Value(p) : QVariant());
    return fields;
}

// The item text of a stored code as PrintedItem840 gives it, each text looked up once.
QString ItemOf(TextsById& items, const QVariant& stored, int offset, int unsetId)
{
    return items.Of(IsUnsetCode(stored) ? unsetId : ItemIdOfCode(stored, offset).value_or(-1));
}

// The records of the table (rows, read in table order) in port order, each under its station
// heading, with the pairs of the caption ids, two to a line of 7 blanks; labelWidth and
// valueWidth the two fields.
void PrintPortRecords(PrintTexts& texts, Recordset& plan, Recordset& rows, const QVector<int>& ids, int labelWidth,
                      const std::function<QString(Recordset& record, int id)>& value)
{
    // "ORDER BY port_no" of the rows already read.
    const QVector<int> order = RowsInOrderOf(rows, {0});
    if (order.size() != rows.RecordCount())
        throw PrintStop{};
    QStringList labels;
    for (int id : ids)
        labels << GetTextById(texts.captions, id);
    QString line;  // kept from line to line
    ForEachPrintedPortAt(plan, rows, order, [&](const QString& number) {
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        PrintLine(line);
        StartLine(line, 7);
        for (int k = 0; k < ids.size(); ++k) {
            AppendFilled(line, labels.at(k), labelWidth);
            line += QLatin1String(": ");
            AppendFilled(line, value(rows, ids.at(k)), 20);
            if (k % 2 == 1 || k == ids.size() - 1) {
                PrintLine(line);
                StartLine(line, 7);
            }
        }
    });
}

}  // namespace

void PrintPorts840(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    TextsById items(texts.items);
    const StoredColumns columns(QStringLiteral("840"));
    PrintPortRecords(texts, plan, rows, {2, 3, 4, 5, 6, 7, 8}, 12, [&items, &columns](Recordset& r, int id) -> QString {
        switch (id) {
        case 2: return DottedAddressText(Fields(r, 1, 4));
        case 3: return HexByteText(Fields(r, 5, 6));
        case 4: return TrimmedStoredText(r.ValueRef(11), columns.Width(11));
        case 5: return TrimmedStoredText(r.ValueRef(12), columns.Width(12));
        case 6: return ItemOf(items, r.Value(13), 0, 0);
        case 7: return ItemOf(items, r.Value(14), 10, 10);
        default: return ItemOf(items, r.Value(15), 20, 21);
        }
    });
}

void PrintPhones846(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    TextsById items(texts.items);
    const QString none = GetLangText(kTextNone);
    const StoredColumns columns(QStringLiteral("846"));
    PrintPortRecords(texts, plan, rows, {2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14}, 11,
                     [&items, &none, &columns](Recordset& r, int id) -> QString {
                         switch (id) {
                         case 2: return ItemOf(items, r.Value(1), 0, 0);
                         case 3: return ItemOf(items, r.Value(2), 10, 10);
                         case 4: return NumberText840(r.Value(3));
                         case 5: return NumberText840(r.Value(4));
                         case 7: return NumberText840(r.Value(6));
                         case 8: return DottedAddressText(Fields(r, 7, 4));
                         case 9: return HexByteText(Fields(r, 11, 6));
                         case 10: return TrimmedStoredText(r.ValueRef(17), columns.Width(17));
                         case 11: return TrimmedStoredText(r.ValueRef(18), columns.Width(18));
                         case 13: {
                             quint32 v = 0;
                             for (const QVariant& b : Fields(r, 20, 4))
                                 v = (v << 8) | quint32(ByteFieldValue(b).value_or(0));
                             return QString::number(v);
                         }
                         default:
                             return IsUnsetCode(r.Value(24)) ? none : ItemOf(items, r.Value(24), 20, 20);
                         }
                     });
}

}  // namespace tlm
