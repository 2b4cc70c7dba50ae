// The preview lines of MMC 500-515 from grid copies of their sheets.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Feeds small hand-written grids to the preview builder and compares the returned lines text for
// text. Each test fills the grid first, with its fixed rows, fixed columns and hidden rows, then
// calls Build with a sheet number. The grid stays set between calls, so a changed column width or
// system kind acts on the next Build.
class Mmc500PreviewTest : public PreviewFixture {};

TEST_F(Mmc500PreviewTest, RecordSheets)
{
    // Row 2 is hidden and gives no line. Labels fill 14 characters, and a longer one is kept
    // whole, which moves its colon right.
    SetGrid({"Setting|Value", "Abc|5", "Hidden|1", "Longer than fourteen|7"}, 1, 1, {2});
    EXPECT_TEXT(Build(500), (QStringList{FillTo("Abc", 14) + ": 5", "Longer than fourteen: 7"}));
    SetGrid({"Pulse Value|Pulse Speed", " 33 |10 pps"}, 1, 0);
    EXPECT_TEXT(Build(504), (QStringList{"Pulse Value: 33" + Blanks(5) + "Pulse Speed: 10 pps"}));
    SetGrid({"Year|Month|Day|Day of Week|Hour|Minute", "2024|5|17|FRI|9|30"}, 1, 0);
    EXPECT_TEXT(Build(505), (QStringList{"2024-5-17  FRI  9:30"}));
    // Two fixed rows make up the caption here: "Value" above "1" becomes "Value 1".
    SetGrid({"Mode|Value|Value", "|1|2", "Enable|10|7"}, 2, 0);
    EXPECT_TEXT(Build(511), (QStringList{"Mode: Enable" + Blanks(5) + "Value 1: 10" + Blanks(5) + "Value 2: 7"}));
    // A time lacking its minute prints five blanks, not its hour. Row 3 is hidden, yet Time 3 is
    // still expected.
    SetGrid({"Time|Hour|Minute", "Time 1|9|5", "Time 2|8|", "Time 3|12|30"}, 1, 1, {3});
    EXPECT_TEXT(Build(513), (QStringList{"Time 1 (09:05)" + Blanks(10) + "Time 2 (     )" + Blanks(10) + "Time 3 (12:30)"
                                         + Blanks(10)}));
}

TEST_F(Mmc500PreviewTest, ListSheets)
{
    // The name field is as wide as the longest visible name, 13 characters here; the hidden,
    // longer name must not widen it.
    SetGrid({"Timer|Timer Name|Value", "5|SHORT|1", "51|A LONGER NAME|20", "7|HIDDEN NAME IS LONGEST|3"}, 1, 2, {3});
    EXPECT_TEXT(Build(501), (QStringList{"SHORT         : 1", "A LONGER NAME : 20"}));
    SetGrid({"Ring|Name|a|b|c|d", "1|RING 1|10|30|0|0"}, 1, 2);
    EXPECT_TEXT(Build(510), (QStringList{FillTo("RING 1", 11) + ": " + FillTo("First On   (100msec): 10", 30)
                                             + "First Off  (100msec): 30",
                                         Blanks(13) + FillTo("Second On  (100msec): 0", 30) + "Second Off (100msec): 0"}));
    SetGrid({"Tone|Name|Type|a|b|c|d", "0|DIAL|Cadence|1|2|3|4"}, 1, 2);
    EXPECT_TEXT(Build(506), (QStringList{FillTo("DIAL", 14) + ": Cadence",
                                         Blanks(16) + FillTo("First On   (50msec) : 1", 30) + "First Off  (50msec) : 2",
                                         Blanks(16) + FillTo("Second On  (50msec) : 3", 30) + "Second Off (50msec) : 4"}));
    // Hidden Tone 4 takes no place among the three items of a line, so Tone 5 opens the second
    // line.
    SetGrid({"Tone|Station", "Tone 1|201", "Tone 2|x", "Tone 3|x", "Tone 4|hidden", "Tone 5|x"}, 1, 1, {4});
    const auto item = [](const QString& l, const QString& v) { return FillTo(l, 14) + ": " + FillTo(v, 11); };
    EXPECT_TEXT(Build(514), (QStringList{item("Tone 1", "201") + item("Tone 2", "x") + item("Tone 3", "x"), item("Tone 5", "x")}));
}

TEST_F(Mmc500PreviewTest, WeekRangesGiveThreeRangesToALine)
{
    QString row = "Monday";
    // Four cells make a range: start hour, start minute, end hour, end minute. Columns 1-4 give
    // 08:30-12:00, and the 0 is a real minute.
    for (int c = 1; c <= 24; ++c)
        row += "|" + QString(c == 1 ? "8" : c == 2 ? "30" : c == 3 ? "12" : c == 4 ? "0" : "");
    SetGrid({QString(24, '|'), QString(24, '|'), QString(24, '|'), row}, 3, 1);
    const QString empty = "(  :  -  :  )" + Blanks(5);
    EXPECT_TEXT(Build(507), (QStringList{"Monday : 1(08:30-12:00)" + Blanks(5) + "2" + empty + "3" + empty,
                                         Blanks(6) + "4" + empty + "5" + empty + "6" + empty}));
    // With the same grid, kind 17 leaves out the five empty ranges and the second line with them.
    gSystemKind = 17;
    EXPECT_TEXT(Build(507), (QStringList{"Monday : 1(08:30-12:00)" + Blanks(5)}));
}

TEST_F(Mmc500PreviewTest, StationTimersTakeTheCaptionsOfTheirColumns)
{
    MakeSheetInfoWritable();
    SetGrid({"Port|Station|a|b|c", "3|201|1|2|3"}, 1, 2);
    // Width 0 hides the column of value 2. The next item must still be called "Timer 3", so
    // captions follow the column's position, not a count of visible columns.
    form.grdPrint.SetColWidth(3, 0);
    const QString item1 = FillTo(FillTo("Timer 1", 27) + ": 1", 38);
    const QString item3 = FillTo(FillTo("Timer 3", 27) + ": 3", 38);
    EXPECT_TEXT(Build(502), (QStringList{"( 201) " + item1 + item3}));
}

}  // namespace
}  // namespace tlm::test
