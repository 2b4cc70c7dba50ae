// The print preview lines of the sheets of MMC 400-437, 4251 and 4261, built from small
// grid copies shaped as those sheets.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

// Checks the exact lines that the preview builder returns for a sheet number, using small
// hand-made grids instead of loaded sheets. A test fills grdPrint from strings whose cells are
// parted by "|", gives the fixed rows and columns, may hide some rows or columns, and compares the
// result of Build. Titles come from the grid's heading cells or from caption records, so SetUp
// empties those records and a test adds the ones it needs through Caption. Grid, captions, group
// text and data version must be set before Build, and later steps of a test work on the grid as
// the earlier ones left it.
class Preview400Test : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // A failed ASSERT inside the called method only returns from that method, so without this
        // check the set-up would run on with a half-prepared fixture.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        // Captions already stored for these sheets would mix with those a test adds, and a title
        // expected to be empty, such as the 4261 head ": 5", would no longer be.
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("DELETE FROM mmc_text WHERE (mmc_no >= 400 AND mmc_no <= 437) OR mmc_no IN (4251, 4261)")));
    }

    // The key is seven characters wide, "21" giving "(  21) ", which is why continuation lines
    // below it start with Blanks(7).
    static QString Key(const QString& number) { return QStringLiteral("(") + AlignRight(number, 4) + ") "; }
    // With two numbers of four the key takes twelve characters, matching the Blanks(12) that
    // indent the entry lines under it.
    static QString Pair(const QString& a, const QString& b)
    {
        return QStringLiteral("(") + AlignRight(a, 4) + "-" + AlignRight(b, 4) + ") ";
    }
};

TEST_F(Preview400Test, LabelledOptionsThreeALineEachColumnKeepingItsTitleNumbers)
{
    // Column c is titled by captions 2c and 2c + 1. Even ids hold "T" and odd ids their own
    // number, so column 2 reads "T 5" and a title taken from the wrong pair shows in the text.
    for (int id = 4; id <= 13; ++id)
        Caption(400, id, id % 2 ? QString::number(id) : QStringLiteral("T"));
    SetGrid({"P|N|a|b|c|d|e", "1|21|v1|v2|v3|v4|v5", "2|22|w1|w2|w3|w4|w5"}, 1, 2);
    // With the last column hidden four values remain: three fill the first line and the fourth
    // goes below the key.
    form.grdPrint.SetColWidth(6, 0);
    const auto e = [](int id, const QString& v) { return FillTo(FillTo(QStringLiteral("T %1").arg(id), 14) + ": " + v, 26); };
    EXPECT_TEXT(Build(400), (QStringList{Key("21") + e(5, "v1") + e(7, "v2") + e(9, "v3"), Blanks(7) + e(11, "v4"),
                                         Key("22") + e(5, "w1") + e(7, "w2") + e(9, "w3"), Blanks(7) + e(11, "w4")}));
    // The second data column hidden: the third keeps its numbers 8 and 9.
    form.grdPrint.SetColWidth(3, 0);
    form.grdPrint.SetRowHeight(2, 0);
    EXPECT_TEXT(Build(400), (QStringList{Key("21") + e(5, "v1") + e(9, "v3") + e(11, "v4")}));
    // A row whose data columns are all hidden writes nothing.
    for (int c = 2; c <= 6; ++c)
        form.grdPrint.SetColWidth(c, 0);
    EXPECT_TEXT(Build(400), QStringList{});
}

TEST_F(Preview400Test, RunningListsCountOnlyShownRows)
{
    QStringList rows{"P|N|Name"};
    for (int i = 1; i <= 10; ++i)
        rows << QStringLiteral("%1|%2|n%1").arg(i).arg(200 + i);
    // Row 5 is hidden and must not use up one of the four places: the second line runs from 206 to
    // 209 and would end at 208 if it did.
    SetGrid(rows, 1, 2, {5});
    const auto e = [](int i) { return Key(QString::number(200 + i)) + FillTo(QStringLiteral("n%1").arg(i), 15); };
    EXPECT_TEXT(Build(404), (QStringList{e(1) + e(2) + e(3) + e(4), e(6) + e(7) + e(8) + e(9), e(10)}));
}

TEST_F(Preview400Test, TwoRowsALineSixBlanksApart)
{
    SetGrid({"P|N|A|B", "1|21|x|y", "2|22|z|w", "3|23|u|v"}, 1, 2);
    const auto e = [](const char* n, const char* a, const char* b) {
        return Key(QLatin1String(n)) + "A: " + FillTo(QLatin1String(a), 8) + "B: " + FillTo(QLatin1String(b), 8);
    };
    // The six blanks follow the first record of a line whether or not a second one comes, so the
    // odd last record ends with them.
    EXPECT_TEXT(Build(417), (QStringList{e("21", "x", "y") + Blanks(6) + e("22", "z", "w"), e("23", "u", "v") + Blanks(6)}));
}

