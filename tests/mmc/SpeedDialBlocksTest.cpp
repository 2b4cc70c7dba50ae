// The speed-dial blocks of 606 as the sheets that count with them read them, on a new
// file whose two DLI16 give 32 numbered stations (1000-1031, ports 0-15 and 32-47): 105 lists a
// station's own entries, ten a block; 606 shows, counts and prints a station's 0-5 blocks
// and the system's byte, anything beyond as unset; and 606 refuses blocks the system no
// longer has, one box a refusal.

#include "mmc/NewFileFixture.h"
#include "mmc/PrintTestFixture.h"
#include "platform/FlexGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tlm::test {
namespace {

class SpeedDialBlocksTest : public NewFileFixture {
protected:
    void SetUp() override
    {
        NewFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SaveCards({{1, QStringLiteral("DLI16")}, {2, QStringLiteral("DLI16")}}));
        ASSERT_NO_FATAL_FAILURE(NumberPorts());
        ASSERT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"724\" WHERE tenant1_no = '1031'")), QStringList{"1"});
        // The second card's ports are 32-47.
        ASSERT_EQ(Rows(QStringLiteral("SELECT port_no FROM \"724\" WHERE tenant1_no IN ('1015', '1016', '1031')")),
                  (QStringList{"15", "32", "47"}));
    }

    // The stored blocks of the ports given (Null: an invalid QVariant).
    static void StoreBlocks(const std::vector<std::pair<int, QVariant>>& blocks)
    {
        for (const auto& [port, value] : blocks) {
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"606\" WHERE port_no = ?"), {port}));
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"606\" VALUES (?, ?)"), {port, value}))
                << qPrintable(gCustomerDb.LastError());
        }
    }

    // The port of station 1000 + i.
    static int PortOf(int i) { return i < 16 ? i : i + 16; }

    // Every station but 1000 holds `rest` blocks but those named (by i of station 1000 + i).
    static void StoreOthers(const QVariant& rest, const std::vector<std::pair<int, QVariant>>& named)
    {
        std::vector<std::pair<int, QVariant>> blocks;
        for (int i = 1; i <= 31; ++i)
            blocks.emplace_back(PortOf(i), rest);
        for (const auto& [i, value] : named)
            blocks.emplace_back(PortOf(i), value);
        ASSERT_NO_FATAL_FAILURE(StoreBlocks(blocks));
    }

    // The sheet open from the tree on the station, chosen in its group selector.
    frmChild* OpenOnStation(int mmc, const QString& station)
    {
        frmChild* sheet = OpenMmc(mmc);
        if (!sheet)
            return nullptr;
        if (!station.isEmpty()) {
            const int index = sheet->cboGroup->findText(station);
            EXPECT_GE(index, 0) << qPrintable(station);
            ChooseGroup(*sheet, index);
        }
        return sheet;
    }

    // Keys typed into the cell of the shown grid, then Enter.
    static void TypeKeys(frmChild& sheet, int row, int col, const QString& text)
    {
        FlexGridView& view = *sheet.grdFormView;
        sheet.grdForm->UserMoveTo(row, col);
        QTest::keyClicks(&view, text);
        auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
        ASSERT_NE(editor, nullptr) << "the cell took no typing";
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The row of the station in the 606 grid.
    static int StationRow(const FlexGrid& grid, const QString& station)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 1).trimmed() == station)
                return r;
        return -1;
    }
};

// A station's list in 105 is ten entries a block of its own (0-5, what 606's cell takes);
// a stored value beyond that, unset or not, lists ten, as a station without a row does; an
// edited entry is stored with the count the sheet listed.
TEST_F(SpeedDialBlocksTest, StationListsHaveTheEntriesTheirBlocksGiveAndCountsAByteCanHold)
{
    struct Case {
        QVariant stored;
        int entries;
    };
    const Case cases[] = {
        {3, 30},  {1, 10},  {5, 50},   {6, 10},          {25, 10},      {255, 10},
        {QVariant(), 10}, {-32768, 10}, {254, 10}, {-1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.isValid() ? c.stored.toString().toStdString() : std::string("Null"));
        ASSERT_NO_FATAL_FAILURE(StoreBlocks({{0, c.stored}}));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"105\" WHERE port_no = 0")));
        frmChild* sheet = OpenOnStation(105, QStringLiteral("1000"));
        ASSERT_TRUE(sheet);
        const FlexGrid& grid = *sheet->grdForm;
        EXPECT_EQ(grid.Rows() - grid.FixedRows(), c.entries);
        EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 0), QString::number(c.entries - 1));

        ASSERT_NO_FATAL_FAILURE(TypeKeys(*sheet, 2, 1, QStringLiteral("ANN")));
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << "the save failed";
        EXPECT_TEXT(Rows(QStringLiteral("SELECT spd_count, spd_no, spd_name FROM \"105\" WHERE port_no = 0")),
                    QStringList{QStringLiteral("%1|1|ANN").arg(c.entries)});
        CloseSheets();
    }
}

