// The tenant's station (203), the tenant value rows (202), the option list (210), the
// option record (2101), the port destinations (211) and with names (212), the tenant
// destinations (214), the station pairs (217) and the number record (224) with the
// installed layouts, items and rules: a cell typed or chosen through the grid's own
// editor, the sheet's Save command, the table's rows, then the sheet's reload command.

#include "mmc/TablesSheetFixture.h"

#include "mmc/200/Mmc200.h"
#include "sheet/frmCellSelection.h"
#include "support/GuiHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>

namespace tlm::test {
namespace {

class TenantSheetsRoundTripTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMmc200();
        gTreeItems.clear();
        for (int mmc : {202, 203, 210, 2101, 211, 212, 214, 217, 219, 224})
            AddToTree(mmc, 4);
        for (const char* table : {"724", "202", "203", "210", "2101", "211", "212", "214", "217", "219", "224"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // Ports 0-2 are stations 201-203 in tenant 1 and 301-303 in tenant 2.
        for (int port = 0; port < 3; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 25, ?, ?)"),
                 {port, QString::number(201 + port), QString::number(301 + port)});
    }

    // Opens the editor on the cell and picks an entry of its list.
    static void Choose(FlexGrid& grid, int row, int col, const QString& entry)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing()) << "cell (" << row << ", " << col << ") has no editor";
        ASSERT_TRUE(FlexGrid::ComboEntries(grid.ComboList()).contains(entry)) << qPrintable(grid.ComboList());
        grid.SetEditText(entry);
        grid.CommitEdit();
    }

    // The first data row whose cell in the column holds the text; -1 when none does.
    static int RowWith(const FlexGrid& grid, int col, const QString& text)
    {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, col).trimmed() == text)
                return row;
        }
        return -1;
    }

    // The sheet's reload command; the reloaded grid.
    static FlexGrid* Reload()
    {
        frmChild* sheet = ActiveSheet();
        if (!sheet)
            return nullptr;
        sheet->ExcutetbrChildFunction(18);
        QCoreApplication::processEvents();
        frmChild* reloaded = ActiveSheet();
        return reloaded ? reloaded->grdForm : nullptr;
    }

    static void SaveSheet()
    {
        frmChild* sheet = ActiveSheet();
        ASSERT_TRUE(sheet);
        sheet->ExcutetbrChildFunction(1);
    }

};

TEST_F(TenantSheetsRoundTripTest, AValueTypedUnderItsLabelIsStoredInItsColumn)
{
    Exec(QStringLiteral("INSERT INTO \"202\" VALUES (0, '10', '20', '30', '40', '50', '60', '70')"));
    FlexGrid* grid = Open(202);
    ASSERT_TRUE(grid);
    const int first = grid->FixedRows();
    ASSERT_EQ(grid->TextMatrix(first, 1), "10");
    TypeInto(*grid, first, 1, QStringLiteral("15"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"202\"")),
              QStringList{"0,15,20,30,40,50,60,70"});
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 1), "15");
}

