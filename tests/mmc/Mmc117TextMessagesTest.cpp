// The text message sheet 117: one station at a time from the stations MMC 611 marks, its
// messages replaced as a whole on save, and its print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "mmc/110/Mmc110.h"
#include "sheet/SheetCombos.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tlm::test {
namespace {

// Fills a station selector, loads the chosen station's messages into a grid of five rows, edits
// and saves them, and reads table 117 back to see which records changed. The selector index counts
// the stations marked in table 611 and not the ports, so here index 0 is port 1 and index 1 is
// port 3. The selector has to be filled for a tenant before an index means anything, and load and
// save must use the same index. Messages are stored from 0 and shown from 1. The print tests write
// the tables directly, and the preview test brings its own grid.
constexpr int kStationDevice = 7;
// The slots hold the stored message numbers 0 to 4, shown as 1 to 5. With the one heading row
// above them, grid row r is stored message r - 1.
constexpr int kSlots = 5;

// Holds four stations, two of them marked, and helpers that load and save by selector index. Tests
// insert their messages by port, so keep the two counts apart: port 3 is index 1.
class Mmc117SheetTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc110();
        gTreeItems.clear();
        // One heading row and one fixed column, with two columns in all: the message number and
        // its text. The row count is fixed at the heading plus the slots, whatever the table
        // holds.
        AddOwnSheet({117, 1, 1, 2, 1 + kSlots}, 1, kStationDevice, {QStringLiteral("excep_info")}, 1200, QStringLiteral("11"));
        ExecReference(QStringLiteral("INSERT INTO excep_info (mmc_no, list_kind, list_range, country, \"System\", "
                                     "\"Version\") VALUES (117, 1, '', ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"611\""));
        // Ports 0 to 3 get 201 to 204 for tenant 1 and 301 to 304 for tenant 2.
        for (int port = 0; port < 4; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
        // Ports 1 and 3 may have text messages; port 2 is marked otherwise.
        Exec(QStringLiteral("INSERT INTO \"611\" VALUES (1, 1), (2, 0), (3, 1)"));
    }

    QComboBox* Group() const { return ActiveSheet()->cboGroup; }

    // The selector filled for the tenant, then the sheet loaded for its entry index.
    static void LoadStation(int tenant, int index)
    {
        std::int16_t m = 117;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        // The selector comes first, since the index passed to the load is a position in its list.
        FillSheetCombos(m, t, g);
        LoadSheetData(m, t, g);
    }
    // Saves the grid as it stands without filling the selector again, so the arguments must be
    // those of the last load.
    static bool SaveStation(int tenant, int index)
    {
        std::int16_t m = 117;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        return SaveSheetData(m, t, g);
    }

    // The rows of table 117 of the port in msg_no order: "msg_no:text", text "<null>" for Null.
    static QStringList Messages(int port)
    {
        QStringList rows;
        // Sorted by number, so the result does not depend on the order in which a save wrote the
        // records.
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT msg_no, msg_text, spare_2 FROM \"117\" WHERE port_no = ? ORDER BY msg_no"), {port});
        // The third value is added when it is not Null. Records put in by a test have it and those
        // added by a save do not, so "1:Old:7" is a kept record and "0:Twenty character" a new
        // one.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            rows << rs.Text(0) + ":" + (rs.IsNull(1) ? QStringLiteral("<null>") : rs.Text(1))
                        + (rs.IsNull(2) ? QString() : ":" + rs.Text(2));
        return rows;
    }

    // Reads a column below the heading rows, so element 0 of the result is the first message slot.
    static QStringList Column(const FlexGrid& grid, int c)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, c);
        return cells;
    }
};

// Checks that the selector lists the two marked stations and that each index brings up its own
// station's messages.
TEST_F(Mmc117SheetTest, OnlyMarkedStationsAreOfferedAndTheChosenOneLoads)
{
    // Port 3 gets two records with message number 1. The first one shows and "A later row" must
    // not replace it. The stored text also has outer blanks, which the cell drops.
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 1, 0, '  Back soon  ')"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 3, 0, '   ')"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 1, 0, 'A later row')"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (1, 0, 0, 'Other')"));
    FlexGrid* grid = Open(117);
    ASSERT_TRUE(grid);
    ASSERT_EQ(Group()->count(), 2);
    EXPECT_EQ(Group()->itemText(0), "202");
    EXPECT_EQ(Group()->itemText(1), "204");
    LoadStation(0, 1);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(*grid, 1), (QStringList{"", "Back soon", "", "", ""}));
    // Going back to the other station must clear the cells of the one before: "Back soon" may not
    // stay in the second slot.
    LoadStation(0, 0);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"Other", "", "", "", ""}));
}