// A stored allocation is read one way: 606 shows what its cell takes (0-5) and prints ten
// times it, 105 lists that many entries; beyond it 606 shows and prints the unset default
// (one block at station 1000) and 105 lists ten. An unchanged save keeps what is stored.
TEST_F(SpeedDialBlocksTest, AStationsStoredBlocksReadOneWayOn606ItsPrintAnd105)
{
    struct Case {
        QVariant stored;
        const char* shown;  // 606's cell; ten times it printed and listed in 105
    };
    const Case cases[] = {
        {0, "0"}, {3, "3"}, {5, "5"}, {6, "1"}, {254, "1"}, {255, "1"}, {-1, "1"}, {300, "1"}, {QVariant(), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.isValid() ? c.stored.toString().toStdString() : std::string("Null"));
        ASSERT_NO_FATAL_FAILURE(StoreBlocks({{0, c.stored}}));
        const int entries = QString::fromLatin1(c.shown).toInt() * 10;

        frmChild* sheet = OpenOnStation(606, {});
        ASSERT_TRUE(sheet);
        const int row = StationRow(*sheet->grdForm, QStringLiteral("1000"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(sheet->grdForm->TextMatrix(row, 3), QLatin1String(c.shown));
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << "the save failed";
        CloseSheets();
        EXPECT_TEXT(Rows(QStringLiteral("SELECT spd_alloc FROM \"606\" WHERE port_no = 0")),
                    QStringList{c.stored.isValid() ? c.stored.toString() : QString()});

        const QString printed = SectionBody(606).mid(1).join(QLatin1Char('|'));
        const qsizetype at = printed.indexOf(QStringLiteral("(1000) "));
        ASSERT_GE(at, 0) << qPrintable(printed);
        EXPECT_EQ(printed.mid(at, 12), QStringLiteral("(1000) %1").arg(entries, -5));

        sheet = OpenOnStation(105, QStringLiteral("1000"));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->grdForm->Rows() - sheet->grdForm->FixedRows(), entries);
        CloseSheets();
    }
}

// The system's own row is a byte whose 255 is unset: beyond it (or unset) the selector
// shows the 20 blocks of an unset row and the print 200 entries; an unchanged save keeps it.
TEST_F(SpeedDialBlocksTest, TheSystemsStoredBlocksReadWithinTheirByteOnTheSheetAndInPrint)
{
    struct Case {
        QVariant stored;
        const char* shown;
        const char* printed;
    };
    const Case cases[] = {
        {0, "0", " = 0"}, {30, "30", " = 300"}, {300, "20", " = 200"}, {-1, "20", " = 200"}, {255, "20", " = 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"606\" WHERE port_no = 9999")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"606\" VALUES (9999, ?)"), {c.stored}));
        frmChild* sheet = OpenOnStation(606, {});
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->cboGroup->currentText(), QLatin1String(c.shown));
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << "the save failed";
        CloseSheets();
        EXPECT_TEXT(Rows(QStringLiteral("SELECT spd_alloc FROM \"606\" WHERE port_no = 9999")),
                    QStringList{c.stored.toString()});
        const QStringList body = SectionBody(606);
        ASSERT_FALSE(body.isEmpty());
        EXPECT_TRUE(body.front().endsWith(QLatin1String(c.printed))) << qPrintable(body.front());
    }
}

