// Cell texts of plain digits read at once (sheet/DigitsNumber.h): where the quick reading
// answers, it must give what the general readings give for the same text.
#include "sheet/DigitsNumber.h"

#include "core/mduLogic.h"
#include "sheet/SheetCells.h"

#include <gtest/gtest.h>

namespace tlm {
namespace {

TEST(DigitsNumberTest, AnswersOnlyForPlainDigitsAndThenAsTheGeneralReadings)
{
    const std::pair<QString, std::optional<int>> cases[] = {
        {QStringLiteral("7"), 7},
        {QStringLiteral("0"), 0},
        {QStringLiteral("007"), 7},
        {QStringLiteral("123456789"), 123456789},
        {QStringLiteral("999999999"), 999999999},
        {QStringLiteral("1234567890"), std::nullopt},  // ten digits: left to the general reading
        {QString(), std::nullopt},
        {QStringLiteral(" 7"), std::nullopt},
        {QStringLiteral("7 "), std::nullopt},
        {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("+1"), std::nullopt},
        {QStringLiteral("1.0"), std::nullopt},
        {QStringLiteral("1e2"), std::nullopt},
        {QStringLiteral("12a"), std::nullopt},
        {QString::fromUtf8("\u0663"), std::nullopt},  // a digit of another script
        {QString::fromUtf8("\uff17"), std::nullopt},  // a full-width digit
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<int> read = DigitsNumber(text);
        EXPECT_EQ(read, number);
        if (read) {
            EXPECT_EQ(CellNumber(text), double(*read));
            EXPECT_EQ(NumberFromValue(text), std::optional<qint64>(*read));
        }
    }
}

}  // namespace
}  // namespace tlm
