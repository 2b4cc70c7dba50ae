// The conference group sheet 118: one station at a time from the stations MMC 612 marks,
// members shown by their numbers in the sheet's tenant, the station's five groups replaced
// as a whole on save, and its print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "mmc/110/Mmc110.h"
#include "sheet/SheetCombos.h"

#include <QComboBox>

namespace tlm::test {
namespace {

// Loads a station's five conference groups into a grid, edits them and reads table 118 back, where
// members are stored as ports and shown as station numbers. A load turns a port into its number
// for the sheet's tenant and a save looks the typed number up again, with -32768 standing for no
// member. A port without a number in that tenant shows blank, so the save has to tell such a cell
// from one the user cleared. As in the grid, groups are stored from 0 and shown from 1. The print
// tests read the tables and the preview test a grid of its own.
constexpr int kStationDevice = 7;

// Sets up four stations, of which port 3 exists in tenant 1 only. That one port lets the tests
// compare a member that shows with one that cannot be shown.
class Mmc118SheetTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc110();
        gTreeItems.clear();
        // Two heading rows and five groups make 7 rows. The 10 columns are the group number, the
        // name and four pairs of member and text, so member n is in column 2 * n and its text in
        // the next.
        AddOwnSheet({118, 2, 1, 10, 7}, 1, kStationDevice, {QStringLiteral("excep_info")}, 1200, QStringLiteral("11"));
        ExecReference(QStringLiteral("INSERT INTO excep_info (mmc_no, list_kind, list_range, country, \"System\", "
                                     "\"Version\") VALUES (118, 1, '', ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"612\""));
        for (int port = 0; port < 4; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
        // Port 3 is numbered in tenant 1 only.
        Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE port_no = 3"));
        // The marked stations are ports 0 and 1, so in these tests the selector index and the port
        // happen to be equal.
        Exec(QStringLiteral("INSERT INTO \"612\" VALUES (0, 1), (1, 1)"));
    }

    // The selector filled for the tenant, then the sheet loaded for its entry index.
    static void LoadStation(int tenant, int index)
    {
        std::int16_t m = 118;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        // The selector has to be filled for the tenant before the load uses an index into it.
        FillSheetCombos(m, t, g);
        LoadSheetData(m, t, g);
    }
    // Saves what the grid holds now. The tenant matters here, as it decides which station a typed
    // number stands for.
    static bool SaveStation(int tenant, int index)
    {
        std::int16_t m = 118;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        return SaveSheetData(m, t, g);
    }

    // The rows of the port in grp_no order, fields from grp_no on joined by ",".
    static QStringList Groups(int port)
    {
        // The port is left out, so a result starts with the stored group number, one below the
        // number on the sheet. Null is written as "<null>", apart from an empty text, because
        // edited and newly added groups differ in just that.
        QStringList rows;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"118\" WHERE port_no = ? ORDER BY grp_no"),
                                             {port});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 1; i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }

    // Takes the whole row with the group number in front, which also shows that the load numbered
    // the groups.
    static QString RowText(const FlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells.join(QLatin1Char('|'));
    }
};

// Checks how stored ports become numbers in both tenants, and that a text shows even when its
// member is blank.
TEST_F(Mmc118SheetTest, MembersShowTheirNumbersInTheSheetsTenant)
{
    // One group with four kinds of member: port 0 is a known station, -32768 is no member, port 3
    // has a number in tenant 1 only, and port 9 is no station. The text "Outside" belongs to the
    // empty member.
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (1, 0, 5, ' Sales ', 0, NULL, -32768, 'Outside', 3, 'Boss', "
                        "9, NULL)"));
    // A group of Null fields must load as a blank row, just like the groups that have no record.
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (1, 3, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(118);
    ASSERT_TRUE(grid);
    ASSERT_EQ(ActiveSheet()->cboGroup->count(), 2);
    LoadStation(0, 1);
    ASSERT_EQ(grid->Rows(), 7);
    struct Case {
        int tenant;
        int row;
        QString cells;
    };
    // Port 3 reads 204 for tenant 1 and blank for tenant 2, while its text "Boss" shows in both.
    for (const Case& c : {Case{0, 2, "1|Sales|201|||Outside|204|Boss||"}, Case{1, 2, "1|Sales|301|||Outside||Boss||"},
                          Case{0, 3, "2|||||||||"}, Case{0, 5, "4|||||||||"}, Case{0, 6, "5|||||||||"}}) {
        SCOPED_TRACE(testing::Message() << c.tenant << " row " << c.row);
        LoadStation(c.tenant, 1);
        EXPECT_EQ(RowText(*grid, c.row), c.cells);
    }
}