// 606 refuses blocks beyond what the system's 150 leave beside the other stations' blocks
// (as the sheet shows them) and the system's own (20): with room left it names the range;
// with none left, or when the others hold more than there is, it says the blocks are used
// up; 0 always fits.
TEST_F(SpeedDialBlocksTest, BlocksBeyondTheSystemsTotalAreRefusedNamingWhatIsLeft)
{
    const QString usedUp =
        QStringLiteral("No speed dial blocks are left: %1 are held already, and the system has 150 in all. Lower some first.");
    struct Case {
        const char* what;
        QVariant rest;                                // stations 1001-1031 but those named
        std::vector<std::pair<int, QVariant>> named;  // i of station 1000 + i, blocks
        const char* typed;
        QString message;  // "": taken
    };
    const Case cases[] = {
        // Beyond the cell, shown and counted as the unset default, one block each.
        {"stored beyond the cell", QVariant(), {{1, 255}, {2, 254}, {3, 127}}, "2", {}},
        {"all held", 5, {{27, 0}, {28, 0}, {29, 0}, {30, 0}, {31, 0}},
         "2", usedUp.arg(150)},
        {"held beyond the total", 5, {}, "2", usedUp.arg(175)},
        {"held beyond the total, 0", 5, {}, "0", {}},
        {"three left", 5, {{26, 2}, {27, 0}, {28, 0}, {29, 0}, {30, 0}, {31, 0}}, "4",
         QStringLiteral("Please enter a value from 0 to 3.")},
        {"three left, 3", 5, {{26, 2}, {27, 0}, {28, 0}, {29, 0}, {30, 0}, {31, 0}}, "3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StoreOthers(c.rest, c.named));
        frmChild* sheet = OpenOnStation(606, {});
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->cboGroup->currentText(), QStringLiteral("20"));
        const FlexGrid& grid = *sheet->grdForm;
        const int row = StationRow(grid, QStringLiteral("1000"));
        ASSERT_GE(row, 0);
        const QString before = grid.TextMatrix(row, 3);
        const qsizetype boxes = Boxes().size();
        ASSERT_NO_FATAL_FAILURE(TypeKeys(*sheet, row, 3, QString::fromLatin1(c.typed)));
        if (c.message.isEmpty()) {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(grid.TextMatrix(row, 3), QString::fromLatin1(c.typed));
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_TEXT(Boxes().back().text, c.message);
            EXPECT_EQ(grid.TextMatrix(row, 3), before);
        }
        CloseSheets();
    }
}

// The system's blocks chosen in the selector are checked the same way against the
// stations'. When the stations alone hold more than the system has, a pick is refused with
// one box and the count shown before comes back; the refusal is the selector's, so a
// station's own text typed back afterwards is taken without a word.
TEST_F(SpeedDialBlocksTest, ARefusedSystemPickIsToldOnceAndLeavesTheCellsAlone)
{
    ASSERT_NO_FATAL_FAILURE(StoreOthers(5, {{0, 4}}));
    frmChild* sheet = OpenOnStation(606, {});
    ASSERT_TRUE(sheet);
    QComboBox& selector = *sheet->cboGroup;
    ASSERT_EQ(selector.currentText(), QStringLiteral("20"));
    const qsizetype boxes = Boxes().size();
    selector.setFocus();
    QTest::keyClick(&selector, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_GT(Boxes().size(), boxes);
    EXPECT_EQ(Boxes().size(), boxes + 1) << "the refusal was told more than once";
    // The stations hold 4 + 31 x 5.
    EXPECT_TEXT(Boxes().at(boxes).text,
                QStringLiteral("No speed dial blocks are left: 159 are held already, and the system has 150 in all. "
                               "Lower some first."));
    EXPECT_EQ(selector.currentText(), QStringLiteral("20"));

    const FlexGrid& grid = *sheet->grdForm;
    const int row = StationRow(grid, QStringLiteral("1000"));
    ASSERT_GE(row, 0);
    const qsizetype told = Boxes().size();
    ASSERT_NO_FATAL_FAILURE(TypeKeys(*sheet, row, 3, QStringLiteral("4")));
    EXPECT_EQ(Boxes().size(), told);
    EXPECT_TRUE(gCellValid) << "the unchanged text was refused";
    EXPECT_EQ(grid.TextMatrix(row, 3), QStringLiteral("4"));
    // Lowering a station is taken: it needs no block the system lacks.
    ASSERT_NO_FATAL_FAILURE(TypeKeys(*sheet, row, 3, QStringLiteral("0")));
    EXPECT_EQ(Boxes().size(), told);
    EXPECT_EQ(grid.TextMatrix(row, 3), QStringLiteral("0"));
}

}  // namespace
}  // namespace tlm::test
