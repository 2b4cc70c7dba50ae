// Stored numbers no column of their type can hold (a damaged or hostile file: -1 or 300 in a
// byte): the sheets opened as the tree opens them show them as unset, the print file prints
// them as unset, and a save that leaves their cells as shown keeps them as stored. On a
// customer file made from the current template, kind 30, country 0.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"

namespace tlm::test {
namespace {

class NumbersBeyondTheirColumnTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({501, 750, 8311});
        for (const char* table : {"501", "750", "999", "8311"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    static QString Caption(int mmc, int id)
    {
        Recordset captions = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"), {mmc});
        return GetTextById(captions, id);
    }
};

// The column's declared type bounds the text: a byte, a 16-bit and a 32-bit column.
TEST_F(NumbersBeyondTheirColumnTest, TheTextOfAStoredNumberIsBoundedByItsColumnsType)
{
    Exec(QStringLiteral("CREATE TABLE bounds (b TINYINT, w SMALLINT, l INTEGER, n)"));
    const StoredColumns columns(QStringLiteral("bounds"));
    struct Case {
        QVariant stored;
        const char* byte;
        const char* word;
        const char* whole;  // a 32-bit column, and one without a type
    };
    const Case cases[] = {
        {0, "0", "0", "0"},
        {255, "255", "255", "255"},
        {-1, "", "-1", "-1"},
        {256, "", "256", "256"},
        {300, "", "300", "300"},
        {-32768, "", "-32768", "-32768"},
        {32767, "", "32767", "32767"},
        {65535, "", "", "65535"},
        {-32769, "", "", "-32769"},
        {2147483647, "", "", "2147483647"},
        {qint64(-2147483648LL), "", "", "-2147483648"},
        {qint64(2147483648LL), "", "", ""},
        {QVariant(), "", "", ""},
        {QStringLiteral("12"), "12", "12", "12"},
        {QStringLiteral("x"), "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(columns.NumberText(0, c.stored), QLatin1String(c.byte));
        EXPECT_EQ(columns.NumberText(1, c.stored), QLatin1String(c.word));
        EXPECT_EQ(columns.NumberText(2, c.stored), QLatin1String(c.whole));
        EXPECT_EQ(columns.NumberText(3, c.stored), QLatin1String(c.whole));
        EXPECT_EQ(columns.NumberText(9, c.stored), QLatin1String(c.whole));  // a column the table lacks
    }
    EXPECT_EQ(StoredColumns(QStringLiteral("no_such_table")).NumberText(0, 300), QStringLiteral("300"));
}

// 750's two values are bytes: the sheet and the print line show what a byte holds and
// nothing for the rest; a save of one edited value keeps the other as stored.
TEST_F(NumbersBeyondTheirColumnTest, RecordOf750ShowsAndPrintsOnlyWhatAByteHolds)
{
    struct Case {
        QVariant first;
        QVariant second;
        QStringList shown;  // grid column 1 of rows 1 and 2
    };
    const Case cases[] = {
        {-1, 300, {"", ""}},
        {65535, 2147483647, {"", ""}},
        {qint64(-2147483648LL), 255, {"", "255"}},
        {0, 256, {"0", ""}},
        {7, QVariant(), {"7", ""}},
    };
    const QString first = Caption(750, 2) + QStringLiteral(" ") + Caption(750, 1) + QStringLiteral(": ");
    const QString second = Caption(750, 3) + QStringLiteral(" ") + Caption(750, 1) + QStringLiteral(": ");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.toString().toStdString() << " / " << c.second.toString().toStdString());
        Exec(QStringLiteral("DELETE FROM \"750\""));
        Exec(QStringLiteral("INSERT INTO \"750\" (value_0, value_1) VALUES (?, ?)"), {c.first, c.second});
        FlexGrid* grid = Open(750);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(Column(*grid, 1, 1, 2), c.shown);

        const auto printed = [](const QString& shown) { return shown.isEmpty() ? shown : shown + QStringLiteral("     "); };
        EXPECT_TEXT(SectionBody(750), QStringList{first + printed(c.shown.at(0)) + second + printed(c.shown.at(1))});

        const QStringList stored = QueryRows(QStringLiteral("SELECT value_0, value_1 FROM \"750\""));
        ASSERT_TRUE(Save(750));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_0, value_1 FROM \"750\"")), stored);
        TypeInto(*grid, 1, 1, QStringLiteral("9"));
        ASSERT_TRUE(Save(750));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_0, value_1 FROM \"750\"")),
                  QStringList{QStringLiteral("9,") + stored.value(0).section(QLatin1Char(','), 1)});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// 8311's option 1 (a byte) is the jitter buffer's number of the print file and, before data
// version 2.20, of column 5 of the sheet.
TEST_F(NumbersBeyondTheirColumnTest, JitterBufferOf8311ShowsAndPrintsOnlyWhatAByteHolds)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 53)"));
    struct Case {
        QVariant option1;
        const char* shown;
    };
    const Case cases[] = {{-1, ""}, {256, ""}, {2147483647, ""}, {qint64(-2147483648LL), ""}, {255, ""}, {0, "0"}, {12, "12"}};
    const QString label = FillTo(Caption(8311, 5), 11) + QStringLiteral(": ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option1.toString().toStdString());
        Exec(QStringLiteral("DELETE FROM \"8311\""));
        Exec(QStringLiteral("INSERT INTO \"8311\" (cabinet_no, slot_no, option1) VALUES (0, 4, ?)"), {c.option1});
        gDbVersion = 305;
        const QStringList body = SectionBody(8311);
        ASSERT_GE(body.size(), 3);
        EXPECT_TRUE(body.at(2).endsWith(label + QLatin1String(c.shown))) << body.at(2).toStdString();

        gDbVersion = 210;
        FlexGrid* grid = Open(8311);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, 5), QLatin1String(c.shown));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    gDbVersion = 305;
}

// A timer value of 501 beyond its byte shows as a timer without a value does (its default),
// prints empty, and stays stored while its cell is left as shown.
TEST_F(NumbersBeyondTheirColumnTest, TimerOf501BeyondItsByteShowsAsUnset)
{
    Exec(QStringLiteral("INSERT INTO \"501\" (tenant_no, timer_no, timer_value) VALUES (0, 5, NULL)"));
    FlexGrid* grid = Open(501);
    ASSERT_NE(grid, nullptr);
    int row = -1;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        if (TrimBlanks(grid->TextMatrix(r, 0)) == QLatin1String("5"))
            row = r;
    }
    ASSERT_GE(row, 0);
    const QString unset = grid->TextMatrix(row, 2);
    for (const QVariant& stored : {QVariant(-1), QVariant(300), QVariant(65535)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        Exec(QStringLiteral("UPDATE \"501\" SET timer_value = ? WHERE timer_no = 5"), {stored});
        Load(501, 0);
        EXPECT_EQ(grid->TextMatrix(row, 2), unset);
        const QString name = TrimBlanks(grid->TextMatrix(row, 1));
        bool found = false;
        for (const QString& line : SectionBody(501)) {
            const qsizetype at = line.indexOf(name + QLatin1Char(' '));
            if (at < 0)
                continue;
            found = true;
            EXPECT_EQ(line.mid(at + 31, 12), QStringLiteral(": ") + Blanks(10)) << line.toStdString();
        }
        EXPECT_TRUE(found);
        ASSERT_TRUE(Save(501));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT timer_value FROM \"501\" WHERE tenant_no = 0 AND timer_no = 5")),
                  QStringList{stored.toString()});
    }
}

}  // namespace
}  // namespace tlm::test