// A save writes the slots that were edited and must leave alone the other slots, the records above
// the last slot and the other stations.
TEST_F(Mmc117SheetTest, ASaveWritesTheEditedMessagesAndKeepsTheOthers)
{
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 1, 7, 'Old')"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 9, 7, 'Beyond the slots')"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (1, 0, 7, 'Other')"));
    FlexGrid* grid = Open(117);
    ASSERT_TRUE(grid);
    LoadStation(0, 1);
    // Without the outer blanks this is 19 characters, of which 16 are stored: "Twenty character".
    // Row 1 is message 0, which had no record, so the save has to add one.
    grid->SetTextMatrix(1, 1, QStringLiteral("  Twenty characters!!  "));
    ASSERT_TRUE(SaveStation(0, 1));
    // The edited message is added; the slots left as loaded and the row beyond the slots stay.
    EXPECT_EQ(Messages(3), (QStringList{"0:Twenty character", "1:Old:7", "9:Beyond the slots:7"}));
    EXPECT_EQ(Messages(1), (QStringList{"0:Other:7"}));

    // The tenant-2 sheet reaches the same station by its tenant-2 number.
    LoadStation(1, 1);
    EXPECT_EQ(Group()->itemText(1), "304");
    // The message recorded for port 3 shows on the tenant-2 sheet too, because the table goes by
    // port and not by tenant.
    EXPECT_EQ(grid->TextMatrix(2, 1), "Old");
}

// Walks through the sheet as a user does: picks the second station, types in the cell editor,
// saves, reloads and picks the station again.
TEST_F(Mmc117SheetTest, AMessageRoundTripsThroughTheSelectorAndTheGridsEditor)
{
    // The installed rule rows: a message of 16 characters at most.
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 0, 0, 'First')"));
    FlexGrid* grid = Open(117);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(Group()->currentText(), "202");
    {
        // Blocks the selector's signals while the index is set, so the station is loaded by the
        // direct cboGroup_Click call after the block and not by a signal as well.
        const QSignalBlocker block(Group());
        Group()->setCurrentIndex(1);
    }
    sheet->cboGroup_Click();
    ASSERT_EQ(Column(*grid, 1), (QStringList{"First", "", "", "", ""}));

    grid->UserMoveTo(2, 1);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    // Twenty keys are sent and the editor takes the first 16, which end exactly after "twenty".
    for (QChar key : QStringLiteral("A text of twenty chr"))
        grid->SendEditKey(key.unicode());
    grid->SendEditKey(13);
    EXPECT_EQ(grid->TextMatrix(2, 1), "A text of twenty");

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    // The untouched "First" still has its 0, while the typed message was added with that field
    // Null.
    EXPECT_EQ(Messages(3), (QStringList{"0:First:0", "1:A text of twenty"}));
    // Port 1 was the station shown when the sheet opened. Nothing may be written to it after the
    // selector has moved on.
    EXPECT_TRUE(Messages(1).isEmpty());
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    // The reloaded sheet starts again at the first station.
    EXPECT_EQ(reloaded->cboGroup->currentText(), "202");
    EXPECT_EQ(Column(*reloaded->grdForm, 1), (QStringList{"", "", "", "", ""}));
    {
        const QSignalBlocker block(reloaded->cboGroup);
        reloaded->cboGroup->setCurrentIndex(1);
    }
    reloaded->cboGroup_Click();
    // Both messages come back once the station is chosen again, so the text went to port 3 and not
    // just to the grid.
    EXPECT_EQ(Column(*reloaded->grdForm, 1), (QStringList{"First", "A text of twenty", "", "", ""}));
}

// The save changes message 0 and then fails to add message 3. Finding "Kept" afterwards shows that
// the change was taken back with the failed add.
TEST_F(Mmc117SheetTest, AFailedAddRollsTheEditBeforeItBack)
{
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 0, 0, 'Kept')"));
    FlexGrid* grid = Open(117);
    ASSERT_TRUE(grid);
    LoadStation(0, 1);
    grid->SetTextMatrix(1, 1, QStringLiteral("Edited"));
    grid->SetTextMatrix(4, 1, QStringLiteral("New"));  // message 3, refused
    // The trigger refuses message 3 alone, so no other write of this save can be the cause of the
    // failure.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"117\" WHEN NEW.msg_no = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(SaveStation(0, 1));
    EXPECT_EQ(Messages(3), (QStringList{"0:Kept:0"}));
}

