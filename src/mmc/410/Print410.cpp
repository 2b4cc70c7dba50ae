// The print-file section of MMC 410-419, from the tables: each trunk with a tenant-1
// number, in table order, led by "(" + its number right-aligned in four places + ") ".

#include "mmc/410/Trunks410.h"

#include "mmc/400/TrunkSheets.h"
#include "mmc/400/Trunks400.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"

namespace tlm {

namespace {

constexpr int kNoLineKind = 4;

bool FlagPairKinds()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

QVariant At(Recordset& rows, int col)
{
    return col < rows.FieldCount() ? rows.Value(col) : QVariant();
}

// OptionText(texts.items, stored) with each item text looked up once.
const QString& Option(TextsById& items, const QVariant& stored)
{
    return items.Of(StoredByteNumber(stored).value_or(0));
}

// 411: the item id of the sub-value as the sheet shows it after the line kind: value + 10
// in countries 0 and 1; elsewhere value + 10 after kind 0, none after kind 4 (no line
// kind), value + 20 after any other (unset included).
std::optional<int> SubValueItem(const QVariant& kind, const QVariant& sub)
{
    if (gCountryId == 0 || gCountryId == 1)
        return ItemIdOfCode(sub, 10);
    const std::optional<qint64> k = IsUnsetCode(kind) ? std::nullopt : NumberFromValue(kind);
    if (k == kNoLineKind)
        return std::nullopt;
    return ItemIdOfCode(sub, k == 0 ? 10 : 20);
}

// 411: the line kind (item 4 when unset) and its sub-value (SubValueItem), appended to
// line after their heads (caption and " : ").
void AppendLineKind(QString& line, TextsById& items, const QString& kindHead, const QString& valueHead, Recordset& rows)
{
    const QVariant kind = At(rows, 1);
    const qsizetype start = line.size();
    line += kindHead;
    line += IsUnsetCode(kind) ? items.Of(kNoLineKind) : Option(items, kind);
    FillFrom(line, start, 30);
    line += valueHead;
    const QVariant sub = At(rows, 2);
    if (IsUnsetCode(sub)) {
        if (gCountryId == 1)
            line += items.Of(kNoLineKind);
    } else if (const std::optional<int> id = SubValueItem(kind, sub)) {
        line += items.Of(*id);
    }
}

// 413: two labelled entries a line, the second line under the number.
void PrintTwoALine(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    TextsById items(texts.items);
    // The labels are the same for every trunk.
    QStringList labels;
    for (int j = 1; j <= 4; ++j)
        labels << FillTo(GetTextById(texts.captions, j + 1) + QStringLiteral("_") + GetTextById(texts.captions, j + 7),
                         j % 2 ? 15 : 10)
                      + QStringLiteral(" : ");
    QString line;  // kept from line to line
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        for (int j = 1; j <= 4; ++j) {
            const qsizetype start = line.size();
            line += labels.at(j - 1);
            line += Option(items, At(rows, j));
            FillFrom(line, start, 35);
            if (j % 2 == 0) {
                PrintLine(line);
                StartLine(line, 7);
            }
        }
    });
}

}  // namespace

void PrintTrunkPortSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    TextsById items(texts.items);
    const auto option1 = [&]() -> QString { return Option(items, At(rows, 1)); };
    switch (mmc) {
    case 410: {
        QStringList tags;
        for (int j = 1; j <= PrintedOptionCount(); ++j)
            tags << QStringLiteral("(") + QString::number(j) + QStringLiteral(") ");
        QString line;  // kept from line to line
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            StartLine(line);
            AppendStationTag(line, number);
            line += QLatin1Char(' ');
            // Kinds 17 and 18: option_1 holds two flags (A + 2 x B), printed as the sheet
            // shows them, item 1 (on) or item 0; a value beyond both flags as neither.
            const std::optional<qint64> flags = FlagPairKinds() ? NumberFromValue(At(rows, 1)) : std::nullopt;
            const int bits = flags && *flags >= 0 && *flags <= 3 ? int(*flags) : 0;
            for (int j = 1; j <= tags.size(); ++j) {
                const qsizetype start = line.size();
                line += tags.at(j - 1);
                line += FlagPairKinds() ? items.Of(bits & j ? 1 : 0) : Option(items, At(rows, j));
                FillFrom(line, start, 10);
            }
            PrintLine(line);
        });
        break;
    }
    case 411: {
        // The heads, the same for every trunk.
        const QString kindHead = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
        const QString valueHead = GetTextById(texts.captions, 3) + QStringLiteral(" : ");
        QString line;  // kept from line to line
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            StartLine(line);
            AppendStationTag(line, number);
            line += QLatin1Char(' ');
            AppendLineKind(line, items, kindHead, valueHead, rows);
            PrintLine(line);
        });
        break;
    }
    case 412:
        PrintFlowingTrunks(plan, rows, 11, 4, option1);
        break;
    case 413:
        PrintTwoALine(texts, plan, rows);
        break;
    case 414:
        PrintFlowingTrunks(plan, rows, 8, 5, option1);
        break;
    case 415:
        PrintFlowingTrunks(plan, rows, 5, 6, option1);
        break;
    case 416: {
        const QString first = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
        const QString second = GetTextById(texts.captions, 3) + QStringLiteral(" : ");
        QString line;  // kept from line to line
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            const QVariant value = At(rows, 2);
            StartLine(line);
            AppendStationTag(line, number);
            line += QLatin1Char(' ');
            const qsizetype start = line.size();
            line += first;
            line += Option(items, At(rows, 1));
            FillFrom(line, start, 42);
            line += second;
            AppendNumber(line, StoredByteNumber(value).value_or(0));
            PrintLine(line);
        });
        break;
    }
    case 418:
    case 419: {
        // Each caption beside the value of the sheet column it heads: 418 shows option_2
        // in column 2 and option_1 in column 3, 419 number_1 and number_2.
        const QString first = GetTextById(texts.captions, 2) + QStringLiteral(": ");
        const QString second = QStringLiteral("  ") + GetTextById(texts.captions, 3) + QStringLiteral(": ");
        PrintFlowingTrunks(plan, rows, 32, 2, [&] {
            // 419 prints its numbers as the sheet shows them.
            const auto shown = [&](int j) {
                return mmc == 419 ? Number419Text(At(rows, j), j + 1) : Option(items, At(rows, j));
            };
            return mmc == 418 ? first + shown(2) + second + shown(1) : first + shown(1) + second + shown(2);
        });
        break;
    }
    default:
        // 417 writes nothing.
        break;
    }
}

}  // namespace tlm
