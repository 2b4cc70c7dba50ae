#pragma once
// A stored number read straight from a row being read: a whole number within 32 bits without
// going through a QVariant, any other value as NumberFromValue reads it; nothing for a column
// the row doesn't have.

#include "core/mduLogic.h"
#include "platform/Database.h"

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

}  // namespace tlm
