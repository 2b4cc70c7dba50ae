// The print-file section of MMC 410-419, from the tables: each trunk with a tenant-1
// number, in table order, led by "(" + its number right-aligned in four places + ") ".

#include "mmc/410/Trunks410.h"

#include "mmc/400/TrunkSheets.h"
#include "mmc/400/Trunks400.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"

namespace tlm {

namespace {

constexpr int kNoLineKind = 4;

QVariant At(Recordset& rows, int col)
{
    return col < rows.FieldCount() ? rows.Value(col) : QVariant();
}

// 411: the line kind (item 4 when unset) and its sub-value (item value + 10 after kind
// 0, + 20 after any other).
QString LineKindLine(PrintTexts& texts, Recordset& rows)
{
    const QVariant line = At(rows, 1);
    const QString kind = IsUnsetCode(line) ? GetTextById(texts.items, kNoLineKind) : OptionText(texts.items, line);
    const QVariant sub = At(rows, 2);
    QString value;
    if (IsUnsetCode(sub)) {
        if (gCountryId == 1)
            value = GetTextById(texts.items, kNoLineKind);
    } else {
        const bool kindZero = !IsUnsetCode(line) && *NumberFromValue(line) == 0;
        value = GetTextById(texts.items, int(*NumberFromValue(sub)) + (kindZero ? 10 : 20));
    }
    return FillTo(GetTextById(texts.captions, 2) + QStringLiteral(" : ") + kind, 30) + GetTextById(texts.captions, 3)
         + QStringLiteral(" : ") + value;
}

// 413: two labelled entries a line, the second line under the number.
void PrintTwoALine(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        QString line = TrunkLead(number);
        for (int j = 1; j <= 4; ++j) {
            const QString label = FillTo(GetTextById(texts.captions, j + 1) + QStringLiteral("_")
                                             + GetTextById(texts.captions, j + 7),
                                         j % 2 ? 15 : 10);
            line += FillTo(label + QStringLiteral(" : ") + OptionText(texts.items, At(rows, j)), 35);
            if (j % 2 == 0) {
                PrintLine(line);
                line = QString(7, QLatin1Char(' '));
            }
        }
    });
}

}  // namespace

void PrintTrunkPortSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    const auto option1 = [&] { return OptionText(texts.items, At(rows, 1)); };
    switch (mmc) {
    case 410:
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            QString line = TrunkLead(number);
            for (int j = 1; j <= PrintedOptionCount(); ++j)
                line += FillTo(QStringLiteral("(") + QString::number(j) + QStringLiteral(") ")
                                   + OptionText(texts.items, At(rows, j)),
                               10);
            PrintLine(line);
        });
        break;
    case 411:
        ForEachPrintedPort(plan, rows,
                             [&](const QString& number) { PrintLine(TrunkLead(number) + LineKindLine(texts, rows)); });
        break;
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
    case 416:
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            const QVariant value = At(rows, 2);
            PrintLine(TrunkLead(number)
                      + FillTo(GetTextById(texts.captions, 2) + QStringLiteral(" : ") + option1(), 42)
                      + GetTextById(texts.captions, 3) + QStringLiteral(" : ")
                      + (IsUnsetCode(value) ? QStringLiteral("0") : QString::number(*NumberFromValue(value))));
        });
        break;
    case 418:
    case 419:
        PrintFlowingTrunks(plan, rows, 32, 2, [&] {
            // 419 prints its numbers as the sheet shows them.
            const auto shown = [&](int j) {
                return mmc == 419 ? Number419Text(At(rows, j), j + 1) : OptionText(texts.items, At(rows, j));
            };
            return GetTextById(texts.captions, 2) + QStringLiteral(": ") + shown(1) + QStringLiteral("  ")
                 + GetTextById(texts.captions, 3) + QStringLiteral(": ") + shown(2);
        });
        break;
    default:
        // 417 writes nothing.
        break;
    }
}

}  // namespace tlm
