/*
 * Works out the order an ORDER BY would give by sorting row positions, while the rows stay where
 * they are. RowsInOrderOf copies the key columns into one flat list, row after row, and sorts by
 * looking into that copy. It tries a quick pass for whole numbers first and falls back to
 * CompareStoredValues as soon as one key is something else. That function ranks two values by
 * StorageClass and looks at their contents only when the classes match. Reading the keys moves the
 * recordset's current row, and it is not put back afterwards.
 */
#include "print/TableOrder.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <numeric>

namespace tlm {

namespace {

// The storage class in SQLite's sort order.
int StorageClass(const QVariant& value)
{
    // An invalid QVariant stands for Null, and class 0 puts it before everything else.
    if (!value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Double:
        return 1;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 2;
    }
}

// Gives -1, 0 or 1 using only "less than". It also reduces the result of a byte comparison, whose
// size means nothing, to its sign.
template <typename T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareStoredValues(const QVariant& a, const QVariant& b)
{
    const int classA = StorageClass(a);
    const int classB = StorageClass(b);
    // Different classes settle it without a look at the contents: the number 9 comes before the
    // text "1".
    if (classA != classB)
        return Sign(classA, classB);
    switch (classA) {
    case 0:
        return 0;
    case 1:
        // Two whole numbers are compared as 64-bit integers, because a double cannot tell
        // neighbours apart beyond 2^53.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return Sign(a.toLongLong(), b.toLongLong());
        // A long double holds every 64-bit whole number and every double exactly.
        return Sign(a.typeId() == QMetaType::Double ? static_cast<long double>(a.toDouble())
                                                    : static_cast<long double>(a.toLongLong()),
                    b.typeId() == QMetaType::Double ? static_cast<long double>(b.toDouble())
                                                    : static_cast<long double>(b.toLongLong()));
    case 2: {
        // QString compares UTF-16 units, which orders some characters differently: U+FF5E comes
        // after U+10000 there, but before it in UTF-8.
        const QByteArray textA = a.toString().toUtf8();
        const QByteArray textB = b.toString().toUtf8();
        return Sign(textA.compare(textB), 0);
    }
    default:
        return Sign(a.toByteArray().compare(b.toByteArray()), 0);
    }
}

QVector<int> RowsInOrderOf(Recordset& rows, const QVector<int>& columns)
{
    // All columns are checked before any row is read. The empty list for a bad column looks the
    // same to the caller as a recordset without rows.
    for (const int column : columns) {
        if (column < 0 || column >= rows.FieldCount())
            return {};
    }
    const int count = rows.RecordCount();
    const qsizetype width = columns.size();
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);

    // Keys that are all stored whole numbers (the usual case) are ordered as numbers: the
    // same order, without the general comparison of stored values.
    QVector<qint64> numbers;
    numbers.reserve(count * width);
    bool whole = true;
    for (int row = 0; row < count && whole; ++row) {
        rows.SetAbsolutePosition(row);
        for (const int column : columns) {
            const QVariant value = rows.Value(column);
            // One Null, text or real number ends this pass. The part already collected is ignored
            // and every key is read again below.
            if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int) {
                whole = false;
                break;
            }
            numbers.append(value.toLongLong());
        }
    }
    if (whole) {
        // Key i of row x is at x * width + i: with two columns, row 3 has its keys at 6 and 7.
        const auto before = [&numbers, width](int x, int y) {
            const qint64* a = numbers.constData() + x * width;
            const qint64* b = numbers.constData() + y * width;
            return std::lexicographical_compare(a, a + width, b, b + width);
        };
        if (!std::is_sorted(order.begin(), order.end(), before))
            std::stable_sort(order.begin(), order.end(), before);
        return order;
    }

    QVector<QVariant> keys;
    keys.reserve(count * width);
    for (int row = 0; row < count; ++row) {
        rows.SetAbsolutePosition(row);
        for (const int column : columns)
            keys.append(rows.Value(column));
    }
    // The first differing column decides. Rows equal in every column give false both ways, which
    // the sort needs to treat them as equal and keep their order.
    const auto before = [&keys, width](int x, int y) {
        for (qsizetype i = 0; i < width; ++i) {
            const int c = CompareStoredValues(keys.at(x * width + i), keys.at(y * width + i));
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    // Tables are mostly stored in their order already. Stable: rows equal in every column
    // keep their table (rowid) order.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

}  // namespace tlm
