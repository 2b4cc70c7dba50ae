// Coded cells of the built ranges with their installed layouts, items and rules: a text
// that is no item text of its column, typed through the grid's own editor, is refused as
// the cell is left where the cell's list of item texts takes typing, and otherwise refuses
// the sheet's Save by name and leaves the sheet modified; either way nothing is stored.

#include "mmc/TablesSheetFixture.h"

#include "mmc/RangeList.h"

namespace tlm::test {
namespace {

class CodedCellsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMmcRanges();
        gTreeItems.clear();
        // Stations 201-203 (tenant 1) and 301-303 (tenant 2) on ports 0-2; a card of id 3 for
        // the fixed ports of 218, which also serves the tenant times of 219.
        Exec(QStringLiteral("DELETE FROM \"724\""));
        for (int port = 0; port < 3; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 25, ?, ?)"),
                 {port, QString::number(201 + port), QString::number(301 + port)});
        Exec(QStringLiteral("UPDATE \"999\" SET card_id = 3 WHERE cabinet_no = 0 AND slot_no = 0"));
        if (Count(QStringLiteral("SELECT COUNT(*) FROM \"999\" WHERE card_id = 3")) == 0)
            Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 0, 3)"));
        // The ports of 125 are those table 303 lists.
        Exec(QStringLiteral("INSERT INTO \"303\" VALUES (0, -32768, -32768, -32768, -32768)"));
    }
};

TEST_F(CodedCellsTest, ATextThatIsNoItemOfItsColumnIsRefusedBeforeAnythingIsStored)
{
    struct Case {
        int mmc;
        int row;  // -1: the first data row
        int col;
        const char* table;  // the table the save writes
        const char* text = "Foo";
        int kind = 30;
    };
    // (115's entry mark is no coded column: a mark that is no item makes a time with that mark.)
    const Case cases[] = {
        {100, -1, 2, "100"},   {100, -1, 3, "100"},   {102, -1, 2, "102"},   {1021, -1, 2, "1021"},
        {1022, -1, 2, "1022"}, {103, -1, 2, "103"},   {1031, -1, 3, "1031"}, {109, -1, 4, "109"},
        {110, -1, 2, "110"},   {110, -1, 4, "110"},   {112, -1, 2, "112"},
        {119, -1, 2, "119"},   {120, -1, 6, "120"},   {121, -1, 2, "121"},   {125, -1, 3, "125"},
        {204, -1, 2, "204"},   {206, -1, 0, "206"},   {207, -1, 2, "207"},   {208, -1, 2, "208"},
        {209, -1, 3, "209"},   {210, -1, 2, "210"},   {2101, -1, 1, "2101"}, {218, -1, 2, "218"},
        {219, -1, 0, "219"},   {221, -1, 2, "221"},   {223, -1, 2, "223"},   {725, 1, 1, "725"},
        {725, 20, 1, "725"},   {726, 1, 2, "726"},    {7261, 1, 2, "7261", "Foo", 17},  {852, -1, 1, "852"},
        {860, 1, 1, "860"},
    };
    for (const Case& c : cases)
        AddToTree(c.mmc);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MMC " << c.mmc << " column " << c.col);
        const QString table = QString::fromLatin1(c.table);
        gSystemKind = std::uint8_t(c.kind);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        const int row = c.row < 0 ? grid->FixedRows() : c.row;
        ASSERT_LT(row, grid->Rows());
        const QStringList before = TableRows(table);
        const QStringList plan = TableRows(QStringLiteral("724"));
        const QStringList ports = TableRows(QStringLiteral("9991"));
        const int boxes = int(Boxes().size());

        const QString text = QString::fromLatin1(c.text);
        const QString shown = grid->TextMatrix(row, c.col);
        TypeInto(*grid, row, c.col, text);
        const auto prefix = [](int id) { return Lang(id).left(Lang(id).indexOf(QLatin1Char('%'))); };
        // A cell whose list of item texts also takes typing refuses the text as it is left,
        // naming the items; any other coded cell keeps it and refuses the sheet's Save by name.
        const bool refusedAsLeft = int(Boxes().size()) > boxes && Boxes().at(boxes).text.startsWith(prefix(2546));
        if (refusedAsLeft) {
            EXPECT_EQ(Boxes().size(), boxes + 1);
            EXPECT_TRUE(Boxes().at(boxes).text.contains(QLatin1Char('"') + text + QLatin1Char('"')))
                << qPrintable(Boxes().at(boxes).text);
            EXPECT_EQ(grid->TextMatrix(row, c.col), shown);
        } else {
            ASSERT_EQ(grid->TextMatrix(row, c.col).trimmed(), text);
            ActiveSheet()->ExcutetbrChildFunction(1);
            ASSERT_GT(Boxes().size(), boxes);
            EXPECT_EQ(Boxes().at(boxes).text.left(prefix(2545).size()), prefix(2545));
            EXPECT_TRUE(Boxes().at(boxes).text.contains(QLatin1Char('"') + text + QLatin1Char('"')))
                << qPrintable(Boxes().at(boxes).text);
            EXPECT_TRUE(gSheetModified);
        }
        EXPECT_EQ(TableRows(table), before);
        EXPECT_EQ(TableRows(QStringLiteral("724")), plan);
        EXPECT_EQ(TableRows(QStringLiteral("9991")), ports);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        gSheetModified = false;
    }
}

}  // namespace
}  // namespace tlm::test
