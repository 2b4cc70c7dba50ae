// The port copy of the numbering plan is built again only when what it was built from
// changed. Every opening of the sheet must still show the file as it is now, whatever
// changed it in between, and never an edit that was not saved.

#include "mmc/DialPlanFixture.h"

#include "transfer/TableCodec.h"

#include <functional>

namespace tlm::test {
namespace {

class DialPlanCopyTest : public DialPlanFixture {
protected:
    // Closes every sheet and opens the numbering plan again: what it shows as the tenant 1
    // number of a port of CABINET-1.
    QString ShownNumber(int port = 0)
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        frmChild* sheet = Open(724);
        if (!sheet)
            return QStringLiteral("<no sheet>");
        const int group = sheet->cboGroup->findText(QStringLiteral("CABINET-1"));
        if (group < 0)
            return QStringLiteral("<no group>");
        sheet->cboGroup->setCurrentIndex(group);
        sheet->cboGroup_Click();
        const FlexGrid& grid = *sheet->grdForm;
        const int row = RowOfPort(grid, port);
        if (row < 0)
            return QStringLiteral("<not listed>");
        EXPECT_EQ(gDialPlanPorts.value(port).tenant1_no, grid.TextMatrix(row, 5));
        return grid.TextMatrix(row, 5);
    }

    static void Run(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    static void SetNumber(const QString& number)
    {
        Run(QStringLiteral("UPDATE \"724\" SET tenant1_no = ? WHERE port_no = 0"), {number});
    }
};

TEST_F(DialPlanCopyTest, EveryOpeningShowsTheFileAsItIsNow)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QVariant());
    AddPlanRow(1, 1, QStringLiteral("202"), QVariant());
    ASSERT_EQ(ShownNumber(), QStringLiteral("201"));

    // Each step changes the file (or only the copy) and tells what the next opening shows.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* shown;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, "201"},
        {"an edit of the copy that was not saved",
         [] { gDialPlanPorts[0].tenant1_no = QStringLiteral("299"); }, "201"},
        {"a row written through the file's connection", [] { SetNumber(QStringLiteral("210")); }, "210"},
        {"the same number written again", [] { SetNumber(QStringLiteral("210")); }, "210"},
        {"a row written, shown, and rolled back",
         [this] {
             ASSERT_TRUE(gCustomerDb.BeginTransaction());
             SetNumber(QStringLiteral("298"));
             EXPECT_EQ(ShownNumber(), QStringLiteral("298"));
             ASSERT_TRUE(gCustomerDb.Rollback());
         },
         "210"},
        {"a row written, shown, and rolled back to a savepoint",
         [this] {
             ASSERT_TRUE(gCustomerDb.BeginTransaction());
             Run(QStringLiteral("SAVEPOINT plan"));
             SetNumber(QStringLiteral("297"));
             EXPECT_EQ(ShownNumber(), QStringLiteral("297"));
             Run(QStringLiteral("ROLLBACK TO SAVEPOINT plan"));
             Run(QStringLiteral("RELEASE SAVEPOINT plan"));
             ASSERT_TRUE(gCustomerDb.Commit());
         },
         "210"},
        {"a commit of another connection to the file",
         [] {
             Database other;
             ASSERT_TRUE(other.Open(gCustomerDb.Path()));
             ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '220' WHERE port_no = 0")));
         },
         "220"},
        {"the sheet's own save",
         [] {
             frmChild* sheet = ActiveSheet();
             ASSERT_NE(sheet, nullptr);
             gDialPlanPorts[0].tenant1_no = QStringLiteral("230");
             sheet->ExcutetbrChildFunction(1);
         },
         "230"},
        {"table 724 replaced by the records of a download",
         [] {
             const QByteArray image = QByteArray::fromHex("0000") + "240 " + "    " + QByteArray::fromHex("0001")
                                      + "241 " + "    ";
             ASSERT_TRUE(DecodeTableImage(gCustomerDb, 118, image));
         },
         "240"},
        {"table 724 dropped and made again, empty",
         [] {
             const QString schema = gCustomerDb
                                         .Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '724'"))
                                         .toString();
             ASSERT_FALSE(schema.isEmpty());
             ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("724")));
             Run(schema);
         },
         "<not listed>"},
        {"another file opened",
         [this] {
             ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("other.tlm")), true));
             AddPlanRow(0, 1, QStringLiteral("250"), QVariant());
         },
         "250"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(ShownNumber(), QString::fromLatin1(step.shown));
    }
}

TEST_F(DialPlanCopyTest, OpeningFollowsTheReferenceRowsAndTheOpenData)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QVariant());
    ASSERT_EQ(ShownNumber(), QStringLiteral("201"));

    // A group renamed in the reference database.
    Exec(QStringLiteral("UPDATE port_info SET system = 'CABINET-ONE' WHERE syskind = 7 AND cabinet = 200"));
    EXPECT_EQ(ShownNumber(), QStringLiteral("<no group>"));
    frmChild* sheet = ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cboGroup->itemText(0), QStringLiteral("CABINET-ONE"));
    Exec(QStringLiteral("UPDATE port_info SET system = 'CABINET-1' WHERE syskind = 7 AND cabinet = 200"));
    EXPECT_EQ(ShownNumber(), QStringLiteral("201"));

    // A version the group does not apply to: the group is not offered.
    Exec(QStringLiteral("UPDATE port_info SET \"Version\" = '0000000304' WHERE syskind = 7 AND cabinet = 200"));
    gDbVersion = 304;
    EXPECT_EQ(ShownNumber(), QStringLiteral("201"));
    gDbVersion = 305;
    EXPECT_EQ(ShownNumber(), QStringLiteral("<no group>"));
}

}  // namespace
}  // namespace tlm::test
