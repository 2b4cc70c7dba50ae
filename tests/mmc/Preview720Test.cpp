// The print preview pages of MMC 720-737 and 7261, built from small grid copies.

#include "mmc/PrintTestFixture.h"

#include "mmc/720/PreviewLine.h"

#include <QDate>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace tlm::test {
namespace {

// Compares the text lines built for the preview pages with lines written out by hand. A test fills
// the form's captions and its print grid, may set columns to width 0, then calls Build with a page
// number and checks the returned list. The group types of page 724 and the captions of page 733
// come from the sheet database instead, so SetUp makes it writable and empties those rows before a
// test inserts its own. PreviewLine, which sets fields side by side, is also tested alone, without
// the fixture.
class Preview720Test : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // A failed ASSERT in the base SetUp returns just from that function, so the failure has to
        // be asked for here before the database is touched.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        // Rows left in port_info could give a group name another type, and captions left for 733
        // could stand beside the inserted ones.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM port_info")));
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 733")));
    }
};

TEST_F(Preview720Test, KeyPagesFourToALineWithoutHiddenRows)
{
    form.groupCaption = QStringLiteral("Station");
    form.groupText = QStringLiteral(" 201 ");
    // Row numbers count the heading as row 0, so {3} hides key 3. An entry has 6 columns for its
    // number and 16 for its text; key 10's text needs 23 and, last on its line, stays whole.
    SetGrid({"Key|Feature|Arg", "1|Speed| 7", "2|Page|", "3|X|1", "4|Hold|", "5|Call|22", "10|VeryLongFeatureName|123"},
            1, 1, {3});
    const QStringList expected{"( Station : 201 )",
                               "(  1) Speed 7         (  2) Page            (  4) Hold            (  5) Call 22         ",
                               "( 10) VeryLongFeatureName 123"};
    EXPECT_TEXT(Build(722), expected);
    // Built again, the counter and the pending line start afresh.
    EXPECT_TEXT(Build(723), expected);
}

TEST_F(Preview720Test, NumberingPlanColumnsByGroupType)
{
    const QString cols = QStringLiteral("syskind, cabinet, slot, type, start, \"end\", spare_6, system, country, \"Version\"");
    for (const auto& [name, type] : {std::pair{"RESERVED", 104}, std::pair{"CABINET-1", 1}, std::pair{"VIRTUAL", 200}})
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("INSERT INTO port_info (%1) VALUES (7, 200, 255, ?, 0, 9, NULL, ?, ?, ?)").arg(cols),
                                         {type, QString::fromLatin1(name), kAll, kVersions}));
    form.groupCaption = QStringLiteral("Group");
    SetGrid({"Port|Slot|Dev|T1|Name", "7|1|SLT|201|Bob", "8|1|SLT|202|Ann"}, 1, 1, {2});
    form.grdPrint.SetColWidth(1, 0);

    struct Case {
        const char* group;
        const char* line;
    } cases[] = {
        {"RESERVED", "(   7) Dev:SLT    T1:201    Feature: Bob          "},
        {"CABINET-1", "(   7) Dev:SLT    T1:201    Name:Bob            "},
        // A value that fills its column is kept one blank apart; the blanks after it give the room back.
        {"VIRTUAL", "(   7) Dev:SLT T1:201 Name:Bob         "},
    };
    // The grid is the same in every round, so the differences come from the type port_info holds
    // for the group's name: 104 turns the label Name into Feature, and 200 sets the fields closer
    // together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        form.groupText = QString::fromLatin1(c.group);
        EXPECT_TEXT(Build(724), (QStringList{QStringLiteral("( Group : %1 )").arg(c.group), c.line}));
    }
}

// The page the preview's lines are laid out for: A4 portrait, margins of 700 twips left
// and right and 1000 twips top and bottom; it holds 89 columns of the body font.
void SetLinePage(QPrinter& printer)
{
    // An inch is 1440 twips or 25.4 mm, so 700 twips give about 12.35 mm and 1000 about 17.64 mm.
    const auto mm = [](int twips) { return twips * 25.4 / 1440.0; };
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(mm(700), mm(1000), mm(700), mm(1000)), QPageLayout::Millimeter);
}