// With no station marked the selector is empty and there is no port to load or save for. The sheet
// must still open, and saving it must leave the table as it was.
TEST_F(Mmc117SheetTest, WithoutMarkedStationsTheSheetHasNoRowsAndSavesNothing)
{
    Exec(QStringLiteral("UPDATE \"611\" SET assigned = 0"));
    Exec(QStringLiteral("INSERT INTO \"117\" VALUES (3, 0, 0, 'Kept')"));
    // Prepared before the sheet is opened, so that a message box at that point does not hold up
    // the test.
    AnswerBoxes({QMessageBox::Ok});
    FlexGrid* grid = Open(117);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Group()->count(), 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    std::int16_t m = 117;
    std::int16_t t = 0;
    std::int16_t g = 0;
    // Calls the save of this sheet group directly. Having nothing to write counts as success, so
    // the result is true.
    EXPECT_TRUE(SaveSheetMmc110(m, t, g));
    EXPECT_EQ(Messages(3), (QStringList{"0:Kept:0"}));
}

// ---- Print file and preview -----------------------------------------------------------------

class Mmc117PrintTest : public PrintFileFixture {
protected:
    // Removes the stations already in the table, so the printed section holds just those a test
    // adds.
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }
    // Takes the stored number, which prints one higher: 0 comes out as 01.
    static void Message(int port, const QVariant& number, const QVariant& text)
    {
        Insert(gCustomerDb, QStringLiteral("117"), {port, number, 0, text});
    }
};

// Checks the order of stations and messages, the break after three messages, and which records
// stay out of the print.
TEST_F(Mmc117PrintTest, StationsInPortOrderWithThreeMessagesToALine)
{
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Station(2, QVariant(), QStringLiteral("303"));  // no tenant-1 number: left out
    for (int n : {9, 8, 0})  // stored out of order: printed by number
        Message(1, n, QStringLiteral(" M%1 ").arg(n));
    // The number 255 is not a message and does not print, though the record has a text. The next
    // record is the opposite case: a valid number with a Null text prints with the Lang(10000)
    // text.
    Message(1, 255, QStringLiteral("Never"));
    Message(1, 2, QVariant());
    Message(0, 0, QStringLiteral("A"));
    Message(0, 1, QStringLiteral("B"));
    Message(0, 2, QStringLiteral("C"));
    // Neither record may print: port 2 has no tenant-1 number, and port 7 of the next line has no
    // station at all.
    Message(2, 0, QStringLiteral("Gone"));
    Message(7, 0, QStringLiteral("No port"));
    const QString none = Lang(10000);
    const QString pad = Blanks(7);
    // Station 202 has four messages to print, 0, 2, 8 and 9, so the fourth starts a new line. The
    // fields are 25 characters wide and stay in columns even where a number is skipped.
    EXPECT_TEXT(Section(117), (QStringList{QStringLiteral("[ MMC 117 ]"), QStringLiteral("( 201) "),
                                           pad + FillTo("01 : A", 25) + FillTo("02 : B", 25) + FillTo("03 : C", 25),
                                           QStringLiteral("( 202) "),
                                           pad + FillTo("01 : M0", 25) + FillTo("03 : " + none, 25) + FillTo("09 : M8", 25),
                                           pad + FillTo("10 : M9", 25), "", "", ""}));
}

class Mmc117PreviewTest : public PreviewFixture {};

// The station comes from the selector text and the slots from the grid's visible rows.
TEST_F(Mmc117PreviewTest, TheChosenStationThenThreeSlotsToALine)
{
    // The blanks around the number must not reach the output, which reads "( 204)".
    form.groupText = QStringLiteral(" 204 ");
    // Row 3 is hidden, so slot 4 moves up to be third on the first line. Slot 5 goes to the next
    // line behind seven blanks, the width of "( 204) ".
    SetGrid({"No|Text", "1|Back soon", "2|", "3|Hidden", "4|Gone home", "5|"}, 1, 1, {3});
    EXPECT_TEXT(Build(117), (QStringList{"( 204) ( 1) " + FillTo("Back soon", 20) + "( 2) " + Blanks(20)
                                             + "( 4) " + FillTo("Gone home", 20),
                                         "       ( 5) " + Blanks(20)}));
    // With its one message row hidden there is nothing to show, and the station line is left out
    // too.
    SetGrid({"No|Text", "1|A"}, 1, 1, {1});
    EXPECT_TRUE(Build(117).isEmpty());
}

}  // namespace
}  // namespace tlm::test
