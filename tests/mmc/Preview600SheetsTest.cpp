// The print preview of sheets of MMC 600-616 as their loaders lay them out on a new file
// (the installed layouts), on the small numbering plan of StationPlanFixture.

#include "mmc/PrintTestFixture.h"
#include "mmc/StationPlanFixture.h"


#include <QComboBox>
#include <QLabel>

namespace tlm::test {
namespace {

// Runs the preview on sheets filled by their own loaders, so that the layouts are tested together
// with the records behind them. A test clears a sheet's table, may insert a few records, opens the
// sheet and reads the preview of the sheet now active; Open must therefore come before
// PreviewOfSheet. Captions are read back from the open sheet where they can be, which keeps the
// expected lines free of installed wording. The last test compares caption labels between the
// preview and the print file.
class Preview600SheetsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        StationPlanFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({600, 601, 606, 607, 610, 614, 615});
    }

    static QString Station(const char* number, const QString& value, int width)
    {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(value, width);
    }
};

TEST_F(Preview600SheetsTest, LoadedSheetsGiveTheirLayouts)
{
    Exec(QStringLiteral("DELETE FROM \"600\""));
    // The stored 0 and 2 come out as stations 201 and 203 in entries 1 and 3, and each -32768
    // among the six entries as an empty field.
    Exec(QStringLiteral("INSERT INTO \"600\" VALUES (0, -32768, 2, -32768, -32768, -32768, 0, 0)"));
    ASSERT_TRUE(Open(600));
    QString entries;
    for (int n = 1; n <= 6; ++n)
        entries += QStringLiteral("(%1) ").arg(n) + FillTo(n == 1 ? "201" : (n == 3 ? "203" : ""), 10);
    EXPECT_TEXT(PreviewOfSheet(), QStringList{entries});

    // 601: a group whose pilot has a number, without a record; every row from 3 on, three a line.
    Exec(QStringLiteral("DELETE FROM \"601\""));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (672, 102, '500', NULL)"));
    const FlexGrid* groups = Open(601);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->Cols(), 2);
    const QStringList groupLines = PreviewOfSheet();
    // One head line plus the rows from 3 on, three a line and rounded up: a grid of 8 rows has 5
    // to print, (5 + 2) / 3 = 2 lines, 3 with the head.
    ASSERT_EQ(groupLines.size(), 1 + (groups->Rows() - 3 + 2) / 3);
    const auto cell = [groups](int r, int c) { return TrimBlanks(groups->TextMatrix(r, c)); };
    EXPECT_TEXT(groupLines[0], "( 500   " + cell(2, 0) + ": " + FillTo(cell(2, 1), 11) + ")");
    // Only the caption part is compared: 13 characters and the colon with its blank make 15.
    EXPECT_TEXT(groupLines[1].left(15), FillTo(cell(3, 0), 13) + ": ");

    Exec(QStringLiteral("DELETE FROM \"606\""));
    ASSERT_TRUE(Open(606));
    const QString blocks = ActiveSheet()->lblGroup->text();
    // With no record stored, each of the three stations still previews as 10 below a total of 200.
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"( " + blocks + " : 200 )",
                                               Station("201", "10", 5) + Station("202", "10", 5) + Station("203", "10", 5)}));

    Exec(QStringLiteral("DELETE FROM \"610\""));
    Exec(QStringLiteral("INSERT INTO \"610\" VALUES (0, 0, 'Lobby', 10)"));
    ASSERT_TRUE(Open(610));
    const QStringList entries610 = PreviewOfSheet();
    // Two entries share a line, so entries without a record are printed too, each keeping its
    // blank fields.
    ASSERT_EQ(entries610.size(), 25);
    EXPECT_TEXT(entries610[0], "(  1) Text: " + FillTo("Lobby", 9) + "Value: " + FillTo("10", 9) + "(  2) Text: " + Blanks(9)
                                   + "Value: " + Blanks(9));

    Exec(QStringLiteral("DELETE FROM \"614\""));
    Exec(QStringLiteral("INSERT INTO \"614\" VALUES (1, 0)"));
    ASSERT_TRUE(Open(614));
    // Unlike Station, this form has no blank between the bracket and the value.
    const auto n = [](const char* number, const char* value) {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ")" + FillTo(QLatin1String(value), 5);
    };
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"( " + ActiveSheet()->lblGroup->text() + " : "
                                                   + ActiveSheet()->cboGroup->currentText() + " )",
                                               n("201", "") + n("202", "1") + n("203", "")}));

    Exec(QStringLiteral("DELETE FROM \"615\""));
    ASSERT_TRUE(Open(615));
    const QStringList members = PreviewOfSheet();
    ASSERT_EQ(members.size(), 10 * 49);
    EXPECT_TEXT(members[0], "(Group 0   Option: " + FillTo("Disable", 11) + ")");
    EXPECT_TEXT(members[48], FillTo("Member236", 9) + ": " + Blanks(7) + FillTo("Member237", 9) + ": " + Blanks(7)
                                 + FillTo("Member238", 9) + ": " + Blanks(7) + FillTo("Member239", 9) + ": " + Blanks(7)
                                 + FillTo("Member240", 9) + ": " + Blanks(7));
}

TEST_F(Preview600SheetsTest, SettingsCaptionPairsOfThePrintFileReadAsThePreviewLabels)
{
    // Group 0 of type 2 (pilot 672 numbered 500) with a settings record.
    for (const char* table : {"601", "607"})
        Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (672, 102, '500', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type) VALUES (0, 0, 2)"));
    Exec(QStringLiteral("INSERT INTO \"607\" VALUES (0, 0, 1, 2, 3, 4, 0, 1, 5, 6, 7, 0, 1, 0, 1, 8, 5, 2, 12, 30, 0, 1, 9)"));
    const FlexGrid* grid = Open(607);
    ASSERT_TRUE(grid);
    // Row 0 joins the captions of columns 8-10, 14-15 and 17-18.
    for (const auto& [first, last] : {std::pair{8, 10}, std::pair{14, 15}, std::pair{17, 18}}) {
        // The right edge of a QRect is left + width - 1, so for a range of cells it is the last
        // joined column itself.
        const QRect merged = grid->MergedRange(0, first);
        EXPECT_EQ(merged.left(), first);
        EXPECT_EQ(merged.right(), last);
    }
    const QStringList preview = PreviewOfSheet();
    const QStringList print = SectionBody(607);
    ASSERT_GE(preview.size(), 5);
    ASSERT_GE(print.size(), 9);
    // The caption part of the cell at the line's position, up to its colon.
    const auto label = [](const QString& line, int at) { return line.mid(at).section(QLatin1Char(':'), 0, 0).trimmed(); };
    const struct {
        int printLine;
        int printAt;
        int previewLine;
        int previewAt;
    } pairs[] = {{3, 37, 2, 24}, {4, 2, 2, 48}, {7, 2, 4, 0}, {7, 37, 4, 48}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << "print line " << p.printLine << " at " << p.printAt);
        // A position past the end of a line gives an empty label, and two empty labels would
        // compare as equal.
        EXPECT_FALSE(label(print[p.printLine], p.printAt).isEmpty());
        EXPECT_EQ(label(print[p.printLine], p.printAt), label(preview[p.previewLine], p.previewAt));
    }
}

}  // namespace
}  // namespace tlm::test