TEST_F(Preview720Test, NumberingPlanLongNamesStayApartWithinThePage)
{
    const QString cols = QStringLiteral("syskind, cabinet, slot, type, start, \"end\", spare_6, system, country, \"Version\"");
    for (const auto& [name, type] : {std::pair{"CABINET-1", 250}, std::pair{"STATION GROUP", 102}, std::pair{"RESERVED", 104}})
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("INSERT INTO port_info (%1) VALUES (7, 200, 255, ?, 0, 9, NULL, ?, ?, ?)").arg(cols),
                                         {type, QString::fromLatin1(name), kAll, kVersions}));
    form.groupCaption = QStringLiteral("Port Group");
    QPrinter printer(QPrinter::HighResolution);
    SetLinePage(printer);
    // With the printer as the device, text widths come in the printer's own units; screen metrics
    // could not be compared with printer.width().
    const QFontMetricsF metrics(form.vpPrint.BodyFont(), &printer);

    // The sheet's columns as its loader leaves them: card groups show slot and position,
    // the groups below 200 a running number in place of both, reserved ports neither.
    struct Case {
        const char* group;
        const char* header;
        QList<int> hidden;
        const char* row;
        // In the third case the parts add up to 89 columns: 40 before "Name:", 5 for that label,
        // 16 of the name's 20 characters, a blank, 13 for Tenant 1, a blank and 13 for Tenant 2.
        const char* line;
    } cases[] = {
        {"CABINET-1", "Port|Device|Slot|Position|Name|Tenant 1|Tenant 2", {}, "0|25|1|1|Keyset 12 Buttons|201|",
         "(   0) Device:25    Slot:1  Position:1  Name:Keyset 12 Buttons Tenant 1:201 Tenant 2:    "},
        {"CABINET-1", "Port|Device|Slot|Position|Name|Tenant 1|Tenant 2", {}, "15|25|1|16|Keyset 12 Buttons|216|316",
         "(  15) Device:25    Slot:1  Position:16 Name:Keyset 12 Buttons Tenant 1:216 Tenant 2:316 "},
        // The longest device name with four digits in both tenants: the name gives up what
        // passes the line's width.
        {"CABINET-1", "Port|Device|Slot|Position|Name|Tenant 1|Tenant 2", {}, "40|18|3|8|Digital Trunk Pair 2|2001|3001",
         "(  40) Device:18    Slot:3  Position:8  Name:Digital Trunk Pa Tenant 1:2001 Tenant 2:3001"},
        {"STATION GROUP", "Port|Device|Slot|No.|Name|Tenant 1|Tenant 2", {2}, "672|102||1|STATION GROUP 1 OF 2|500|",
         "( 672) Device:102    No.:1      Name:STATION GROUP 1 OF 2 Tenant 1:500 Tenant 2:    "},
        {"RESERVED", "Port|Device|Slot|No.|Name|Tenant 1|Tenant 2", {2, 3}, "742|104|||Operator Group 2|590|591",
         "( 742) Device:104    Feature: Operator Group 2 Tenant 1:590 Tenant 2:591   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        form.groupText = QString::fromLatin1(c.group);
        SetGrid({QString::fromLatin1(c.header), QString::fromLatin1(c.row)}, 1, 1);
        for (int col : c.hidden)
            form.grdPrint.SetColWidth(col, 0);
        const QStringList lines = Build(724);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TEXT(lines[1], QString::fromLatin1(c.line));
        EXPECT_LE(metrics.horizontalAdvance(lines[1]), printer.width());
    }
}

TEST_F(Preview720Test, TenantTablePagesThreeToALine)
{
    QStringList rows{"Item|Value"};
    for (int r = 1; r <= 13; ++r)
        rows << QStringLiteral("L%1|v%1").arg(r);
    SetGrid(rows, 1, 1, {12});
    // The label takes 19 columns, the colon and its blank 2 and the value 9, whether the row
    // number has one digit or two.
    const auto e = [](int r) {
        return QStringLiteral("L%1").arg(r) + Blanks(r < 10 ? 17 : 16) + ": " + QStringLiteral("v%1").arg(r)
            + Blanks(r < 10 ? 7 : 6);
    };
    // Row 12 comes first, hidden or not, and isn't repeated.
    EXPECT_TEXT(Build(725), (QStringList{"L12" + Blanks(16) + ": v12", e(1) + e(2) + e(3), e(4) + e(5) + e(6),
                                         e(7) + e(8) + e(9), e(10) + e(11) + e(13)}));

    // Row 2 ("two") is hidden. Group A's last entry and group B's first share a line: column 0 is
    // neither printed nor a reason to break.
    SetGrid({"G|Item|Value", "A|one|1", "A|two|2", "A|three|3", "B|four|4", "B|five|5"}, 1, 2, {2});
    EXPECT_TEXT(Build(7261), (QStringList{"one" + Blanks(14) + ": 1" + Blanks(9) + "three" + Blanks(12) + ": 3"
                                              + Blanks(9) + "four" + Blanks(13) + ": 4" + Blanks(9),
                                          "five" + Blanks(13) + ": 5" + Blanks(9)}));
}

