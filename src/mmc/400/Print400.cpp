// The print-file section of MMC 400-408, from the tables: each trunk with a tenant-1
// number, in table order, led by "(" + its number right-aligned in four places + ") ".

#include "mmc/400/Trunks400.h"

#include "mmc/400/TrunkSheets.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"

#include <QStringList>

namespace tlm {

namespace {

constexpr int kNoneText = 10000;
constexpr int kSpecialText = 10001;

// A destination of 406 or 408: a port's tenant-1 number, text 10000 when unset or the
// port has none; 406's dial strings as dialled, 408's 2000 as text 10001.
QString DestinationText(Recordset& plan, const QVariant& stored, int mmc)
{
    const std::optional<qint64> v = NumberFromValue(stored);
    if (!v || *v == -32768 || (mmc == 406 && *v == 32767))
        return GetLangText(kNoneText);
    if (mmc == 408 && *v == 2000)
        return GetLangText(kSpecialText);
    if (mmc == 406 && (*v < 0 || *v > 4096))
        return PackedDigitsToText(std::int16_t(*v));
    const QString number = TenantOneNumber(plan, *v);
    return number.isEmpty() ? GetLangText(kNoneText) : number;
}

QVariant At(Recordset& rows, int col)
{
    return col < rows.FieldCount() ? rows.Value(col) : QVariant();
}

// 400: labelled entries, a line after every column whose index is a multiple of 3.
void PrintLabelledOptions(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    // The label of each column, the same for every trunk ("" where the first caption is blank).
    QStringList labels(rows.FieldCount());
    for (int j = 1; j < rows.FieldCount(); ++j) {
        const QString caption = GetTextById(texts.captions, 2 * j + 2);
        if (!caption.isEmpty())
            labels[j] = FillTo(caption + QStringLiteral("_") + GetTextById(texts.captions, 2 * j + 3), 14)
                        + QStringLiteral(" :");
    }
    TextsById items(texts.items);
    QString line;  // kept from line to line
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        for (int j = 1; j < rows.FieldCount(); ++j) {
            if (labels.at(j).isEmpty())
                continue;
            const QVariant stored = rows.Value(j);
            const qsizetype start = line.size();
            line += labels.at(j);
            line += items.Of(StoredByteNumber(stored).value_or(0));
            FillFrom(line, start, 24);
            if (j % 3 == 0) {
                PrintLine(line);
                StartLine(line, 7);
            }
        }
        if (!line.isEmpty())
            PrintLine(line);
    });
}

}  // namespace

int PrintedOptionCount()
{
    return gSystemKind == 17 || gSystemKind == 18 ? 2 : 6;
}

void PrintTrunkSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    TextsById items(texts.items);
    // OptionText with each item text looked up once.
    const auto option = [&items](const QVariant& stored) -> const QString& {
        return items.Of(StoredByteNumber(stored).value_or(0));
    };
    const auto option1 = [&]() -> QString { return option(At(rows, 1)); };
    switch (mmc) {
    case 400:
        PrintLabelledOptions(texts, plan, rows);
        break;
    case 401:
        PrintFlowingTrunks(plan, rows, 12, 4, option1);
        break;
    case 402:
        PrintFlowingTrunks(plan, rows, 7, 5, option1);
        break;
    case 403:
    case 406:
    {
        QStringList tags;
        for (int j = 1; j <= PrintedOptionCount(); ++j)
            tags << QStringLiteral("(") + QString::number(j) + QStringLiteral(")");
        QString line;  // kept from line to line
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            StartLine(line);
            AppendStationTag(line, number);
            if (mmc != 403)
                line += QLatin1Char(' ');
            for (int j = 1; j <= tags.size(); ++j) {
                const qsizetype start = line.size();
                line += tags.at(j - 1);
                if (mmc == 403)
                    line += option(At(rows, j));
                else
                    line += DestinationText(plan, At(rows, j), mmc);
                FillFrom(line, start, mmc == 403 ? 11 : 10);
            }
            PrintLine(line);
        });
        break;
    }
    case 404:
    case 405: {
        const StoredColumns columns(QString::number(mmc));
        PrintFlowingTrunks(plan, rows, 16, 3, [&] { return TrimmedStoredText(At(rows, 1), columns.Width(1)); });
        break;
    }
    case 408:
        PrintFlowingTrunks(plan, rows, 8, 5, [&] { return DestinationText(plan, At(rows, 1), mmc); });
        break;
    default:
        // 407 and 409 write nothing.
        break;
    }
}

}  // namespace tlm