// Edits on the tenant-2 sheet, where one member cannot be seen, and then on the tenant-1 sheet,
// where it can. The hidden member must survive the first save and go with the second, when it is
// really cleared.
TEST_F(Mmc118SheetTest, ASaveWritesTheEditedGroupsAndKeepsWhatTheSheetCouldNotShow)
{
    // Member 2 is port 3, the one tenant 2 cannot show. The 5 in the third field is not on the
    // sheet and must come through the save.
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (1, 0, 5, 'Sales', 0, NULL, 3, 'Boss', 2, NULL, -32768, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (1, 7, 5, 'Beyond', 0, NULL, 0, NULL, 0, NULL, 0, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (0, 0, 5, 'Other', 1, NULL, 1, NULL, 1, NULL, 1, NULL)"));
    FlexGrid* grid = Open(118);
    ASSERT_TRUE(grid);
    LoadStation(1, 1);  // tenant 2: port 3 has no number there
    EXPECT_EQ(RowText(*grid, 2), "1|Sales|301|||Boss|303|||");
    // Without the outer blanks the name has 17 characters and is cut to 16, which drops the last
    // "e".
    grid->SetTextMatrix(2, 1, QStringLiteral("  A name of 17 byte  "));
    // Column 8 is member 4. In tenant 2 the number 302 is port 1, so 1 is what gets stored.
    grid->SetTextMatrix(2, 8, QStringLiteral("302"));
    grid->SetTextMatrix(3, 2, QStringLiteral("999"));  // no port has it in tenant 2
    // The text has 19 characters and 18 of them are stored, two more than a name may have.
    grid->SetTextMatrix(3, 3, QStringLiteral("A text nineteen chr"));
    ASSERT_TRUE(SaveStation(1, 1));
    // Group 0 is edited in place (member 2, shown blank, keeps its port); group 1 is new,
    // every cell as shown; the groups left as loaded and the one beyond the sheet stay.
    EXPECT_EQ(Groups(1), (QStringList{"0,5,A name of 17 byt,0,<null>,3,Boss,2,<null>,1,<null>",
                                      "1,<null>,,-32768,A text nineteen ch,-32768,,-32768,,-32768,",
                                      "7,5,Beyond,0,<null>,0,<null>,0,<null>,0,<null>"}));
    EXPECT_EQ(Groups(0), (QStringList{"0,5,Other,1,<null>,1,<null>,1,<null>,1,<null>"}));

    // Cleared on the tenant-1 sheet, where it shows, the member goes.
    LoadStation(0, 1);
    // Confirms that the member shows here before it is cleared. Clearing a cell that was blank
    // already would prove nothing.
    EXPECT_EQ(grid->TextMatrix(2, 4), "204");
    grid->SetTextMatrix(2, 4, QString());
    ASSERT_TRUE(SaveStation(0, 1));
    // Now member 2 is -32768, while its text "Boss" stays, as that cell was not touched.
    EXPECT_EQ(Groups(1).front(), "0,5,A name of 17 byt,0,<null>,-32768,Boss,2,<null>,1,<null>");
}

// Types through the cell editor and then saves and reloads, so the editor takes part in the test
// as well as the load and the save.
TEST_F(Mmc118SheetTest, GroupsRoundTripThroughTheGridsEditor)
{
    // The installed rule rows: names and texts typed, member stations by their numbers,
    // which must be those of stations the members' line types hold (port 4 is one).
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (4, 25, '205', '305')"));
    FlexGrid* grid = Open(118);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(sheet->cboGroup->currentText(), "201");
    // Opens the editor of one cell, types the keys and commits with 13, the Enter key. It returns
    // nothing, which ASSERT_TRUE needs, and names the cell if the editor does not open.
    const auto type = [grid](int row, int col, const QString& keys) {
        grid->UserMoveTo(row, col);
        grid->UserClick();
        grid->UserDblClick();
        ASSERT_TRUE(grid->IsEditing()) << row << "," << col;
        for (QChar key : keys)
            grid->SendEditKey(key.unicode());
        grid->SendEditKey(13);
    };
    type(2, 1, QStringLiteral("Sales team"));
    type(2, 2, QStringLiteral("205"));
    type(2, 3, QStringLiteral("Boss"));
    // Gives the second group a text without a member, which must be stored and shown on its own.
    type(3, 5, QStringLiteral("Outside line"));
    EXPECT_EQ(RowText(*grid, 2), "1|Sales team|205|Boss||||||");

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    // Both groups are new, so their blank texts are empty strings. The typed 205 is stored as its
    // port, 4.
    EXPECT_EQ(Groups(0), (QStringList{"0,<null>,Sales team,4,Boss,-32768,,-32768,,-32768,",
                                      "1,<null>,,-32768,,-32768,Outside line,-32768,,-32768,"}));
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    // Station 201 is the first in the selector, so the reloaded sheet shows its groups without
    // choosing it again.
    EXPECT_EQ(RowText(*reloaded->grdForm, 2), "1|Sales team|205|Boss||||||");
    EXPECT_EQ(RowText(*reloaded->grdForm, 3), "2|||||Outside line||||");
}

// The edit of group 0 comes before the refused add of group 4, and both belong to one save. The
// old name must be back after the failure.
TEST_F(Mmc118SheetTest, AFailedAddRollsTheEditBeforeItBack)
{
    Exec(QStringLiteral("INSERT INTO \"118\" VALUES (1, 0, 5, 'Kept', 0, NULL, -32768, NULL, -32768, NULL, -32768, NULL)"));
    FlexGrid* grid = Open(118);
    ASSERT_TRUE(grid);
    LoadStation(0, 1);
    grid->SetTextMatrix(2, 1, QStringLiteral("Edited"));
    // Row 6 is the last group row and has no record yet, so saving it needs an insert.
    grid->SetTextMatrix(6, 1, QStringLiteral("New"));  // group 4, refused
    // Refusing group 4 alone makes sure that the failure comes from this add.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"118\" WHEN NEW.grp_no = 4 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(SaveStation(0, 1));
    EXPECT_EQ(Groups(1), (QStringList{"0,5,Kept,0,<null>,-32768,<null>,-32768,<null>,-32768,<null>"}));
}

// ---- Print file and preview -----------------------------------------------------------------

class Mmc118PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }
    // A tenant number left out is stored as Null, which makes a station without a number in that
    // tenant.
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }
};

