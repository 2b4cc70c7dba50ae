// The EXTRA PORT page of the numbering plan on a file as File New makes it (cards placed):
// the first plan gives the extra ports no device, so the page lists none and its hint line
// names the sheet that gives one, a handset in MMC 844. Once a wireless port has a handset
// the page lists that port and the hint goes; the other pages never show it.

#include "harness/SheetHarness.h"

#include <QLabel>

namespace tlm::test {
namespace {

class Mmc724ExtraPortsTest : public SheetHarness {
protected:
    static QString Hint(frmChild& sheet)
    {
        return sheet.lblInfo->isVisibleTo(&sheet) ? sheet.lblInfo->text() : QString();
    }

    // The ports the page of that group lists.
    static QStringList ListedPorts(frmChild& sheet, int group)
    {
        ChooseGroup(sheet, group);
        QStringList ports;
        for (int r = sheet.grdForm->FixedRows(); r < sheet.grdForm->Rows(); ++r)
            ports << sheet.grdForm->TextMatrix(r, 0);
        return ports;
    }
};

TEST_F(Mmc724ExtraPortsTest, ExtraPortsWaitForAHandsetIn844)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile({"N30", 30, 305, false, true}));
    frmChild* plan = OpenMmc(724);
    ASSERT_NE(plan, nullptr);
    const int extra = plan->cboGroup->findText(QStringLiteral("EXTRA PORT"));
    ASSERT_GE(extra, 0);
    EXPECT_EQ(ListedPorts(*plan, extra), QStringList());
    EXPECT_TRUE(Hint(*plan).contains(QLatin1String("MMC 844"))) << qPrintable(Hint(*plan));
    // A page that lists ports (the first cabinet, whose cards are placed) has no such hint.
    EXPECT_FALSE(ListedPorts(*plan, 0).isEmpty());
    EXPECT_FALSE(Hint(*plan).contains(QLatin1String("MMC 844"))) << qPrintable(Hint(*plan));
    CloseSheets();

    // A handset for the first wireless port (264 on kinds 30-33).
    frmChild* handsets = OpenMmc(844);
    ASSERT_NE(handsets, nullptr);
    FlexGrid& grid = *handsets->grdForm;
    int row = -1;
    for (int r = grid.FixedRows(); r < grid.Rows() && row < 0; ++r) {
        if (grid.TextMatrix(r, 0).trimmed() == QLatin1String("264"))
            row = r;
    }
    ASSERT_GE(row, 0) << "844 lists no port 264";
    grid.SetTextMatrix(row, 2, QStringLiteral("Standard Handset"));
    gSheetModified = true;
    handsets->ExcutetbrChildFunction(1);
    CloseSheets();
    ASSERT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 264")).toInt(), 69);

    plan = OpenMmc(724);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(ListedPorts(*plan, extra), QStringList{QStringLiteral("264")});
    EXPECT_FALSE(Hint(*plan).contains(QLatin1String("MMC 844"))) << qPrintable(Hint(*plan));
    CloseSheets();
}

}  // namespace
}  // namespace tlm::test
