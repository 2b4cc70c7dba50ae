// The print preview pages of MMC 740-799, built from small grid copies, and from sheets
// loaded through the dispatchers.

#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

using Mmc740PreviewTest = PreviewFixture;

TEST_F(Mmc740PreviewTest, StationPagesBreakTheirLinesAndLeaveHiddenRowsOut)
{
    const auto e = [](const char* number, const char* value, int width) {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(QLatin1String(value), width);
    };
    // 741 with seven shown stations (one hidden): six and one.
    SetGrid({"Port|Station|Option", "1|201|On", "2|202|Off", "3|203|On", "9|209|On", "4|204|On", "5|205|On", "6|206|On",
             "7|207|Off"},
            1, 2, {4});
    EXPECT_TEXT(Build(741), (QStringList{e("201", "On", 6) + e("202", "Off", 6) + e("203", "On", 6) + e("204", "On", 6)
                                             + e("205", "On", 6) + e("206", "On", 6),
                                         e("207", "Off", 6)}));
    // 749 with five: one line, none after it.
    SetGrid({"Port|Station|Setting", "1|201|On", "2|202|Off", "3|203|On", "4|204|On", "5|205|On"}, 1, 2);
    EXPECT_TEXT(Build(749), (QStringList{e("201", "On", 9) + e("202", "Off", 9) + e("203", "On", 9) + e("204", "On", 9)
                                         + e("205", "On", 9)}));
    // 743: a line per station with its column titles.
    SetGrid({"Port|Station|Destination 1|Destination 2|Option", "1|201|230||On"}, 1, 2);
    EXPECT_TEXT(Build(743), (QStringList{"( 201) Destination 1: 230     Destination 2:         Option: On      "}));
    // All rows hidden: nothing.
    SetGrid({"Port|Station|Option", "1|201|On"}, 1, 2, {1});
    EXPECT_TRUE(Build(741).isEmpty());
}

TEST_F(Mmc740PreviewTest, SingleLinePagesAlwaysGiveTheirLine)
{
    SetGrid({"Options|||||", "Option 1|Option 2|Option 3|Option 4|Option 5|Option 6", "|||||"}, 2, 0, {2});
    QString blanks;
    for (int k = 1; k <= 6; ++k)
        blanks += QStringLiteral("Option %1: ").arg(k) + Blanks(10);
    EXPECT_TEXT(Build(744), (QStringList{blanks}));
    for (int mmc : {745, 747, 756}) {
        SetGrid({"Value", "80"}, 1, 0, {1});
        EXPECT_TEXT(Build(mmc), (QStringList{"Value : 80"})) << mmc;
    }
    SetGrid({"Item|Value", "First|5", "Second|"}, 1, 1, {1, 2});
    EXPECT_TEXT(Build(750), (QStringList{"First: 5         Second: "}));
    for (int mmc : {740, 746, 751, 754, 759, 799}) {
        SetGrid({"Setting", "On"}, 1, 0);
        EXPECT_TRUE(Build(mmc).isEmpty()) << mmc;
    }
}

TEST_F(Mmc740PreviewTest, EntryPages)
{
    // 757: labels 1-10 as 01 .. 10, five to a line.
    QStringList rows{"Choice|Setting"};
    for (int r = 1; r <= 10; ++r)
        rows << QStringLiteral("%1|On").arg(r);
    SetGrid(rows, 1, 1);
    QString first;
    QString second;
    for (int r = 1; r <= 10; ++r)
        (r <= 5 ? first : second) += QStringLiteral("%1: ").arg(r, 2, 10, QLatin1Char('0')) + FillTo(QStringLiteral("On"), 10);
    EXPECT_TEXT(Build(757), (QStringList{first, second}));

    // 755: two lines a shown block.
    SetGrid({"Block|Flags||", "|1|2|3", "1|Enable|None|None", "2|None|None|None"}, 2, 1, {3});
    EXPECT_TEXT(Build(755), (QStringList{"( Block : 1 )", "  1: Enable 2: None   3: None   "}));

    // 760: two lines an entry.
    SetGrid({"Entry|Name|Settings|", "||1|2", "0|A|On|Off"}, 2, 1);
    EXPECT_TEXT(Build(760), (QStringList{"(Entry : 0       Name : A           )", " Settings  : 1: On   2: Off  "}));

    // 761 and 762 a line an entry; 765 none for a blank row.
    SetGrid({"Entry|Kind|Value|Name", "1|%|1.05|Ann"}, 1, 1);
    EXPECT_TEXT(Build(761), (QStringList{"(1) Kind: %              Value: 1.05           Name: Ann            "}));
    SetGrid({"Entry|Level|Value", "0|Level 0|5", "1|Level 1|100"}, 1, 2, {2});
    EXPECT_TEXT(Build(762), (QStringList{"Level 0 : 5"}));
    SetGrid({"No.|Text", "1|alpha", "2|", "3| gamma "}, 1, 1);
    EXPECT_TEXT(Build(765), (QStringList{"(  1) Text : alpha", "(  3) Text : gamma"}));
}

}  // namespace
}  // namespace tlm::test
