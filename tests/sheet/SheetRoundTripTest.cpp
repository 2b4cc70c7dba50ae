// A sheet from end to end with everything real: a small fixture MMC is opened from the
// tree's item list, laid out from its sheet_draw and mmc_text rows, filled by its loader,
// edited through the grid as a user would (move, double-click, keys, Enter), saved by the
// Save command and reloaded by the Reload command.

#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/StandInMainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace tlm::test {
namespace {

// A test-only MMC: its table "9876" holds (item, value); the sheet shows one row per item,
// the item in the fixed column 0 and the value, up to five digits, in column 1.
constexpr std::int16_t kMmc = 9876;

class SheetRoundTripTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;

        // The main window starts without a file; the file is opened after it.
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();

        AddReferenceRows();
        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("site.tlm"))));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("CREATE TABLE \"9876\" (item INTEGER, value TEXT)")));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"9876\" VALUES (0, '100'), (1, '200'), (2, '300')")));
        gMainState = 2;

        TreeItem item;
        item.index = 0;
        item.msg_id = 1;
        item.mmc_no = kMmc;
        item.mmc_group = 1;
        item.text = QStringLiteral("9876 Test sheet");
        gTreeItems = {item};

        // The saver writes every row, then reports a failure when the test asks for one.
        RegisterSheetMmc(kMmc, LoadFixture, [this](std::int16_t& mmc, std::int16_t& t, std::int16_t& g) {
            const bool written = SaveFixture(mmc, t, g);
            return written && !m_saverFails;
        });
    }
    void TearDown() override
    {
        UnregisterSheetMmc(kMmc);
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;
        gOldCellValue.clear();
        m_main.reset();
        AppFixture::TearDown();
    }

    // The layout, header and key rule rows of the fixture MMC, in the test's copy of the
    // reference database.
    void AddReferenceRows()
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path())) << qPrintable(reference.LastError());
        const QString countries(47, QLatin1Char('1'));
        const QString systems(37, QLatin1Char('1'));
        const QString versions = QStringLiteral("0000009999");
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, fixed_rows, cols, "
                           "rows, col_width, row_height, merge_flag, col_width_0, col_width_1, "
                           "country, \"System\", \"Version\") "
                           "VALUES (?, '00', 1, 1, 2, 1, 1200, 300, '0', 900, 1500, ?, ?, ?)"),
            {kMmc, countries, systems, versions}))
            << qPrintable(reference.LastError());
        for (int id : {0, 1}) {
            ASSERT_TRUE(reference.Execute(
                QStringLiteral("INSERT INTO mmc_text (mmc_no, text_id, caption_text, country, "
                               "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                {kMmc, id, id == 0 ? QStringLiteral("ITEM") : QStringLiteral("VALUE"), countries,
                 systems, versions}))
                << qPrintable(reference.LastError());
        }
        // Column 0 read only, column 1 digits, at most five.
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_0, max_len_1, "
                           "country, \"System\", \"Version\") VALUES (?, 0, '02', 0, 5, ?, ?, ?)"),
            {kMmc, countries, systems, versions}))
            << qPrintable(reference.LastError());
    }

    static void LoadFixture(std::int16_t&, std::int16_t&, std::int16_t&)
    {
        FlexGrid* grid = ActiveSheet()->grdForm;
        Recordset rs = gCustomerDb.OpenTable(QStringLiteral("9876"));
        grid->SetRows(grid->FixedRows());
        for (; !rs.Eof(); rs.MoveNext()) {
            const int row = grid->Rows();
            grid->SetRows(row + 1);
            grid->SetTextMatrix(row, 0, rs.Text(0));
            grid->SetTextMatrix(row, 1, rs.Text(1));
        }
    }

    static bool SaveFixture(std::int16_t&, std::int16_t&, std::int16_t&)
    {
        FlexGrid* grid = ActiveSheet()->grdForm;
        bool ok = true;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            ok = gCustomerDb.Execute(QStringLiteral("UPDATE \"9876\" SET value = ? WHERE item = ?"),
                                     {grid->TextMatrix(row, 1).trimmed(),
                                      grid->TextMatrix(row, 0).trimmed().toInt()}) &&
                 ok;
        }
        return ok;
    }

    QString StoredValue(int item)
    {
        return gCustomerDb.Scalar(QStringLiteral("SELECT value FROM \"9876\" WHERE item = ?"), {item})
            .toString();
    }

    int OpenSheetCount() const
    {
        int count = 0;
        for (QMdiSubWindow* sub : m_main->MdiArea()->subWindowList()) {
            if (qobject_cast<frmChild*>(sub->widget()) && !sub->isHidden())
                ++count;
        }
        return count;
    }

    // Opens the fixture MMC as the tree does.
    frmChild* OpenFromTree()
    {
        gCurItemIndex = QStringLiteral("0");
        OpenMmcSheet();
        QCoreApplication::processEvents();
        return ActiveSheet();
    }

    // Cell (row, 1) gets the text through the grid's editor: move there, double-click,
    // clear the old text with Backspace, type, Enter.
    static void TypeIntoCell(FlexGrid& grid, int row, const QString& keys)
    {
        grid.UserMoveTo(row, 1);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing()) << "the value cell did not open for editing";
        while (!grid.EditText().isEmpty())
            grid.SendEditKey(8);
        for (QChar key : keys)
            grid.SendEditKey(key.unicode());
        grid.SendEditKey(13);
        if (grid.IsEditing())
            grid.CommitEdit();
    }

    std::unique_ptr<StandInMainFrame> m_main;
    bool m_saverFails = false;
};