TEST_F(TenantSheetsRoundTripTest, AnOptionChosenFromItsListIsStoredForItsItem)
{
    FlexGrid* grid = Open(210);
    ASSERT_TRUE(grid);
    const int row = RowWith(*grid, 0, QStringLiteral("1"));
    ASSERT_GE(row, 0) << "item 1 is not listed";
    const QString before = grid->TextMatrix(row, 2);
    const QString other = before == QLatin1String("Enable") ? QStringLiteral("Disable") : QStringLiteral("Enable");
    Choose(*grid, row, 2, other);
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT item_code FROM \"210\" WHERE tenant_no = 0 AND item_no = 1")),
              QStringList{other == QLatin1String("Enable") ? QStringLiteral("1") : QStringLiteral("0")});
    // A row for the chosen item only (the others left as loaded), none for the other tenant.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"210\" WHERE tenant_no = 0")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"210\" WHERE tenant_no <> 0")), 0);
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    const int again = RowWith(*reloaded, 0, QStringLiteral("1"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(reloaded->TextMatrix(again, 2), other);
}

TEST_F(TenantSheetsRoundTripTest, PortDestinationsTypedAsNumbersAreStoredAsTheirPorts)
{
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    const int row = RowWith(*grid, 0, QStringLiteral("0"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid->TextMatrix(row, 1), "201");
    TypeInto(*grid, row, 2, QStringLiteral("203"));
    TypeInto(*grid, row, 3, QStringLiteral("202"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"211\" ORDER BY port_no")),
              // A new record stores what every cell of the row shows: the typed ports, and no
              // destination (-32768) where the row shows none.
              (QStringList{"0,2,1,-32768,-32768,-32768,-32768"}));
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    const int again = RowWith(*reloaded, 0, QStringLiteral("0"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(reloaded->TextMatrix(again, 2), "203");
    EXPECT_EQ(reloaded->TextMatrix(again, 3), "202");
}

// A destination that no port carries is refused at the cell (the value pop-up offers the
// numbers there are); one that only the other tenant has is taken, as the save looks in
// both tenants.
TEST_F(TenantSheetsRoundTripTest, APortDestinationNoPortCarriesIsRefusedAtTheCell)
{
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = NULL WHERE port_no = 2"));  // 303 in tenant 2 only
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, -32768, -32768, -32768, -32768, -32768)"));
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    const int row = RowWith(*grid, 0, QStringLiteral("0"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid->TextMatrix(row, 2), "202");
    QStringList offered;
    {
        ModalWatcher leave([&offered](QWidget* modal) {
            auto* popup = qobject_cast<frmCellSelection*>(modal);
            ASSERT_NE(popup, nullptr);
            for (int i = 0; i < popup->lstCellItem->count(); ++i)
                offered << popup->lstCellItem->item(i)->text().trimmed();
            QTest::keyClick(popup->lstCellItem, Qt::Key_Escape);
        });
        TypeInto(*grid, row, 2, QStringLiteral("999"));
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("201"))) << qPrintable(offered.join(QLatin1Char(',')));
    EXPECT_NE(grid->TextMatrix(row, 2).trimmed(), "999");
    TypeInto(*grid, row, 3, QStringLiteral("303"));
    EXPECT_EQ(grid->TextMatrix(row, 3), "303");
    TypeInto(*grid, row, 2, QStringLiteral("202"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"211\" WHERE port_no = 0")),
              QStringList{"0,1,2,-32768,-32768,-32768,-32768"});
}

// The number of the record is kept in a byte as the number - 1, 255 standing for none: 255
// is the last number it takes, and 256 is refused with the range message.
TEST_F(TenantSheetsRoundTripTest, TheNumberOfTheRecordTakesOneTo255)
{
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 4, -32768, -32768)"));
    FlexGrid* grid = Open(224);
    ASSERT_TRUE(grid);
    const int row = grid->FixedRows();
    ASSERT_EQ(grid->TextMatrix(row, 0), "5");
    TypeInto(*grid, row, 0, QStringLiteral("256"));
    EXPECT_TRUE(BoxShown(2025));
    EXPECT_EQ(grid->TextMatrix(row, 0), "5");
    TypeInto(*grid, row, 0, QStringLiteral("255"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT number_index FROM \"224\"")), QStringList{"254"});
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 0), "255");
}

TEST_F(TenantSheetsRoundTripTest, TenantDestinationsTypedInTheSecondTenantAreItsPorts)
{
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (1, -32768, -32768, -32768, -32768, -32768, 0)"));
    FlexGrid* grid = Open(214);
    ASSERT_TRUE(grid);
    const int row = grid->FixedRows();
    ASSERT_EQ(grid->TextMatrix(row, 0), "202");
    TypeInto(*grid, row, 1, QStringLiteral("203"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"214\" ORDER BY tenant_no")),
              QStringList{"1,2,-32768,-32768,-32768,-32768,0"});

    // The other tenant's numbers stand for the same ports.
    frmChild* sheet = ActiveSheet();
    ASSERT_TRUE(sheet && sheet->cboTenant);
    sheet->cboTenant->setCurrentIndex(1);
    sheet->cboTenant_Click();
    QCoreApplication::processEvents();
    grid = ActiveSheet()->grdForm;
    TypeInto(*grid, grid->FixedRows(), 0, QStringLiteral("303"));
    SaveSheet();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"214\" ORDER BY tenant_no")),
              (QStringList{"1,2,-32768,-32768,-32768,-32768,0",
                           "2,-32768,-32768,-32768,-32768,-32768,1"}));
    // Reopened, the sheet shows tenant 1 again; tenant 2 shows what was typed.
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 0), "202");
    sheet = ActiveSheet();
    sheet->cboTenant->setCurrentIndex(1);
    sheet->cboTenant_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 0), "303");
}

TEST_F(TenantSheetsRoundTripTest, TheNumberAndBothDestinationsOfTheRecordRoundTrip)
{
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 0, 0, -32768)"));
    FlexGrid* grid = Open(224);
    ASSERT_TRUE(grid);
    const int row = grid->FixedRows();
    ASSERT_EQ(grid->TextMatrix(row, 0), "1");
    ASSERT_EQ(grid->TextMatrix(row, 1), "201");
    TypeInto(*grid, row, 0, QStringLiteral("3"));
    TypeInto(*grid, row, 1, QStringLiteral("203"));
    Choose(*grid, row, 2, QStringLiteral("202"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"224\"")), QStringList{"0,2,2,1"});
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    const int again = reloaded->FixedRows();
    EXPECT_EQ(reloaded->TextMatrix(again, 0), "3");
    EXPECT_EQ(reloaded->TextMatrix(again, 1), "203");
    EXPECT_EQ(reloaded->TextMatrix(again, 2), "202");
}