TEST_F(Preview720Test, CardClipAndRatePages)
{
    SetGrid({"Pos|Card|Date|Version", "CAB1-SLOT1|SLI8|2005 - 3 - 15|A1.5", "CAB1-SLOT2|||"}, 1, 1, {2});
    EXPECT_TEXT(Build(727), (QStringList{"Card: SLI8     Date: 2005 - 3 - 15     Version: A1.5     "}));

    // Row 2 has neither number nor name and drops out; row 3 has just a name and stays; row 4 is
    // filled but hidden.
    SetGrid({"No|Number|Name", "1|0212|", "2||", "3||Bob", "4|55|Hid"}, 1, 1, {4});
    EXPECT_TEXT(Build(728), (QStringList{"(   1) Number: 0212" + Blanks(21) + "Name: " + Blanks(25),
                                         "(   3) Number: " + Blanks(25) + "Name: Bob" + Blanks(22)}));

    // With two heading rows, neighbouring columns under the same upper heading share a line and
    // take their labels from the lower row. Last has no lower heading, so its value follows the
    // colon directly.
    SetGrid({"Rate|Pair1|Pair1|Pair2|Pair2|Last", "|Start|Unit|Start|Unit|", "1|1|2|3|4|100"}, 2, 1);
    EXPECT_TEXT(Build(729), (QStringList{"( Rate : 1 ) ", "Pair1" + Blanks(12) + ": Start: 1" + Blanks(9) + "Unit: 2",
                                         "Pair2" + Blanks(12) + ": Start: 3" + Blanks(9) + "Unit: 4",
                                         "Last" + Blanks(13) + ": 100"}));
}

TEST_F(Preview720Test, DigitTablePagesGroupTheirEntries)
{
    // 730: rows with column 1 blank or hidden leave no gap in the pairs.
    SetGrid({"No|Digits|Len", "1|11|2", "2||", "3|33|2", "4|44|2", "5|55|2", "6|66|2"}, 1, 1, {4});
    const auto e730 = [](int n) {
        // One arg call replaces every %1, so n = 3 gives "(   3) Digits: 33". The digits field is
        // 13 columns wide, the length field 7.
        return QStringLiteral("(   %1) Digits: %1%1").arg(n) + Blanks(11) + "Len: 2" + Blanks(6);
    };
    EXPECT_TEXT(Build(730), (QStringList{e730(1) + e730(3), e730(5) + e730(6)}));

    // 731 has no page: header and footer only.
    EXPECT_TRUE(Build(731).isEmpty());

    // 732: the group title first, also with no filled row.
    form.groupCaption = QStringLiteral("Plan");
    form.groupText = QStringLiteral("1");
    SetGrid({"No|Digits|X|Dest", "1||a|b"}, 1, 1);
    EXPECT_TEXT(Build(732), (QStringList{"( Plan : 1 )"}));

    // 734: blank rows count; an odd count ends with one entry and its separator.
    SetGrid({"No|A|B", "|a|b", "1|x|", "2||", "3|z|9"}, 2, 1);
    const QString e1 = "(  1) a: x   b:     ", e2 = "(  2) a:     b:     ", e3 = "(  3) a: z   b: 9   ";
    EXPECT_TEXT(Build(734), (QStringList{e1 + "  " + e2, e3 + "  "}));

    // 735: eight to a line.
    QStringList rows{"X|Port|Val"};
    for (int r = 1; r <= 17; ++r)
        rows << QStringLiteral("|%1|a").arg(r);
    // 17 entries at eight to a line make lines of 8, 8 and 1. An entry such as "(  17)a   " is 10
    // columns.
    SetGrid(rows, 1, 1);
    const QStringList lines735 = Build(735);
    ASSERT_EQ(lines735.size(), 3);
    EXPECT_TEXT(lines735[2], QStringLiteral("(  17)a   "));
    EXPECT_EQ(lines735[0].size(), 8 * 10);

    // 736 and 737: one line per row, column 0 included.
    SetGrid({"No|Gain", "1|3", "2|4"}, 1, 1);
    EXPECT_TEXT(Build(737), (QStringList{"No: 1       Gain: 3       ", "No: 2       Gain: 4       "}));
}

