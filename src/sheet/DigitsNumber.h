#pragma once
// The number a cell text of plain digits spells, read without a general number parse: the
// sheets' key columns hold such texts, written by the sheet frame.

#include <QStringView>

#include <optional>

namespace tlm {

// The number of a text of one to nine ASCII digits and nothing else (leading zeros
// allowed); nothing for any other text, which the caller reads as it reads any cell.
inline std::optional<int> DigitsNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int number = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

}  // namespace tlm