TEST_F(Preview400Test, Destinations408ByDataVersion)
{
    SetGrid({"P|Trunk|D1|D2", "1|21|201|202"}, 1, 2);
    // D2 stays hidden for both versions: 304 prints only D1 behind the key, while 305 still gives
    // D2 a line of its own.
    form.grdPrint.SetColWidth(3, 0);
    gDbVersion = 304;
    EXPECT_TEXT(Build(408), (QStringList{"( Trunk : 21 ) 201"}));
    gDbVersion = 305;
    EXPECT_TEXT(Build(408), (QStringList{"( Trunk : 21 ) ", FillTo("  D1", 20) + " : 201", FillTo("  D2", 20) + " : 202"}));
}

TEST_F(Preview400Test, GroupEntriesTwoALineWithTheCountCarriedOver)
{
    Caption(426, 301, QStringLiteral("Group"));
    for (int id = 3; id <= 12; ++id)
        Caption(426, id, QStringLiteral("t%1").arg(id));
    for (int id = 3; id <= 12; ++id)
        Caption(4261, id, QStringLiteral("t%1").arg(id));
    // The blanks around the text are dropped, so the head must read "Group: 5".
    form.groupText = QStringLiteral(" 5 ");
    SetGrid({"P|A|B|c1|c2|c3", "0|1|2|a|b|c", "0|3|4|d|e|f"}, 1, 3);
    const QString key1 = Pair("1", "2") + "Group: 5", key2 = Pair("3", "4") + "Group: 5";
    const auto e = [](int id, const char* v) { return FillTo(FillTo(QStringLiteral("t%1").arg(id), 12) + ": " + v, 36); };
    // The count of entries is not reset at a new record. After a, b and c, the value d is the
    // fourth entry and completes a pair, so the line breaks after it and e and f share the next.
    EXPECT_TEXT(Build(426), (QStringList{key1, Blanks(12) + e(4, "a") + e(5, "b"), Blanks(12) + e(6, "c"), key2,
                                         Blanks(12) + e(4, "d"), Blanks(12) + e(5, "e") + e(6, "f")}));
    // A hidden column keeps its title number in both: the next shown column is titled by
    // its own (426 from 4 on, 4261 from 3 on).
    form.grdPrint.SetColWidth(3, 0);
    form.grdPrint.SetRowHeight(2, 0);
    EXPECT_TEXT(Build(426), (QStringList{key1, Blanks(12) + e(5, "b") + e(6, "c")}));
    // No caption 301 exists for 4261, so its head shows a bare colon. The value b in column 4
    // takes caption 4 here but caption 5 in 426.
    EXPECT_TEXT(Build(4261), (QStringList{Pair("1", "2") + ": 5", Blanks(12) + e(4, "b") + e(5, "c")}));
}

TEST_F(Preview400Test, GroupEntriesOf426TitleEachDestinationByItsOwnColumnBesideTheHiddenTypes)
{
    // The 426 sheet: four fixed columns, text A and B, six type (hidden) and destination
    // pairs, two codes; each column's caption row is its column number.
    Caption(426, 301, QStringLiteral("Entry"));
    Caption(426, 4, QStringLiteral("Text A"));
    Caption(426, 5, QStringLiteral("Text B"));
    // Pair i lies in columns 4 + 2i and 5 + 2i, so pair 1 is 6 and 7 and pair 6 is 16 and 17. The
    // hidden types get captions as well: numbering by shown columns would then title the first
    // destination "Type 1" and fail.
    for (int i = 1; i <= 6; ++i) {
        Caption(426, 4 + 2 * i, QStringLiteral("Type %1").arg(i));
        Caption(426, 5 + 2 * i, QStringLiteral("Dest %1").arg(i));
    }
    Caption(426, 18, QStringLiteral("Option A"));
    Caption(426, 19, QStringLiteral("Option B"));
    form.groupText = QStringLiteral("3");
    SetGrid({"P|N1|N2|D|A|B|T1|D1|T2|D2|T3|D3|T4|D4|T5|D5|T6|D6|OA|OB",
             "10|205|206|24|AA|BB|Station|2014|Group|677||||||||303|On|Off"},
            1, 4);
    for (int c = 6; c <= 16; c += 2)
        form.grdPrint.SetColWidth(c, 0);
    const auto e = [](const QString& title, const char* v) { return FillTo(FillTo(title, 12) + ": " + v, 36); };
    // Hidden type columns take no place in the two entries of a line, but an empty destination
    // does: 3, 4 and 5 print their titles with no value.
    EXPECT_TEXT(Build(426), (QStringList{Pair("205", "206") + "Entry: 3",
                                         Blanks(12) + e("Text A", "AA") + e("Text B", "BB"),
                                         Blanks(12) + e("Dest 1", "2014") + e("Dest 2", "677"),
                                         Blanks(12) + e("Dest 3", "") + e("Dest 4", ""),
                                         Blanks(12) + e("Dest 5", "") + e("Dest 6", "303"),
                                         Blanks(12) + e("Option A", "On") + e("Option B", "Off")}));
}