TEST_F(Preview720Test, PlanTablePageSkipsColumnsOfNoWidth)
{
    const QString cols = QStringLiteral("mmc_no, text_id, caption_text, caption_lang_id, country, \"System\", \"Version\"");
    // Column c takes its caption from texts c and c + 26: column 8 from 8 and 34, column 10 from
    // 10 and 36, and "Plan No" from 1 and 27.
    for (const auto& [id, text] : {std::pair{1, "Plan"}, std::pair{27, "No"}, std::pair{8, "D8"}, std::pair{34, "K8"},
                                   std::pair{10, "D10"}, std::pair{36, "K10"}})
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("INSERT INTO mmc_text (%1) VALUES (733, ?, ?, NULL, ?, ?, ?)").arg(cols),
                                         {id, QString::fromLatin1(text), kAll, kAll, kVersions}));
    SetGrid({"Tn|P|a|b|c|d|e|f|x8|x9|x10", "1|5|1|2|3|4|5|6|v8|v9|v10"}, 1, 1);
    // Column 9 is dropped before the entries are placed, so x10 follows x8 on the same line with
    // no gap.
    form.grdPrint.SetColWidth(9, 0);
    const QString plan = (GetLangText(9227) + " ").leftJustified(18) + ": 1(1 )     2(2 )     3(3 )     4(4 )     5(5 )     6(6 )     ";
    EXPECT_TEXT(Build(733), (QStringList{"(Tn: 1    Plan No: 5)", plan,
                                         " D8 K8" + Blanks(12) + ": v8" + Blanks(8) + "D10 K10" + Blanks(10) + ": v10"
                                             + Blanks(7)}));

    // A row with no columns after 7 gives two lines.
    SetGrid({"Tn|P|a|b|c|d|e|f", "1|5|1|2|3|4|5|6"}, 1, 1);
    EXPECT_EQ(Build(733).size(), 2);
}

TEST_F(Preview720Test, LongValuesKeepEntriesApart)
{
    // A feature with its argument too long for its column, in the middle of a line.
    form.groupCaption = QStringLiteral("Station");
    form.groupText = QStringLiteral("201");
    // "Conference Room 2001" and a blank take 21 columns, 5 more than the field's 16. Hold's field
    // shrinks to 11, so key 4 starts in its usual place and the line keeps its 88 columns.
    SetGrid({"Key|Feature|Arg", "1|Speed|7", "2|Conference Room|2001", "3|Hold|", "4|Page|1"}, 1, 1);
    EXPECT_TEXT(Build(722), (QStringList{"( Station : 201 )",
                                         "(  1) Speed 7         (  2) Conference Room 2001 (  3) Hold       (  4) Page 1          "}));

    // A setting as long as its column.
    QStringList rows{"Item|Value"};
    for (int r = 1; r <= 13; ++r)
        rows << QStringLiteral("L%1|%2").arg(r).arg(r == 2 ? QStringLiteral("Automatic") : QStringLiteral("v"));
    SetGrid(rows, 1, 1);
    EXPECT_TEXT(Build(725)[1], "L1" + Blanks(17) + ": v" + Blanks(8) + "L2" + Blanks(17) + ": Automatic L3" + Blanks(16)
                                   + ": v" + Blanks(8));

    // Digits past their column on a line of two entries, and an odd last entry.
    SetGrid({"No|Digits|Len", "1|0123456789012345|16", "2|22|2", "3|33|2"}, 1, 1);
    EXPECT_TEXT(Build(730), (QStringList{"(   1) Digits: 0123456789012345 Len: 16 (   2) Digits: 22" + Blanks(11) + "Len: 2"
                                             + Blanks(6),
                                         "(   3) Digits: 33" + Blanks(11) + "Len: 2" + Blanks(6)}));

    // One line per row: a gain as long as its column.
    SetGrid({"No|Gain|Level", "1|-12.5 dB|3"}, 1, 1);
    EXPECT_TEXT(Build(736), (QStringList{"No: 1       Gain: -12.5 dB Level: 3      "}));
}

