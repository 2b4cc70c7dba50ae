// The speed-dial blocks of 606 as the sheets that count with them read them, on a new
// file whose DLI16 gives sixteen numbered stations (1000-1015, ports 0-15): 105 lists a
// station's own entries, ten a block, and 606 refuses blocks the system no longer has.

#include "mmc/NewFileFixture.h"
#include "mmc/PrintTestFixture.h"
#include "platform/FlexGridView.h"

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
        ASSERT_TRUE(SaveCards({{1, QStringLiteral("DLI16")}}));
        ASSERT_NO_FATAL_FAILURE(NumberPorts());
        ASSERT_EQ(Rows(QStringLiteral("SELECT count(*) FROM \"724\" WHERE tenant1_no = '1015'")), QStringList{"1"});
    }

    // The stored blocks of the ports given (Null: an invalid QVariant).
    static void StoreBlocks(const std::vector<std::pair<int, QVariant>>& blocks)
    {
        for (const auto& [port, value] : blocks)
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"606\" SET spd_alloc = ? WHERE port_no = ?"), {value, port}))
                << qPrintable(gCustomerDb.LastError());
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

// A station's list in 105 is ten entries a block of its own; blocks it does not hold of
// its own (unset) or more entries than a list can count (a byte) list ten, as a station
// without a row does; an edited entry is stored with the count the sheet listed.
TEST_F(SpeedDialBlocksTest, StationListsHaveTheEntriesTheirBlocksGiveAndCountsAByteCanHold)
{
    struct Case {
        QVariant stored;
        int entries;
    };
    const Case cases[] = {
        {3, 30}, {1, 10}, {25, 250}, {255, 10}, {QVariant(), 10}, {-32768, 10}, {254, 10}, {26, 10}, {-1, 10},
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

// 606 refuses blocks beyond what the system's 150 leave beside the other stations' blocks and
// the system's own (20): with room left it names the range; with none left, even when the
// others hold more than there is, it says so; 0 always fits.
TEST_F(SpeedDialBlocksTest, BlocksBeyondTheSystemsTotalAreRefusedNamingWhatIsLeft)
{
    const QString usedUp =
        QStringLiteral("No speed dial blocks are left: %1 are held already, and the system has 150 in all. Lower some first.");
    struct Case {
        const char* what;
        std::vector<std::pair<int, QVariant>> others;  // ports 1-3; ports 4-15 hold 1 each
        const char* typed;
        QString message;  // "": taken
    };
    const Case cases[] = {
        {"hostile blocks", {{1, 255}, {2, 254}, {3, 127}}, "2", usedUp.arg(414)},
        {"hostile blocks, 0", {{1, 255}, {2, 254}, {3, 127}}, "0", {}},
        {"all held", {{1, 1}, {2, 1}, {3, 116}}, "2", QStringLiteral("Please enter a value from 0 to 0.")},
        {"three left", {{1, 1}, {2, 1}, {3, 113}}, "4", QStringLiteral("Please enter a value from 0 to 3.")},
        {"three left, 3", {{1, 1}, {2, 1}, {3, 113}}, "3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StoreBlocks(c.others));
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

// The system's blocks chosen in the selector are checked the same way against the stations'.
TEST_F(SpeedDialBlocksTest, SystemBlocksBeyondWhatTheStationsLeaveAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StoreBlocks({{1, 255}, {2, 254}, {3, 127}}));
    frmChild* sheet = OpenOnStation(606, {});
    ASSERT_TRUE(sheet);
    const qsizetype boxes = Boxes().size();
    ChooseGroup(*sheet, sheet->cboGroup->findText(QStringLiteral("10")));
    ASSERT_GT(Boxes().size(), boxes);
    // The stations hold 1 + 254 + 127 and 1 each of the other thirteen.
    EXPECT_TEXT(Boxes().at(boxes).text,
                QStringLiteral("No speed dial blocks are left: 395 are held already, and the system has 150 in all. "
                               "Lower some first."));
}

}  // namespace
}  // namespace tlm::test