// Records are inserted out of order, by port and by group, to show that the print sorts them
// itself.
TEST_F(Mmc118PrintTest, StationsInPortOrderEachGroupWithItsMembersTwoToALine)
{
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Station(2, QVariant(), QStringLiteral("303"));  // no tenant-1 number: left out
    const QVariant none;
    // This stored group 2 prints as group 3. Its members cover the possible forms: port 0 with a
    // text gives "201-Desk", a text alone gives "Outside", port 1 alone gives "202", and neither
    // gives the Lang(10000) text.
    Insert(gCustomerDb, QStringLiteral("118"), {1, 2, 0, QStringLiteral(" Sales "), 0, QStringLiteral("Desk"), -32768,
                                                QStringLiteral("Outside"), 1, none, none, none});
    // A name of blanks prints as the Lang(10000) text. Member 1 is port 9, which has no station:
    // it prints blank and not as an unset member.
    Insert(gCustomerDb, QStringLiteral("118"), {1, 0, 0, QStringLiteral("  "), 9, none, -32768, none, -32768, none,
                                                -32768, QStringLiteral("x")});
    Insert(gCustomerDb, QStringLiteral("118"), {0, 4, 0, QStringLiteral("Last"), -32768, none, -32768, none, -32768,
                                                none, -32768, none});
    Insert(gCustomerDb, QStringLiteral("118"), {2, 0, 0, QStringLiteral("Gone"), 0, none, 0, none, 0, none, 0, none});
    const QString no = Lang(10000);
    const QString pad = Blanks(7);
    const auto group = [&](int n, const QString& name) {
        return pad + Lang(8258) + " : " + QString::number(n) + "   " + Lang(8257) + " : " + name;
    };
    // Members are filled to 35 characters, which keeps the two on a line in columns.
    const auto member = [&](int i, const QString& value) {
        return FillTo(Lang(8004) + QString::number(i) + " : " + value, 35);
    };
    // Station 201 comes first although its record was added later, and group 1 of station 202
    // comes before group 3. A station's groups without a record are not printed.
    EXPECT_TEXT(Section(118), (QStringList{QStringLiteral("[ MMC 118 ]"), QStringLiteral("( 201) "), group(5, "Last"),
                                           pad + member(1, no) + member(2, no), pad + member(3, no) + member(4, no),
                                           QStringLiteral("( 202) "), group(1, no),
                                           pad + member(1, "") + member(2, no), pad + member(3, no) + member(4, "x"),
                                           group(3, "Sales"), pad + member(1, "201-Desk") + member(2, "Outside"),
                                           pad + member(3, "202") + member(4, no), "", "", ""}));
}

