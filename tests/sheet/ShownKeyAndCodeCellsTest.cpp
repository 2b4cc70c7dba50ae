// Cells that stand for a stored value the sheet can't show as text, typed into on the shown
// grid: the argument of a key whose feature 722 can't name, and 707's masked codes.

#include "harness/NewFiles.h"
#include "sheet/ShownSheetFixture.h"

#include "core/KeyCodec.h"
#include "platform/Database.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

namespace tlm::test {
namespace {

class ShownKeyAndCodeCellsTest : public ShownSheetFixture {
protected:
    void SetUp() override
    {
        ShownSheetFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(kNewFiles[0]));
        ASSERT_NO_FATAL_FAILURE(NumberPorts());
    }
};

// Port 0's key 1 holds feature 77, which 722 has no name for: the argument typed into it is
// refused with a word, and the save keeps the stored argument.
TEST_F(ShownKeyAndCodeCellsTest, AnArgumentOfAKeyWhoseFeatureTheSheetCannotNameStaysAsStored)
{
    // The station the sheet opens on.
    frmChild* sheet = Show(722);
    ASSERT_NE(sheet, nullptr);
    const int index = sheet->cboGroup->currentIndex();
    ASSERT_TRUE(index >= 0 && index < gStationKeySets.size());
    const int port = gStationKeySets.at(index).id;
    CloseSheets();
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"722\" WHERE port_no = ? AND key_no = 0"), {port}));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"722\" VALUES (?, 0, 77, 3)"), {port}));
    sheet = Show(722);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    ASSERT_EQ(grid.TextMatrix(1, 1).trimmed(), QString());
    ASSERT_EQ(grid.TextMatrix(1, 2).trimmed(), QStringLiteral("3"));

    // Typed, and pasted.
    int boxes = int(Boxes().size());
    Click(*sheet->grdFormView, 1, 2);
    Type(*sheet->grdFormView, QStringLiteral("4\n"));
    EXPECT_EQ(grid.TextMatrix(1, 2).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(Boxes().size(), boxes + 1);
    boxes = int(Boxes().size());
    QGuiApplication::clipboard()->setText(QStringLiteral("4"));
    Click(*sheet->grdFormView, 1, 2);
    Ctrl(*sheet->grdFormView, Qt::Key_V);
    EXPECT_EQ(grid.TextMatrix(1, 2).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(Boxes().size(), boxes + 1);

    Ctrl(*sheet->grdFormView, Qt::Key_S);
    EXPECT_EQ(gCustomerDb
                  .Scalar(QStringLiteral("SELECT feature_code || '/' || feature_arg FROM \"722\" WHERE port_no = ? AND key_no = 0"),
                          {port})
                  .toString(),
              QStringLiteral("77/3"));
    CloseSheets();
}

// 707 shows its codes masked. The mark typed where no code is stored is refused as what the
// mark stands for, not as a duplicate of another row's mark; typed over a mark it keeps the
// code. A typed code is compared with the codes the other rows stand for.
TEST_F(ShownKeyAndCodeCellsTest, TheMarkOf707IsNoCodeToCompare)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"707\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"707\" VALUES (0, 0, '1234', 0)")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"707\" VALUES (1, 0, '5678', 0)")));
    struct Case {
        const char* name;
        int row;
        QString typed;
        QString shown;       // the cell afterwards
        bool refused;
        bool duplicate;      // refused naming entry 1
    };
    const Case cases[] = {
        {"the mark into an empty row", 3, QStringLiteral("****"), QString(), true, false},
        {"the mark over a mark", 2, QStringLiteral("****"), QStringLiteral("****"), false, false},
        {"another entry's stored code", 3, QStringLiteral("1234"), QString(), true, true},
        {"a code of its own", 3, QStringLiteral("9999"), QStringLiteral("9999"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = Show(707);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_EQ(grid.TextMatrix(1, 1).trimmed(), QStringLiteral("****"));
        ASSERT_EQ(grid.TextMatrix(2, 1).trimmed(), QStringLiteral("****"));
        const int boxes = int(Boxes().size());
        Click(*sheet->grdFormView, c.row, 1);
        Type(*sheet->grdFormView, c.typed + QLatin1Char('\n'));
        EXPECT_EQ(grid.TextMatrix(c.row, 1).trimmed(), c.shown);
        ASSERT_EQ(Boxes().size(), boxes + (c.refused ? 1 : 0));
        if (c.refused)
            EXPECT_EQ(Boxes().last().text.contains(QStringLiteral("Entry No.:1")), c.duplicate)
                << qPrintable(Boxes().last().text);
        AnswerBoxes({QMessageBox::No});
        CloseSheets();
    }
}

}  // namespace
}  // namespace tlm::test
