// The pages of the SIP sheet (8370, one sheet on table 837 whose group list picks the record):
// each page its own rows and captions, and the same stored bytes worded as the 837 sheet words
// them.

#include "mmc/TablesSheetFixture.h"

#include "sheet/frmChild.h"

#include <QComboBox>

#include <string>

namespace tlm::test {
namespace {

class Mmc8370PagesTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({8370});
        Exec(QStringLiteral("DELETE FROM \"837\""));
    }
};

// Each page of the SIP sheet, picked from its group list, shows only its own rows under its
// own captions: a server address typed on "SVR Option" stands in a row captioned as one.
TEST_F(Mmc8370PagesTest, SipPagesShowTheirOwnCaptionsAndRows)
{
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    frmChild* sheet = ActiveSheet();
    const QStringList sipOption{"Local Name",    "Transport",    "Session",     "Mode",        "Auth Type",
                                "Proxy Domain",  "SIP Port",     "RTP Port",    "Register Time", "Session Time",
                                "Retry Count",   "Timer T1",     "Timer T2",    "Timer T4",    "Timer B",
                                "Keep Alive",    "Media Port",   "Alt Port",    "Max Sessions", "DTMF Type"};
    const struct {
        int group;
        QStringList captions;
    } pages[] = {
        {2, {"Server Use", "Server Backup", "Server IP", "Backup IP", "Server Type", "Server Mode", "Outbound IP"}},
        {1, {"SIP URI"}},
        {3, {"Server URI 1"}},
        {0, sipOption},
        {4, {"Server URI 2"}},
        {2, {"Server Use", "Server Backup", "Server IP", "Backup IP", "Server Type", "Server Mode", "Outbound IP"}},
        {0, sipOption},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.group);
        sheet->cboGroup->setCurrentIndex(page.group);
        sheet->cboGroup_Click();
        QStringList captions;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            captions << grid->TextMatrix(r, 0);
        EXPECT_EQ(captions.join('|').toStdString(), page.captions.join('|').toStdString());
        EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("Setting"));
        EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Value"));
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            EXPECT_EQ(grid->RowHeight(r), grid->RowHeight(grid->FixedRows())) << r;
    }
}

// The SIP sheet and the 837 sheet show the same stored bytes of items 0 and 2 under the same
// captions and as the same texts: "SIP Option" rows 1-20 are 837's rows 1-20, "SVR Option"
// rows 1-7 are 837's rows 21-27, with a record and without one.
TEST_F(Mmc8370PagesTest, SipPagesWordTheRecordsAs837Does)
{
    AddToTree(837, 3);
    const auto rowsOf = [](const FlexGrid& grid, int first, int last) {
        QStringList rows;
        for (int r = first; r <= last; ++r)
            rows << grid.TextMatrix(r, 0) + QStringLiteral(" = ") + grid.TextMatrix(r, 1);
        return rows.join('\n').toStdString();
    };
    const auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        FlexGrid* sip = Open(8370);
        ASSERT_NE(sip, nullptr);
        const std::string sipOption = rowsOf(*sip, 1, 20);
        Load(8370, 0, 2);
        const std::string serverOption = rowsOf(*sip, 1, 7);
        FlexGrid* own = Open(837);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(sipOption, rowsOf(*own, 1, 20));
        EXPECT_EQ(serverOption, rowsOf(*own, 21, 27));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    };
    compare("no records: the defaults");
    Exec("INSERT INTO \"837\" (item, data_2, data_3, data_16, data_17, data_18, data_19, data_38, data_39, data_42, "
         "data_43, data_52, data_53, data_58, data_59) VALUES (0, 80, 67, 1, 1, 1, 2, 19, 196, 9, 10, 11, 12, 4, 2)");
    Exec("INSERT INTO \"837\" (item, data_2, data_3, data_4, data_5, data_6, data_7, data_12, data_13) "
         "VALUES (2, 1, 0, 10, 0, 0, 9, 1, 1)");
    compare("records of items 0 and 2");
}

}  // namespace
}  // namespace tlm::test