TEST_F(Preview400Test, TitledColumnsTakeTheirTitlesFromTheLastHeadingRow)
{
    // 421 has two heading rows (titles in row 1); 422 and 432 one (titles in row 0): the
    // first record is never read as titles.
    struct Case {
        int mmc;
        QStringList rows;
        int fixedRows;
        int fixedCols;
        QStringList lines;
    };
    // The 432 grid has no fixed columns, so its column 0 is both the key and the first titled
    // value, and the 5 appears twice.
    const Case cases[] = {
        {421, {"x|y|z|w", "Port|Trunk|T1|T2", "1|701|u|v"}, 2, 2,
         {Key("701") + "T1: " + FillTo("u", 8) + "T2: " + FillTo("v", 8)}},
        {422, {"Port|Trunk|Code 1|Code 2", "1|701|On|Off", "2|702|Off|On"}, 1, 2,
         {Key("701") + "Code 1: " + FillTo("On", 7) + "Code 2: " + FillTo("Off", 7),
          Key("702") + "Code 1: " + FillTo("Off", 7) + "Code 2: " + FillTo("On", 7)}},
        {432, {"Value 0|Value 1|State", "5|a|b"}, 1, 0,
         {Key("5") + "Value 0: " + FillTo("5", 9) + "Value 1: " + FillTo("a", 9) + "State: " + FillTo("b", 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        SetGrid(c.rows, c.fixedRows, c.fixedCols);
        EXPECT_TEXT(Build(c.mmc), c.lines);
    }
}

TEST_F(Preview400Test, ColumnLinePagesAndPairedTitles)
{
    // In 4251 column c joins captions c and c + 24, so column 3 reads "a3 b3" from captions 3 and
    // 27.
    for (int id = 3; id <= 5; ++id) {
        Caption(4251, id, QStringLiteral("a%1").arg(id));
        Caption(4251, id + 24, QStringLiteral("b%1").arg(id));
    }
    // The line break inside the heading must become a single blank, "Two Lines", in the titles of
    // 425 and 430.
    SetGrid({"P|A|B|Two\r\nLines|x", "0|1|2|u|v"}, 1, 3);
    EXPECT_TEXT(Build(425), (QStringList{Pair("1", "2"), FillTo("  Two Lines", 20) + ": u", FillTo("  x", 20) + ": v"}));
    EXPECT_TEXT(Build(4251), (QStringList{Pair("1", "2"), Blanks(12) + FillTo("a3 b3", 14) + ": u",
                                          Blanks(12) + FillTo("a4 b4", 14) + ": v"}));
    // 430 takes its key from column 1 alone and ends the head at the bracket, without the blank
    // that 425 leaves there.
    EXPECT_TEXT(Build(430), (QStringList{"(   1)", FillTo("  Two Lines", 20) + ": u", FillTo("  x", 20) + ": v"}));
}

TEST_F(Preview400Test, OneRecordAndRowPages)
{
    // 420: row 1 printed even when hidden.
    SetGrid({"K|a|b|c|d|e|f|g", "7|1|2|3|4|5|6|7"}, 1, 1, {1});
    QString expected = Key("7");
    for (int c = 1; c <= 7; ++c)
        expected += FillTo(QString(QChar('a' + c - 1)) + ": " + QString::number(c), 12);
    EXPECT_TEXT(Build(420), (QStringList{expected}));
    // 429: every column from column 0, three rows three lines.
    SetGrid({"A|B|C", "1|2|3", "4|5|6", "7|8|9"}, 1, 1);
    QStringList lines;
    // The cells run from 1 to 9 by rows, so row r holds 3r + 1 to 3r + 3. Column 0 is printed
    // although it is a fixed column.
    for (int r = 0; r < 3; ++r)
        lines << "A: " + FillTo(QString::number(3 * r + 1), 6) + "B: " + FillTo(QString::number(3 * r + 2), 6) + "C: "
                     + FillTo(QString::number(3 * r + 3), 15);
    EXPECT_TEXT(Build(429), lines);
    // The filled grid of 429 is still in place, so the empty result depends on the number and not
    // on missing rows.
    for (int mmc : {407, 409, 423, 424, 431})
        EXPECT_TEXT(Build(mmc), QStringList{});
}

}  // namespace
}  // namespace tlm::test