TEST(PreviewLineTest, TextsThatRunOverTheirColumns)
{
    const auto two = [](const char* first) {
        // The line's own width is 2 + 4 + 2 + 3 = 11 columns. "abcdef" would make it 12 and so
        // loses one character; with room for 20 it loses none.
        return PreviewLine().Add("A:").Field(QString::fromLatin1(first), 4).Add("B:").Field("z", 3);
    };
    // In the case of four fields the columns start at 0, 4, 8 and 12. "abcdef" and its blank push
    // x to 7, x and a blank push y to 9, and z is back at 12.
    struct Case {
        const char* what;
        PreviewLine line;
        int room;  // -1: the line's own width
        const char* text;
    } cases[] = {
        {"every text fits", two("xy"), -1, "A:xy  B:z  "},
        {"a value filling its column", two("abcd"), -1, "A:abcd B:z "},
        {"a value past its column gives up what passes the width", two("abcdef"), -1, "A:abcde B:z"},
        {"with room to spare it stays whole", two("abcdef"), 20, "A:abcdef B:z"},
        {"the columns after it come back to their places",
         PreviewLine().Field("abcdef", 4).Field("x", 4).Field("y", 4).Field("z", 4), -1, "abcdef x y  z   "},
        {"a label runs on into its colon", PreviewLine().Fill("Long label", 5).Add(": ").Field("v", 3), -1, "Long la: v"},
        {"the last long value is cut first, the one before it next",
         PreviewLine().Field("abcdef", 3).Field("abcdef", 3), -1, "abc ab"},
        {"a fixed text is never cut", PreviewLine().Add("fixed text"), 4, "fixed text"},
        {"a value after a blank needs no other", PreviewLine().Field("abc", 3).Add(" x"), -1, "abc x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TEXT(c.room < 0 ? c.line.Text() : c.line.Text(c.room), QString::fromLatin1(c.text));
    }
}

TEST_F(Preview720Test, HeaderAndFooterOfTheDocument)
{
    form.sheetCaption = QStringLiteral("MMC 725 Tenant Options");
    form.tenantCaption = QStringLiteral(" Tenant ");
    form.tenantText = QStringLiteral("2 ");
    form.tenantEnabled = true;
    // The blanks that end the caption and the number are dropped, so the two join as "Tenant2".
    // With the tenant disabled, the bars go as well.
    EXPECT_EQ(form.PageHeader(), QStringLiteral("MMC 725 Tenant Options|| Tenant2"));
    form.tenantEnabled = false;
    EXPECT_EQ(form.PageHeader(), QStringLiteral("MMC 725 Tenant Options"));
    EXPECT_EQ(PrintPreview::PageFooter(QDate(2024, 3, 5)), QStringLiteral("05-Mar-24|| Page %d "));

    // The copy of a sheet grid keeps sizes and texts.
    FlexGrid sheet;
    sheet.SetRows(3);
    sheet.SetCols(2);
    sheet.SetTextMatrix(2, 1, QStringLiteral("x"));
    // The minimum is lowered before the height, so that 0 is not below it; the column widths
    // follow the same order.
    sheet.SetRowHeightMin(0);
    sheet.SetRowHeight(1, 0);
    sheet.SetColWidthMin(0);
    sheet.SetColWidth(0, 0);
    // Sizes of 0 must survive the copy, since the pages leave out columns of width 0.
    form.CopyGrid(sheet);
    EXPECT_EQ(form.grdPrint.Rows(), 3);
    EXPECT_EQ(form.grdPrint.RowHeight(1), 0);
    EXPECT_EQ(form.grdPrint.ColWidth(0), 0);
    EXPECT_EQ(form.grdPrint.TextMatrix(2, 1), QStringLiteral("x"));
}

}  // namespace
}  // namespace tlm::test
