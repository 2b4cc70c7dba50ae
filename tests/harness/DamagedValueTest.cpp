// Values no column can hold, on every sheet and in every print section: a copy of a harness
// file whose every number column is set beyond its type (above its top, below its bottom,
// 2147483647 or 2147483648) and every text column to many times its width with a line feed,
// a tab and a carriage return inside; in the first row of a table and every 64th after it
// longer than a table read takes of a text (kLongestTextRead). Each sheet of the tree is opened and walked through its
// selectors: no cell shows a number beyond its column or a text longer than its column, no
// cell holds a control character, and an unchanged save keeps every stored value. The print
// section of every MMC the walk opens holds no such number, text or control character either.
// One test per file and range of sheets.

#include "harness/SheetHarness.h"

#include "core/ColumnTypes.h"
#include "print/PrintFile.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace tlm::test {
namespace {

// The digits every damaged number shows when it (or one more or less, or ten times it) is
// shown or printed: each damaged value holds one of them, and no port or station number of
// the harness files does.
const QRegularExpression kDamagedNumber(QStringLiteral("7777|777[456]|214748364"));

// A damaged text: its column's width between two marks, then x's with control characters
// between them, many times the width long. Shown as its column holds it, the run from the
// first mark on is no longer than the width. At least `least` characters long.
QString DamagedText(int width, int least = 0)
{
    QString text = QStringLiteral("~%1~").arg(width);
    const QString piece = QStringLiteral("xx\nxx\txx\rxx\x01");
    while (text.size() < std::max(20 * width + 40, least))
        text += piece;
    return text;
}

// The runs of a damaged text in a shown text, each longer than the width its mark names.
QStringList TextsBeyondTheirColumn(const QString& shown)
{
    static const QRegularExpression run(QStringLiteral("~(\\d+)~[x ]*"));
    QStringList beyond;
    for (auto it = run.globalMatch(shown); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString text = m.captured(0).trimmed();
        if (text.size() > m.captured(1).toInt())
            beyond << text.left(60);
    }
    return beyond;
}

bool HasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// What is wrong with a shown or printed text: "" when nothing is.
QString DamageShown(const QString& text)
{
    QStringList wrong;
    if (HasControl(text))
        wrong << QStringLiteral("a control character");
    if (text.contains(kDamagedNumber))
        wrong << QStringLiteral("a number beyond its column");
    const QStringList beyond = TextsBeyondTheirColumn(text);
    if (!beyond.isEmpty())
        wrong << QStringLiteral("a text beyond its column (%1)").arg(beyond.join(QLatin1Char('|')));
    return wrong.join(QStringLiteral(", "));
}

class DamagedValueTest : public SheetHarness, public ::testing::WithParamInterface<HarnessParam> {
protected:
    // Every value but the keys of every table the harness fills becomes one no column of its
    // type holds; the rows vary which (beyond the top, beyond the bottom, the 32-bit limit).
    void DamageTables()
    {
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        for (const QString& table : gCustomerDb.TableNames()) {
            if (!IsFilledTable(table))
                continue;
            const std::vector<ColumnInfo> columns = Columns(table);
            const int keys = KeyColumnCount(columns);
            QStringList sets;
            for (int col = keys; col < int(columns.size()); ++col) {
                const ColumnInfo& c = columns[col];
                const QString name = Database::QuoteIdentifier(c.name);
                if (c.text) {
                    sets << name + QStringLiteral(" = CASE WHEN rowid % 64 = 1 THEN ")
                                + Quoted(DamagedText(TextWidthOf(c), kLongestTextRead + 1000))
                                + QStringLiteral(" ELSE ") + Quoted(DamagedText(TextWidthOf(c))) + QStringLiteral(" END");
                    continue;
                }
                const std::string type = c.type.toStdString();
                if (!IsIntegerType(c.type))
                    continue;
                const auto [low, high] = IntegerRangeOfType(type);
                if (high > std::numeric_limits<qint32>::max())
                    continue;  // no whole number SQLite keeps is beyond a 64-bit column
                const bool wide = high == std::numeric_limits<qint32>::max();
                const qint64 above = wide ? 7777777775LL : high > 255 ? 77775 : 7775;
                const qint64 limit = wide ? 2147483648LL : 2147483647LL;
                // The variant by row and column: (rowid + col) % 3.
                sets << name + QStringLiteral(" = CASE (rowid + ") + QString::number(col)
                            + QStringLiteral(") % 3 WHEN 0 THEN %1 WHEN 1 THEN %2 ELSE %3 END").arg(above).arg(-above).arg(limit);
            }
            if (sets.isEmpty())
                continue;
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE %1 SET %2").arg(Database::QuoteIdentifier(table),
                                                                                    sets.join(QLatin1Char(',')))))
                << qPrintable(table) << qPrintable(gCustomerDb.LastError());
        }
        ASSERT_TRUE(gCustomerDb.Commit());
        Baseline();
    }

    static bool IsIntegerType(const QString& upper)
    {
        for (const char* word : {"INT", "BYTE", "BIT", "BOOL", "LONG"})
            if (upper.contains(QLatin1String(word)))
                return true;
        return false;
    }

    // The width a text column declares, 0 for none (then the mark names a width no column
    // reaches, and the length is not checked).
    static int TextWidthOf(const ColumnInfo& c) { return c.type.contains(QLatin1Char('(')) ? c.width : 9999; }

    static QString Quoted(const QString& text)
    {
        QString quoted = text;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }

    // What the data cells of the sheet's grids show wrongly, one line a cell.
    static QStringList DamagedCells(frmChild& sheet, const QString& where)
    {
        QStringList found;
        for (FlexGrid* grid : sheet.findChildren<FlexGrid*>()) {
            for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
                for (int c = 0; c < grid->Cols(); ++c) {
                    const QString wrong = DamageShown(grid->TextMatrix(r, c));
                    if (!wrong.isEmpty())
                        found << QStringLiteral("%1 %2 %3 row %4 col %5: %6: \"%7\"")
                                     .arg(sheet.Mmc())
                                     .arg(where, grid->objectName())
                                     .arg(r)
                                     .arg(c)
                                     .arg(wrong, BlankControls(grid->TextMatrix(r, c)).left(80));
                }
            }
        }
        return found;
    }

    // What the MMC's print section shows wrongly, one line a print line.
    static QStringList DamagedPrintLines(int mmc)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        gPrintFile = &buffer;
        std::int16_t number = std::int16_t(mmc);
        QString title = QStringLiteral("MMC %1").arg(mmc);
        PrintFileData(number, title);
        gPrintFile = nullptr;
        QStringList found;
        const QStringList lines = FromLegacyBytes(buffer.data()).split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i) {
            const QString wrong = DamageShown(lines.at(i));
            if (!wrong.isEmpty())
                found << QStringLiteral("%1 print line %2: %3: \"%4\"").arg(mmc).arg(i).arg(wrong, BlankControls(lines.at(i)).left(100));
        }
        return found;
    }
};

