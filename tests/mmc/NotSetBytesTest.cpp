// Byte columns the system holds as 255 ("not set"), as a file holds them after an upload of
// a new file or a download: the sheets of 8455, 837 and 8370 show those texts and addresses
// empty, a save that leaves them alone keeps the 255s, and an address typed there is stored.

#include "mmc/Wireless840Fixture.h"

#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class NotSetBytesTest : public Wireless840Fixture {
protected:
    void SetUp() override
    {
        Wireless840Fixture::SetUp();
        if (HasFatalFailure())
            return;
        AddToTree(837, 3);
        AddToTree(8370, 3);
        Exec(QStringLiteral("DELETE FROM \"837\""));
        gWbsType = 0;
    }

    // A record of the table whose every column after the keys holds 255.
    static void InsertNotSet(const QString& table, const QList<QPair<int, QVariant>>& keys)
    {
        const int count = ColumnCount(table);
        QList<QPair<int, QVariant>> fields = keys;
        for (int p = int(keys.size()); p < count; ++p)
            fields.append({p, 255});
        InsertAt(table, count, fields);
    }

    // The sheet of the MMC opened from the tree, its group selector then set to the page as
    // the user picks it.
    FlexGrid* OpenPage(int mmc, int group)
    {
        FlexGrid* grid = Open(mmc);
        if (!grid)
            return nullptr;
        frmChild* sheet = ActiveSheet();
        if (group != sheet->cboGroup->currentIndex()) {
            sheet->cboGroup->setCurrentIndex(group);
            sheet->cboGroup_Click();
        }
        return sheet->grdForm;
    }

    static void CloseSheets()
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
};

TEST_F(NotSetBytesTest, TextsAndAddressesHeldAsNotSetShowEmpty)
{
    InsertNotSet(QStringLiteral("8455"), {{0, 0}, {1, 0}});
    InsertNotSet(QStringLiteral("8455"), {{0, 0}, {1, 1}});
    InsertNotSet(QStringLiteral("8455"), {{0, 2}, {1, 0}});
    for (int item = 0; item <= 4; ++item)
        InsertNotSet(QStringLiteral("837"), {{0, item}});

    struct Case {
        int mmc;
        int group;
        int col;
        QList<int> rows;  // the texts and addresses of the page
    };
    const Case cases[] = {
        {8455, 0, 2, {1, 2, 4, 5, 6, 7, 28, 41, 42}},  // WLAN: names, addresses
        {8455, 2, 2, {121, 122, 123, 125}},             // a base station
        {837, 0, 1, {1, 6, 23, 24, 27}},                 // local name, proxy, server, backup, outbound
        {8370, 0, 1, {1, 6}},                            // SIP Option
        {8370, 2, 1, {3, 4, 7}},                         // SVR Option: Server, Backup, Outbound IP
        {8370, 1, 1, {1}},                               // SIP URI
        {8370, 3, 1, {1}},                               // Server URI 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mmc << " page " << c.group);
        FlexGrid* grid = OpenPage(c.mmc, c.group);
        ASSERT_NE(grid, nullptr);
        for (int r : c.rows)
            EXPECT_EQ(grid->TextMatrix(r, c.col).toStdString(), "") << "row " << r << " (" << grid->TextMatrix(r, 0).toStdString() << ")";
        CloseSheets();
    }
}

// The rows left as loaded keep their 255s through a save of another row's edit; a Server IP
// typed on the server page is stored as typed, and a name typed on the WLAN page too.
TEST_F(NotSetBytesTest, SaveKeepsWhatWasLeftAndStoresWhatWasTyped)
{
    InsertNotSet(QStringLiteral("8455"), {{0, 0}, {1, 0}});
    InsertNotSet(QStringLiteral("8455"), {{0, 0}, {1, 1}});
    InsertNotSet(QStringLiteral("837"), {{0, 2}});

    FlexGrid* grid = OpenPage(8455, 0);
    ASSERT_NE(grid, nullptr);
    TypeInto(*grid, 2, 2, QStringLiteral("AB"));
    ASSERT_TRUE(Save(8455, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT option_2, option_7, option_8, option_9, option_10, option_14, option_29, "
                                       "option_30, option_33, option_52, option_55 FROM \"8455\" WHERE item_no = 0 "
                                       "AND wbs_no = 0")),
              QStringList{"255,255,65,66,32,255,255,255,255,255,255"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT option_2, option_5, option_6, option_17 FROM \"8455\" "
                                       "WHERE item_no = 0 AND wbs_no = 1")),
              QStringList{"255,255,255,255"});
    CloseSheets();

    for (int mmc : {837, 8370}) {
        SCOPED_TRACE(mmc);
        Exec(QStringLiteral("UPDATE \"837\" SET data_4 = 255, data_5 = 255, data_6 = 255, data_7 = 255"));
        grid = OpenPage(mmc, mmc == 837 ? 0 : 2);
        ASSERT_NE(grid, nullptr);
        const int serverIp = mmc == 837 ? 23 : 3;
        TypeInto(*grid, serverIp, 1, QStringLiteral("010000000001"));
        EXPECT_EQ(grid->TextMatrix(serverIp, 1), QStringLiteral("10.0.0.1"));
        ASSERT_TRUE(Save(mmc, 0, mmc == 837 ? 0 : 2));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_4, data_5, data_6, data_7, data_8, data_11, data_14, data_17 "
                                           "FROM \"837\" WHERE item = 2")),
                  QStringList{"10,0,0,1,255,255,255,255"});
        CloseSheets();
    }
}

}  // namespace
}  // namespace tlm::test