class Mmc118PreviewTest : public PreviewFixture {};

// Takes the station from the selector text and the groups from the visible grid rows, with
// captions from the heading.
TEST_F(Mmc118PreviewTest, TheStationThenEachGroupWithTwoMembersToALine)
{
    form.groupText = QStringLiteral("202");
    // Row 3, the second group, is hidden and must be skipped. The last group is blank but visible,
    // so it prints with empty members, unlike a group without a record in the print file.
    SetGrid({"No|Name|M1|T1|M2|T2|M3|T3|M4|T4", "No|Name|n|t|n|t|n|t|n|t", "1|Sales|201|Desk||Outside|204|||",
             "2|Hidden||||||||", "3|||||||||"},
            2, 1, {3});
    const auto member = [](const QString& caption, const QString& value) {
        return caption + ": " + FillTo(value, 30);
    };
    // A member and its text are joined by a hyphen, and either one alone prints as it is. The fill
    // to 30 characters applies to the value, not to the caption.
    EXPECT_TEXT(Build(118), (QStringList{QStringLiteral("( 202) "), QStringLiteral(" ( 1) Name: Sales"),
                                         Blanks(6) + member("M1", "201-Desk") + member("M2", "Outside"),
                                         Blanks(6) + member("M3", "204") + member("M4", ""),
                                         QStringLiteral(" ( 3) Name: "), Blanks(6) + member("M1", "") + member("M2", ""),
                                         Blanks(6) + member("M3", "") + member("M4", "")}));
    // Column 4 holds member 2, and hiding it takes the text "Outside" away too. M3 then moves up
    // beside M1.
    form.grdPrint.SetColWidth(4, 0);  // a hidden member: the others close up
    EXPECT_TEXT(Build(118).mid(1, 3), (QStringList{QStringLiteral(" ( 1) Name: Sales"),
                                                   Blanks(6) + member("M1", "201-Desk") + member("M3", "204"),
                                                   Blanks(6) + member("M4", "")}));
}

}  // namespace
}  // namespace tlm::test
