#pragma once
// Stored numbers as the sheets and the print file read and show them.
//
// StoredNumber reads a number straight from a row being read: a whole number within 32 bits
// without going through a QVariant, any other value as NumberFromValue reads it; nothing for
// a column the row doesn't have.
//
// The text of a stored number is bounded by its column's type: a TINYINT column holds
// 0-255, a SMALLINT one -32768 to 32767, any other whole-number column 32 bits. A value
// beyond its column (a hostile or damaged file: -1 or 300 in a byte) is no number the column
// can hold, and shows as an unset value does, on the sheet and in the print file alike; a
// saver keeps such a value as it was loaded while its cell is left as shown.

#include "core/mduLogic.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <limits>
#include <optional>

namespace tlm {

inline std::optional<qint64> StoredNumber(const QueryRow& row, int col)
{
    if (col < 0 || col >= row.FieldCount())
        return std::nullopt;
    if (row.IsInteger(col)) {
        const qint64 number = row.Integer(col);
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return number;
    }
    return NumberFromValue(row.Value(col));
}

// The whole numbers a column holds, both ends included.
struct NumberRange {
    qint64 low = std::numeric_limits<qint32>::min();
    qint64 high = std::numeric_limits<qint32>::max();
    constexpr bool Holds(qint64 number) const { return low <= number && number <= high; }
};

inline constexpr NumberRange kByteColumn{0, 255};
inline constexpr NumberRange kWordColumn{-32768, 32767};
inline constexpr NumberRange kLongColumn{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};

// The range of a column of the declared type (as the table's definition gives it):
// IntegerRangeOfType's, no wider than 32 bits.
NumberRange NumberRangeOfType(const QString& declaredType);

// The text of a stored number within the range: "" for Null, for a value that reads as no
// number (a real beyond any integer, a text, a blob) and for a number beyond the range.
QString StoredNumberText(const QVariant& value, NumberRange range);

// The characters a text column of the declared type holds: n of VARCHAR(n), CHAR(n) or
// TEXT(n); 0, no bound, for a type that declares none.
int TextWidthOfType(const QString& declaredType);

// The bytes a text whose column is not named shows at most: more than any text column of the
// customer file declares, so a text stored far beyond every column is cut before it is
// worked on.
inline constexpr int kWidestShownText = 1024;

// A stored text as the sheets show it and the print file prints it: as its column holds it,
// no more than `width` bytes of the legacy code page (cut on a character boundary; 0: no
// bound), each control character (a line feed, a carriage return, a tab...) a blank. ""
// for Null and for a text that is blank after trimming; otherwise not trimmed.
QString ShownStoredText(const QVariant& value, int width);
// The stored text without the blanks around it, as ShownStoredText reads it: what a save that
// trims a typed text before cutting it keeps of it.
QString TrimmedStoredText(const QVariant& value, int width);

// The number ranges and text widths of the columns of one table of the customer file
// (gCustomerDb), by position, read from the table's definition once when made. Keep one for
// a load, a save or a print section, never longer: another file may be open afterwards.
class StoredColumns {
public:
    explicit StoredColumns(const QString& table);
    // The range of the column at the position; 32 bits for a position the table lacks.
    NumberRange Range(int position) const;
    // StoredNumberText of a value of the column at the position.
    QString NumberText(int position, const QVariant& value) const
    {
        return StoredNumberText(value, Range(position));
    }
    // The characters the text column at the position holds; kWidestShownText for a column
    // that declares none or a position the table lacks.
    int Width(int position) const;
    // ShownStoredText of a value of the column at the position.
    QString Text(int position, const QVariant& value) const { return ShownStoredText(value, Width(position)); }

private:
    QVector<NumberRange> m_ranges;
    QVector<int> m_widths;
};

}  // namespace tlm