TEST_P(DamagedValueTest, ShowsAndPrintsEachValueWithinItsColumnAndKeepsIt)
{
    const HarnessFile& file = kHarnessFiles[GetParam().file];
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(file));
    ASSERT_NO_FATAL_FAILURE(DamageTables());

    QStringList faults;
    std::set<int> printed;
    int saves = 0;
    const auto walk = [&](frmChild& sheet) {
        const std::int16_t mmc = sheet.Mmc();
        WalkSelectors(sheet, [&](frmChild& s, const QString& where) {
            const QStringList cells = DamagedCells(s, where);
            faults << cells.mid(0, 4);
            if (cells.size() > 4)
                faults << QStringLiteral("%1 %2: ... %3 more cells").arg(s.Mmc()).arg(where).arg(cells.size() - 4);
            QAction* save = s.ToolButton(1);
            if (!save || !save->isEnabled())
                return;
            const PaintHold hold(m_window);
            m_dialogs.clear();
            gSheetModified = false;
            s.ExcutetbrChildFunction(1);
            QCoreApplication::processEvents();
            ++saves;
            if (gSheetModified)
                faults << QStringLiteral("%1 %2: an unchanged save was refused").arg(s.Mmc()).arg(where);
            for (const auto& [table, difference] : PutBackWritten())
                faults << QStringLiteral("%1 %2: table %3: %4").arg(s.Mmc()).arg(where, table, difference);
        });
        if (printed.insert(mmc).second) {
            const QStringList lines = DamagedPrintLines(mmc);
            faults << lines.mid(0, 4);
            if (lines.size() > 4)
                faults << QStringLiteral("%1 print: ... %2 more lines").arg(mmc).arg(lines.size() - 4);
        }
    };
    const int sheets = ForEachSheetOfRange(GetParam().range, walk, [&faults](int mmc) {
        faults << QStringLiteral("%1: the sheet did not open").arg(mmc);
    });
    std::printf("[harness] damaged file %s range %d: %d sheets, %d saves, %lld print sections\n", file.name,
                GetParam().range, sheets, saves, qint64(printed.size()));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << qPrintable(faults.join(QLatin1Char('\n')));
}

// The plain file of the first system kind, and the file of the other cards for the ranges of
// the sheets only those list.
std::vector<HarnessParam> DamagedFileParams()
{
    std::vector<HarnessParam> params;
    for (const HarnessParam& p : HarnessParams([](const HarnessFile& f) {
             return std::string(f.name) == "P30" || std::string(f.name) == "C30";
         })) {
        bool walked = !kHarnessFiles[p.file].otherCards;
        for (int mmc = 100; !walked && mmc < 10000; ++mmc)
            walked = ListsOtherCards(mmc) && FindSheetLoader(std::int16_t(mmc)) && LoaderRangeOfMmc(std::int16_t(mmc)) == p.range;
        if (walked)
            params.push_back(p);
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EverySheet, DamagedValueTest, ::testing::ValuesIn(DamagedFileParams()), HarnessParamName);

}  // namespace
}  // namespace tlm::test