TEST_F(SheetRoundTripTest, EditSaveReload)
{
    frmChild* sheet = OpenFromTree();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_EQ(sheet->Mmc(), kMmc);
    FlexGrid& grid = *sheet->grdForm;

    // Laid out from the reference rows, filled by the loader.
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("ITEM"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("VALUE"));
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("200"));
    EXPECT_FALSE(BoxShown(2247));
    EXPECT_TRUE(sheet->ToolButton(1)->isEnabled());
    EXPECT_FALSE(gSheetModified);

    // The key rule keeps letters and a sixth digit out.
    TypeIntoCell(grid, 2, QStringLiteral("4x56789"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("45678"));
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(StoredValue(1), QStringLiteral("200"));

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified);
    EXPECT_EQ(StoredValue(1), QStringLiteral("45678"));
    EXPECT_EQ(StoredValue(0), QStringLiteral("100"));
    EXPECT_FALSE(BoxShown(2249));

    // Reload closes the window and opens the MMC afresh from the file.
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Mmc(), kMmc);
    EXPECT_EQ(OpenSheetCount(), 1);
    ASSERT_EQ(reloaded->grdForm->Rows(), 4);
    EXPECT_EQ(reloaded->grdForm->TextMatrix(2, 1), QStringLiteral("45678"));
    EXPECT_EQ(reloaded->grdForm->TextMatrix(1, 1), QStringLiteral("100"));
    EXPECT_FALSE(BoxShown(2010));  // nothing left to save
}

TEST_F(SheetRoundTripTest, AFailedSaveKeepsTheSheetModifiedAndTheFileUnchanged)
{
    frmChild* sheet = OpenFromTree();
    ASSERT_NE(sheet, nullptr);
    TypeIntoCell(*sheet->grdForm, 3, QStringLiteral("7"));
    ASSERT_TRUE(gSheetModified);

    m_saverFails = true;
    sheet->ExcutetbrChildFunction(1);

    EXPECT_TRUE(BoxShown(2249));
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(StoredValue(2), QStringLiteral("300"));
    EXPECT_EQ(sheet->grdForm->TextMatrix(3, 1), QStringLiteral("7"));
}

}  // namespace
}  // namespace tlm::test
