// The print preview of sheets of MMC 600-616 as their loaders lay them out on a new file
// (the installed layouts), on the small numbering plan of StationPlanFixture.

#include "mmc/PrintTestFixture.h"
#include "mmc/StationPlanFixture.h"

#include "print/PrintPreview.h"

#include <QComboBox>
#include <QLabel>

namespace tlm::test {
namespace {

class Preview600SheetsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        StationPlanFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({600, 601, 606, 610, 614, 615});
    }

    // The preview lines of the sheet in front, as the preview window builds them.
    static QStringList PreviewOfSheet()
    {
        PrintPreview form;
        form.CopySheet(*ActiveSheet());
        std::int16_t mmc = ActiveSheet()->Mmc();
        form.PrintForEachMMC(mmc);
        return form.vpPrint.Lines();
    }

    static QString Station(const char* number, const QString& value, int width)
    {
        return QStringLiteral("(") + AlignRight(QLatin1String(number), 4) + ") " + FillTo(value, width);
    }
};

TEST_F(Preview600SheetsTest, LoadedSheetsGiveTheirLayouts)
{
    Exec(QStringLiteral("DELETE FROM \"600\""));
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
    ASSERT_EQ(groupLines.size(), 1 + (groups->Rows() - 3 + 2) / 3);
    const auto cell = [groups](int r, int c) { return TrimBlanks(groups->TextMatrix(r, c)); };
    EXPECT_TEXT(groupLines[0], "( 500   " + cell(2, 0) + ": " + FillTo(cell(2, 1), 11) + ")");
    EXPECT_TEXT(groupLines[1].left(15), FillTo(cell(3, 0), 13) + ": ");

    Exec(QStringLiteral("DELETE FROM \"606\""));
    ASSERT_TRUE(Open(606));
    const QString blocks = ActiveSheet()->lblGroup->text();
    EXPECT_TEXT(PreviewOfSheet(), (QStringList{"( " + blocks + " : 200 )",
                                               Station("201", "10", 5) + Station("202", "10", 5) + Station("203", "10", 5)}));

    Exec(QStringLiteral("DELETE FROM \"610\""));
    Exec(QStringLiteral("INSERT INTO \"610\" VALUES (0, 0, 'Lobby', 10)"));
    ASSERT_TRUE(Open(610));
    const QStringList entries610 = PreviewOfSheet();
    ASSERT_EQ(entries610.size(), 25);
    EXPECT_TEXT(entries610[0], "(  1) Text: " + FillTo("Lobby", 9) + "Value: " + FillTo("10", 9) + "(  2) Text: " + Blanks(9)
                                   + "Value: " + Blanks(9));

    Exec(QStringLiteral("DELETE FROM \"614\""));
    Exec(QStringLiteral("INSERT INTO \"614\" VALUES (1, 0)"));
    ASSERT_TRUE(Open(614));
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

}  // namespace
}  // namespace tlm::test
