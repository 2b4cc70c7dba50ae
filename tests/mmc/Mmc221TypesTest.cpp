// The per-station sheets 221 (type), 223 (setting) and 222 (destination of the type 1
// and 2 stations): their rows and cells, what the savers write back (values the sheet
// could not show kept), and their print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/ReferenceDatabases.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "mmc/200/Mmc200.h"
#include "sheet/mduSheet.h"

namespace tlm::test {
namespace {

// Used both as the LineType type of the three sheets and as the device of every port put in table
// 724, so that the plan's ports count as stations of these sheets. Changing only one of the two
// uses would leave the sheets without rows.
constexpr int kStationDevice = 7;

// Gives each test the same small world: three sheets with one fixed row and three columns, four
// item texts, and five ports with a gap in each tenant. Tables 221, 222 and 223 are filled by the
// tests themselves before Open or Load. With one fixed row, grid row r holds the r-th listed
// station, not port r.
class Mmc221TypesTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base set-up has to
        // be checked for here before its databases are used.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc200();
        {
            // The row is replaced through a connection of its own, and gLangRs is opened again
            // afterwards so that it reads the new text. The print test expects this '--' for
            // destination -32768.
            Database lang;
            ASSERT_TRUE(lang.Open(gLangDb.Path()));
            ASSERT_TRUE(lang.Execute(QStringLiteral("DELETE FROM lang_table WHERE lang_id = 10000")));
            ASSERT_TRUE(lang.Execute(QStringLiteral("INSERT INTO lang_table (lang_id, english) VALUES (10000, '--')")));
        }
        gLangRs = gLangDb.OpenQuery(QStringLiteral("SELECT * FROM lang_table"));
        gTreeItems.clear();
        for (int mmc : {221, 222, 223}) {
            TreeItem item;
            // The index is taken before the append, so the items get 0, 1 and 2, their positions
            // in gTreeItems.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 1;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            // Deleting first leaves exactly one LineType row for the sheet, whatever the reference
            // database held; sheet_draw and item_english are treated the same way.
            ExecReference(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("INSERT INTO LineType (mmc_no, type_cnt, type_1, country, "
                                         "\"System\", \"Version\") VALUES (?, 1, ?, ?, ?, ?)"),
                          {mmc, kStationDevice, kAll, kAll, kVersions});
            ExecReference(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', 2, 1, 3, 1, 1200, 300, 0, ?, ?, ?)"),
                          {mmc, kAll, kAll, kVersions});
            ExecReference(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc});
            // The codes have gaps on purpose: 9 and 255 have no item text here, and the tests use
            // both.
            Items(mmc, {{0, "Plain"}, {1, "Hunt"}, {2, "Night"}, {5, "Operator"}});
        }
        // Ports 0-4: numbers 201-205 in tenant 1 and 301-305 in tenant 2; port 3 has none in
        // tenant 2, port 4 none in tenant 1.
        Exec(QStringLiteral("DELETE FROM \"724\""));
        for (int port = 0; port < 5; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, port == 4 ? QVariant() : QVariant(QString::number(201 + port)),
                  port == 3 ? QVariant() : QVariant(QString::number(301 + port))});
    }

    static QStringList DataRows(const FlexGrid& grid)
    {
        QStringList rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            rows << grid.TextMatrix(r, 0) + "|" + grid.TextMatrix(r, 1) + "|" + grid.TextMatrix(r, 2);
        return rows;
    }

    static QStringList Rows(const QString& table)
    {
        QStringList rows;
        // Sorting by port makes the expected lists independent of the order in which the records
        // were inserted or saved.
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY port_no").arg(table));
        for (rs.MoveFirst(); rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            rows << rs.Text(0) + "," + (rs.IsNull(1) ? QStringLiteral("<null>") : rs.Text(1));
        return rows;
    }

    static QStringList Body(int mmc)
    {
        QStringList lines = Section(mmc);
        // The section's first line is dropped, then the empty lines at both ends; an empty line
        // between the printed ones would stay and fail the comparison. Each removal checks for an
        // empty list first, since removeFirst and removeLast need an element.
        if (!lines.isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

TEST_F(Mmc221TypesTest, CodesLoadAsItemTextsAndAnUnchangedSaveKeepsWhatTheSheetCouldNotShow)
{
    for (int mmc : {221, 223}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        // One record per case: 2 has a text, 255 shows as "Plain", and 9 shows as an empty cell.
        // Port 3 gets no record and shows "Plain" too, so a save must tell a shown default from an
        // edit.
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (0, 2), (1, 255), (2, 9), (4, 1)").arg(table));
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(DataRows(*grid), (QStringList{"0|201|Night", "1|202|Plain", "2|203|", "3|204|Plain"}));

        ASSERT_TRUE(Save(mmc));
        // Unchanged: every code as stored (the unset one too), no record added; port 4 has
        // no number in tenant 1 and is not listed.
        EXPECT_EQ(Rows(table), (QStringList{"0,2", "1,255", "2,9", "4,1"}));

        grid->SetTextMatrix(1, 2, QString());  // emptied: code 0
        grid->SetTextMatrix(2, 2, QStringLiteral("Operator"));
        // The valid edits in rows 1 and 2 are still pending, so the unchanged table after this
        // save shows that one unknown text holds back the whole sheet, not just its own row.
        grid->SetTextMatrix(4, 2, QStringLiteral("no such text"));  // nothing is saved
        EXPECT_FALSE(Save(mmc));
        EXPECT_EQ(Rows(table), (QStringList{"0,2", "1,255", "2,9", "4,1"}));
        grid->SetTextMatrix(4, 2, QStringLiteral("Plain"));
        ASSERT_TRUE(Save(mmc));
        // Port 2's cell is empty as well, but it was loaded so and keeps 9, while port 0's was
        // emptied by an edit and becomes 0.
        EXPECT_EQ(Rows(table), (QStringList{"0,0", "1,5", "2,9", "4,1"}));  // "Plain" as loaded: no record
        Load(mmc, 0);
        EXPECT_EQ(DataRows(*grid), (QStringList{"0|201|Plain", "1|202|Operator", "2|203|", "3|204|Plain"}));
    }
}

TEST_F(Mmc221TypesTest, DestinationRowsAreTheType1And2StationsOffLineAndTable222OnLine)
{
    // Port 1 has type 3, so off-line it gives no row although 222 holds a record for it; on-line
    // that record alone lists it.
    Exec(QStringLiteral("INSERT INTO \"221\" VALUES (4, 1), (1, 3), (2, 2), (0, 1)"));
    Exec(QStringLiteral("INSERT INTO \"222\" VALUES (0, 3), (2, -32768), (1, 77)"));
    FlexGrid* grid = Open(222);
    ASSERT_TRUE(grid);
    struct Case {
        bool onLine;
        int tenant;
        QStringList rows;
    };
    const Case cases[] = {
        {false, 0, {"0|201|204", "2|203|"}},            // port 4 has no number in tenant 1
        {false, 1, {"0|301|", "2|303|", "4|305|"}},     // port 3 has none in tenant 2
        {true, 0, {"0|201|204", "1|202|", "2|203|"}},   // port 77 is not in the plan
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on-line " << c.onLine << ", tenant " << c.tenant);
        // Load reads this global, so it is set before each Load. It is cleared after the loop, as
        // on-line the records still in 222 would give rows even with 221 empty.
        gOnLine = c.onLine;
        Load(222, c.tenant);
        EXPECT_EQ(DataRows(*grid), c.rows);
    }
    gOnLine = false;

    Exec(QStringLiteral("DELETE FROM \"221\""));
    Load(222, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

TEST_F(Mmc221TypesTest, DestinationsAreStoredAsPortsOfTheSheetsTenant)
{
    Exec(QStringLiteral("INSERT INTO \"221\" VALUES (0, 1), (2, 2), (4, 2)"));
    Exec(QStringLiteral("INSERT INTO \"222\" VALUES (0, 3), (2, 1)"));
    FlexGrid* grid = Open(222);
    ASSERT_TRUE(grid);
    Load(222, 1);
    ASSERT_EQ(DataRows(*grid), (QStringList{"0|301|", "2|303|302", "4|305|"}));
    // Port 0's destination has no number in tenant 2: shown empty and kept.
    grid->SetTextMatrix(3, 2, QStringLiteral("305"));
    // The typed number is looked up in tenant 2, where 305 is port 4, so port 4's record names
    // port 4 itself.
    ASSERT_TRUE(Save(222, 1));
    EXPECT_EQ(Rows(QStringLiteral("222")), (QStringList{"0,3", "2,1", "4,4"}));

    Load(222, 0);
    // Port 4 has no row in tenant 1, yet its record 4,4 has to survive the save below.
    ASSERT_EQ(DataRows(*grid), (QStringList{"0|201|204", "2|203|202"}));
    grid->SetTextMatrix(1, 2, QString());                 // emptied: none
    // Unlike an unknown item text on 221 and 223, an unknown number does not refuse the save: port
    // 2 keeps destination 1, and the edit of port 0 is still written.
    grid->SetTextMatrix(2, 2, QStringLiteral("301"));     // a number only tenant 2 has: kept
    ASSERT_TRUE(Save(222, 0));
    EXPECT_EQ(Rows(QStringLiteral("222")), (QStringList{"0,-32768", "2,1", "4,4"}));
}

TEST_F(Mmc221TypesTest, PrintFileShowsTenant1NumbersAndCountsOnlyThePrintedStations)
{
    Exec(QStringLiteral("INSERT INTO \"221\" VALUES (4, 1), (0, 2), (1, 255), (2, 5), (3, 0)"));
    // Three cells of 25 characters fill a line. Port 4 comes first in the table but is not
    // printed; if it were counted, the line would break after 202 instead of 203.
    EXPECT_TEXT(Body(221), (QStringList{FillTo("( 201) Night", 25) + FillTo("( 202) Plain", 25)
                                            + FillTo("( 203) Operator", 25),
                                        FillTo("( 204) Plain", 25)}));

    Exec(QStringLiteral("INSERT INTO \"222\" VALUES (0, 3), (4, 1), (2, -32768), (1, 77)"));
    // The stations follow the order of the inserts, 201, 203, 202, not their numbers. Destination
    // -32768 prints as '--', whereas port 77, which is not in the plan, leaves a blank.
    EXPECT_TEXT(Body(222), QStringList{FillTo("( 201) 204", 14) + FillTo("( 203) --", 14) + FillTo("( 202) ", 14)});

    Exec(QStringLiteral("INSERT INTO \"223\" VALUES (0, 1), (1, 2), (2, 9), (3, 255)"));
    // Code 9 has no text but still takes its place, with the number followed by 12 blanks.
    EXPECT_TEXT(Body(223), QStringList{"( 201) " + FillTo("Hunt", 12) + "( 202) " + FillTo("Night", 12) + "( 203) "
                                       + FillTo("", 12) + "( 204) " + FillTo("Plain", 12)});
}

TEST_F(Mmc221TypesTest, ADestinationTypedInTheGridIsSavedAsItsPortAndReloaded)
{
    // Clearing the edit rules of sheet 222 leaves the row inserted below as the only one that can
    // act on the typed keys.
    for (const char* table : {"KeyPressEdit", "BeforeEdit", "AfterEdit"})
        ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 222").arg(QString::fromLatin1(table)));
    ExecReference(QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_2, country, "
                                 "\"System\", \"Version\") VALUES (222, 0, '002', 4, ?, ?, ?)"),
                  {kAll, kAll, kVersions});
    // Port 3 (204) is of the type the destinations are chosen from.
    Exec(QStringLiteral("INSERT INTO \"221\" VALUES (0, 1), (1, 2), (3, 5)"));
    FlexGrid* grid = Open(222);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    grid->UserMoveTo(1, 2);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    // Four characters just fit the length limit of 4. Backspace (8) then removes the 9 and Enter
    // (13) ends the edit, leaving 204, which is port 3 in tenant 1.
    for (QChar key : QStringLiteral("2049"))
        grid->SendEditKey(key.unicode());
    grid->SendEditKey(8);
    grid->SendEditKey(13);
    EXPECT_EQ(grid->TextMatrix(1, 2), "204");

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(Rows(QStringLiteral("222")), (QStringList{"0,3"}));  // the other station left as loaded
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    // The sheet is fetched anew after the events have run; the earlier sheet and grid pointers are
    // not used past the reload.
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(DataRows(*reloaded->grdForm), (QStringList{"0|201|204", "1|202|"}));
}

class Mmc221PreviewTest : public PreviewFixture {};

TEST_F(Mmc221PreviewTest, ThreeShownStationsALine)
{
    // Row 2, station 202, is the hidden one. It takes no place in the line, so 204 still fits as
    // the third station and only 205 moves to the second line.
    SetGrid({"Port|Station|Type", "0|201|Night", "1|202|Plain", "2|203|Hunt", "3|204|Plain", "4|205|Hunt"}, 1, 2,
            {2});
    EXPECT_TEXT(Build(221), (QStringList{"( 201) " + FillTo("Night", 21) + "( 203) " + FillTo("Hunt", 21) + "( 204) "
                                             + FillTo("Plain", 21),
                                         "( 205) " + FillTo("Hunt", 21)}));
}

}  // namespace
}  // namespace tlm::test