TEST_F(TenantSheetsRoundTripTest, TheTenantsStationTypedAsANumberIsStoredAsItsPort)
{
    FlexGrid* grid = Open(203);
    ASSERT_TRUE(grid);
    TypeInto(*grid, grid->FixedRows(), 0, QStringLiteral("203"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT station_port, tenant_no FROM \"203\"")), QStringList{"2,0"});
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 0), "203");
}

TEST_F(TenantSheetsRoundTripTest, AnOptionOfTheRecordChosenFromItsListKeepsTheOthersAsShown)
{
    FlexGrid* grid = Open(2101);
    ASSERT_TRUE(grid);
    const int first = grid->FixedRows();
    // Without a record, options 1, 5 and 14 show as on, the others as off.
    ASSERT_EQ(grid->TextMatrix(first, 1), "On");
    Choose(*grid, first, 1, QStringLiteral("Off"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT tenant_no, item_code_1, item_code_2, item_code_5, item_code_14, "
                                       "item_code_20 FROM \"2101\"")),
              QStringList{"0,0,<null>,<null>,<null>,<null>"});  // the others stay unset, shown as before
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(reloaded->FixedRows(), 1), "Off");
}

TEST_F(TenantSheetsRoundTripTest, ANameAndADestinationTypedForAPortRoundTrip)
{
    FlexGrid* grid = Open(212);
    ASSERT_TRUE(grid);
    const int row = RowWith(*grid, 0, QStringLiteral("0"));
    ASSERT_GE(row, 0);
    TypeInto(*grid, row, 2, QStringLiteral("Front desk"));
    TypeInto(*grid, row, 3, QStringLiteral("203"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"212\" WHERE port_no = 0")),
              // A new record stores what every cell of the row shows: no destination (-32768)
              // where the row shows none.
              QStringList{"0,2,-32768,-32768,-32768,-32768,-32768,Front desk"});
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    const int again = RowWith(*reloaded, 0, QStringLiteral("0"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(reloaded->TextMatrix(again, 2), "Front desk");
    EXPECT_EQ(reloaded->TextMatrix(again, 3), "203");
}

TEST_F(TenantSheetsRoundTripTest, APartnerTypedForOneStationPairsBothWays)
{
    FlexGrid* grid = Open(217);
    ASSERT_TRUE(grid);
    const int row = RowWith(*grid, 0, QStringLiteral("0"));
    ASSERT_GE(row, 0);
    TypeInto(*grid, row, 2, QStringLiteral("202"));
    SaveSheet();
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"217\" ORDER BY port_no")),
              (QStringList{"0,1", "1,0"}));  // the third station left as loaded
    FlexGrid* reloaded = Reload();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->TextMatrix(RowWith(*reloaded, 0, QStringLiteral("0")), 2), "202");
    EXPECT_EQ(reloaded->TextMatrix(RowWith(*reloaded, 0, QStringLiteral("1")), 2), "201");
}

TEST_F(TenantSheetsRoundTripTest, ANumberOutsideItsColumnsRangeIsRefusedAndTheStoredValueStays)
{
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 0, 0, -32768)"));
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (0, 1, '0830', '5', '0800', '1200', NULL, NULL, NULL, NULL)"));
    struct Case {
        int mmc;
        int col;
        const char* typed;
        const char* shown;  // the cell as loaded, put back
        const char* stored;
    };
    const Case cases[] = {
        {224, 0, "0", "1", "0,0,0,-32768"},
        {224, 0, "257", "1", "0,0,0,-32768"},
        // Refused and put back, the cell is as loaded: the one-digit value stays as stored.
        {219, 1, "24", "08", "0,1,0830,5,0800,1200,<null>,<null>,<null>,<null>"},
        {219, 2, "60", "30", "0,1,0830,5,0800,1200,<null>,<null>,<null>,<null>"},
        {219, 6, "99", "12", "0,1,0830,5,0800,1200,<null>,<null>,<null>,<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mmc << " column " << c.col << " typed " << c.typed);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        const int row = grid->FixedRows();
        ASSERT_EQ(grid->TextMatrix(row, c.col), c.shown);
        const qsizetype boxes = Boxes().size();
        TypeInto(*grid, row, c.col, QString::fromLatin1(c.typed));
        EXPECT_GT(Boxes().size(), boxes) << "no message refused the value";
        EXPECT_EQ(grid->TextMatrix(row, c.col), c.shown);
        SaveSheet();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"%1\"").arg(c.mmc)), QStringList{c.stored});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace tlm::test
