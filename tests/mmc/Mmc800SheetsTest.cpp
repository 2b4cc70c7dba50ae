// The sheets of MMC 801-809 and 8071 opened as the tree opens them on a new file (system
// kind 30, the installed layouts, items and rules), edited and saved through the
// dispatchers, and loaded again.

#include "mmc/TablesSheetFixture.h"

#include "core/SecretColumns.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "mmc/800/Mmc800.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class Mmc800SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        gCountryId = 0;
        TreeOf({801, 802, 803, 804, 805, 807, 8071, 808, 809});
        EmptyTables({"801", "803", "804", "805", "807", "8071", "808", "809", "999"});
    }
    void TearDown() override
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kSystemPasswordValue, QString());
        TablesSheetFixture::TearDown();
    }

    static QStringList Column(const FlexGrid& grid, int col)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, col);
        return cells;
    }
    static QList<int> ShownRows(const FlexGrid& grid)
    {
        QList<int> rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.RowHeight(r) != 0)
                rows << r;
        }
        return rows;
    }
    static QString Item(int mmc, int id)
    {
        Recordset items = OpenItemRows(std::int16_t(mmc));
        return GetTextById(items, id);
    }
};

TEST_F(Mmc800SheetsTest, PasswordIsNeverShownAndAnEmptiedCellStoresTheSetting)
{
    Exec(QStringLiteral("INSERT INTO \"801\" VALUES ('1234'), ('9999')"));
    FlexGrid* grid = Open(801);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 0), kSecretMark);
    EXPECT_TRUE(grid->MaskedEditing());
    ASSERT_TRUE(Save(801));
    EXPECT_EQ(TableRows(QStringLiteral("801")), (QStringList{"1234", "9999"}));

    grid->SetTextMatrix(1, 0, QStringLiteral(" 5678 "));
    ASSERT_TRUE(Save(801));
    EXPECT_EQ(TableRows(QStringLiteral("801")), QStringList{"5678"});

    const struct {
        const char* setting;
        const char* stored;
    } cases[] = {{"", "2697"}, {"4321", "4321"}, {" 123456 ", "1234"}};
    for (const auto& c : cases) {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kSystemPasswordValue, QLatin1String(c.setting));
        Load(801, 0);  // the mark again, so that emptying the cell is an edit
        grid->SetTextMatrix(1, 0, QString());
        ASSERT_TRUE(Save(801));
        EXPECT_EQ(TableRows(QStringLiteral("801")), QStringList{QLatin1String(c.stored)}) << c.setting;
    }

    Exec(QStringLiteral("DELETE FROM \"801\""));
    Exec(QStringLiteral("INSERT INTO \"801\" VALUES ('  ')"));
    Load(801, 0);
    EXPECT_EQ(grid->TextMatrix(1, 0), QString());
    // The communication log masks the message of the table, as it does the passcodes'.
    EXPECT_TRUE(IsSecretMessage(96));
    EXPECT_TRUE(IsSecretMessage(135));
}

TEST_F(Mmc800SheetsTest, AccessListShowsOneHundredAndTenantAndSavesEveryRow)
{
    FlexGrid* grid = Open(802);
    ASSERT_TRUE(grid);
    const int listed = Count(QStringLiteral("SELECT COUNT(*) FROM \"802\""));
    ASSERT_EQ(grid->Rows() - 1, listed);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(sheet->cboGroup->count(), 7);
    EXPECT_EQ(sheet->cboGroup->itemText(6), QStringLiteral("700"));

    Load(802, 1, 6);
    for (int r : ShownRows(*grid)) {
        const int mmc = grid->TextMatrix(r, 0).toInt();
        EXPECT_TRUE(mmc >= 700 && mmc <= 799) << mmc;
    }
    EXPECT_FALSE(ShownRows(*grid).isEmpty());
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(grid->ColWidth(2), 1100);

    // Grant 722 and 724 to tenant 1; a flag stored as 2 shows as not granted and keeps its
    // code; rows of other hundreds, hidden, are left as they were.
    Exec(QStringLiteral("UPDATE \"802\" SET tenant2 = 2 WHERE mmc_no = '100'"));
    grid = Open(802);
    ASSERT_TRUE(grid);
    Load(802, 0, 6);
    const QString granted = Item(802, 1);
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 0) == QLatin1String("722") || grid->TextMatrix(r, 0) == QLatin1String("724"))
            grid->SetTextMatrix(r, 1, granted);
    }
    ASSERT_TRUE(Save(802));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"802\"")), listed);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT mmc_no FROM \"802\" WHERE tenant1 = 1 ORDER BY mmc_no")),
              (QStringList{"722", "724"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT tenant1, tenant2 FROM \"802\" WHERE mmc_no = '100'")), QStringList{"0,2"});

    // The ADMIN mode's tree: the granted MMCs (and the numbers they begin), then its five
    // fixed items.
    const std::uint8_t mode = gUserMode;
    gUserMode = ADMIN;
    QVector<TreeItem> tree;
    EXPECT_TRUE(MakeTreeItemList(1, tree));
    gUserMode = mode;
    QList<int> numbers;
    for (const TreeItem& item : tree)
        numbers << item.mmc_no;
    ASSERT_GE(numbers.size(), 7);
    EXPECT_EQ(numbers.first(), 722);
    EXPECT_TRUE(numbers.contains(724));
    EXPECT_EQ(numbers.mid(numbers.size() - 5), (QList<int>{8301, 8311, 8455, 8480, 849}));
    for (int mmc : numbers.mid(0, numbers.size() - 5))
        EXPECT_TRUE(QString::number(mmc).startsWith(QLatin1String("722")) || QString::number(mmc).startsWith(QLatin1String("724"))) << mmc;

    // A flag that is no item text is refused before anything is written.
    grid->SetTextMatrix(1, 2, QStringLiteral("Alowed"));
    EXPECT_FALSE(Save(802));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"802\" WHERE tenant1 = 1")), 2);
}

TEST_F(Mmc800SheetsTest, PortTenantsOfOneCard)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 2, 1), (0, 5, 200)"));
    Exec(QStringLiteral("INSERT INTO \"803\" VALUES (0, 2, 4, 1), (0, 2, 20, 1), (1, 2, 0, 1)"));
    FlexGrid* grid = Open(803);
    ASSERT_TRUE(grid);
    Load(803, 0, 2);
    ASSERT_EQ(grid->Rows(), 17);
    EXPECT_EQ(grid->TextMatrix(16, 0), QStringLiteral("16"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("SLI16"));
    EXPECT_EQ(Column(*grid, 2).count(QStringLiteral("1")), 15);
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("2"));

    // Only the ports changed are written: a blank tenant stores tenant 1, port 9 gets its
    // row; the ports left as loaded get none, port 20 (beyond the card, not listed) and the
    // other cabinet's rows stay.
    grid->SetTextMatrix(5, 2, QString());
    grid->SetTextMatrix(10, 2, QStringLiteral("2"));
    ASSERT_TRUE(Save(803, 0, 2));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"803\" WHERE cabinet_no = 0 ORDER BY port_no")),
              (QStringList{"0,2,4,0", "0,2,9,1", "0,2,20,1"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"803\" WHERE cabinet_no = 1")), 1);

    grid->SetTextMatrix(3, 2, QStringLiteral("3"));
    EXPECT_FALSE(Save(803, 0, 2));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"803\" WHERE cabinet_no = 0 AND port_tenant = 1")), 2);

    // A card the family doesn't know, and an empty slot: no rows.
    for (int slot : {5, 7}) {
        Load(803, 0, std::int16_t(slot));
        EXPECT_EQ(grid->Rows(), 1) << slot;
    }
}

TEST_F(Mmc800SheetsTest, IoPortsShowDefaultsAndStoreWhatTheyShow)
{
    Exec(QStringLiteral("INSERT INTO \"804\" VALUES (1, 2, 1, 8, 2, 1, 5, 1, 255)"));
    FlexGrid* grid = Open(804);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"2", "3", "4", "5", "7"}));
    // Port 0 has no row: the defaults of its row; port 1 its values, 255 in column 8 as a number.
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("SMDR"));
    EXPECT_EQ(grid->TextMatrix(1, 8), QStringLiteral("300"));
    QStringList port1;
    for (int c = 1; c <= 8; ++c)
        port1 << grid->TextMatrix(2, c);
    EXPECT_EQ(port1, (QStringList{"Printer", "2400", "8 bit", "Even", "1 stop", "5", "On", "255"}));

    // An unchanged save writes nothing: port 0 gets no row.
    ASSERT_TRUE(Save(804));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"804\" WHERE ioport <= 1 ORDER BY ioport")),
              (QStringList{"1,2,1,8,2,1,5,1,255"}));

    // Emptied column 8: 300 where the use reads "SMDR", else the default; an emptied coded
    // cell whose default is no number stores unset.
    grid->SetTextMatrix(2, 1, QStringLiteral("SMDR"));
    grid->SetTextMatrix(2, 8, QString());
    grid->SetTextMatrix(3, 8, QString());
    grid->SetTextMatrix(3, 2, QString());
    ASSERT_TRUE(Save(804));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT io_use, io_value8 FROM \"804\" WHERE ioport = 1")), QStringList{"1,300"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT io_code2, io_value8 FROM \"804\" WHERE ioport = 2")), QStringList{"255,0"});
    Load(804, 0);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("9600"));

    // A text of another column's items, and a number the column can't hold, are refused.
    const struct {
        int col;
        const char* text;
    } refused[] = {{2, "SMDR"}, {1, "Printr"}, {6, "300"}, {8, "40000"}};
    for (const auto& c : refused) {
        Load(804, 0);
        grid->SetTextMatrix(1, c.col, QLatin1String(c.text));
        EXPECT_FALSE(Save(804)) << c.text;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"804\"")), 2);  // ports 1 and 2, the ones edited
}

// A stored code beyond its column's own item ids shows blank, not the text of another
// column's list, and stays through a save that changes another cell of the port; the
// ports past the sheet's rows (ioport 5 and up) stay through every save.
TEST_F(Mmc800SheetsTest, IoPortsKeepCodesBeyondTheirListsAndThePortsPastTheSheet)
{
    const struct {
        int col;
        const char* column;
        int code;
        const char* shown;
    } cases[] = {{1, "io_use", 3, ""},         {7, "io_code7", 2, ""},       {2, "io_code2", 3, ""},
                 {4, "io_code4", 4, ""},       {5, "io_number5", 11, ""},    {3, "io_number3", 12, ""},
                 {2, "io_code2", 2, "9600"},   {5, "io_number5", 10, "10 stop"}, {1, "io_use", 30, "OMBRI"}};
    for (const auto& c : cases) {
        EmptyTables({"804"});
        Exec(QStringLiteral("INSERT INTO \"804\" VALUES (1, 2, 1, 8, 2, 1, 5, 1, 255), (5, 1, 0, 0, 0, 0, 0, 0, 0), "
                            "(9, 2, 2, 2, 2, 2, 2, 1, 9)"));
        Exec(QStringLiteral("UPDATE \"804\" SET %1 = ? WHERE ioport = 1").arg(QLatin1String(c.column)), {c.code});
        FlexGrid* grid = Open(804);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(2, c.col), QLatin1String(c.shown)) << c.column << " " << c.code;
        const QStringList before = QueryRows(QStringLiteral("SELECT * FROM \"804\" ORDER BY ioport"));
        ASSERT_TRUE(Save(804)) << c.column << " " << c.code;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"804\" ORDER BY ioport")), before) << c.column << " " << c.code;

        grid->SetTextMatrix(2, 6, QStringLiteral("6"));
        ASSERT_TRUE(Save(804)) << c.column << " " << c.code;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT %1, io_number6 FROM \"804\" WHERE ioport = 1").arg(QLatin1String(c.column))),
                  QStringList{QStringLiteral("%1,6").arg(c.code)}) << c.column;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ioport FROM \"804\" WHERE ioport >= 5 ORDER BY ioport")),
                  (QStringList{"5", "9"})) << c.column;
    }
}

TEST_F(Mmc800SheetsTest, OptionRowsShownByKindAndCountry)
{
    const struct {
        int kind;
        int country;
        QList<int> shown;
    } cases[] = {
        {17, 0, {10, 11, 18, 19, 65, 66, 67, 68, 69, 70, 71, 72}},
        {18, 0, {10, 12, 26, 28, 65, 66, 67, 68, 69, 70, 71, 72}},
        {20, 0, {10, 11, 18, 19, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}},
        {20, 1, {10, 11, 18, 19, 65, 66, 67, 68, 69, 70, 71, 72}},
    };
    for (const auto& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        gCountryId = std::uint8_t(c.country);
        FlexGrid* grid = Open(805);
        ASSERT_TRUE(grid);
        EXPECT_EQ(ShownRows(*grid), c.shown) << c.kind;
        CloseAllSheets();
    }
    // Kind 30, country 1: rows 73 to the second-last are hidden, the last row stays; kind 12
    // hides the last row too.
    for (const auto& [kind, lastShown] : {std::pair{30, true}, {12, false}}) {
        gSystemKind = std::uint8_t(kind);
        gCountryId = 1;
        FlexGrid* grid = Open(805);
        ASSERT_TRUE(grid);
        const QList<int> shown = ShownRows(*grid);
        EXPECT_FALSE(shown.contains(73)) << kind;
        EXPECT_FALSE(shown.contains(79)) << kind;
        EXPECT_EQ(shown.contains(80), lastShown) << kind;
        EXPECT_TRUE(shown.contains(72)) << kind;
        EXPECT_FALSE(shown.contains(8)) << kind;  // "Reserved"
        CloseAllSheets();
    }
}

TEST_F(Mmc800SheetsTest, OptionRecordRoundTrip)
{
    // An empty table: every row its default; saving adds the one row, with the edited
    // cells (the others stay unset).
    FlexGrid* grid = Open(805);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(73, 2), QStringLiteral("1"));
    grid->SetTextMatrix(70, 2, QStringLiteral("12"));
    grid->SetTextMatrix(3, 2, QStringLiteral("5"));
    grid->SetTextMatrix(71, 2, QString());
    ASSERT_TRUE(Save(805));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT option_2, option_69, option_70, option_72 FROM \"805\"")),
              QStringList{"5,12,0,<null>"});
    Load(805, 0);
    EXPECT_EQ(grid->TextMatrix(70, 2), QStringLiteral("12"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("5"));

    grid->SetTextMatrix(4, 2, QStringLiteral("9"));
    EXPECT_FALSE(Save(805));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT option_3 FROM \"805\"")), QStringList{"<null>"});
    CloseAllSheets();

    // Kind 17: row 10 shows the code of column 0, not its own column 9, and saves there.
    gSystemKind = 17;
    Exec(QStringLiteral("UPDATE \"805\" SET option_0 = 255, option_9 = 3, option_1 = 2"));
    grid = Open(805);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(10, 2), Item(805, 0));
    EXPECT_EQ(grid->TextMatrix(11, 2), QStringLiteral("2"));
    grid->SetTextMatrix(10, 2, QStringLiteral("6"));
    ASSERT_TRUE(Save(805));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT option_0, option_1, option_9 FROM \"805\"")), QStringList{"6,2,3"});
}

TEST_F(Mmc800SheetsTest, TypeValuesShowOneMoreThanStored)
{
    Exec(QStringLiteral("INSERT INTO \"807\" VALUES (0, 4, 255, 0, 1, 1, 1, 1, 1, 1, 1), "
                        "(5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), (11, 7, 7, 7, 7, 7, 7, 7, 7, 255, 255)"));
    FlexGrid* grid = Open(807);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 12);
    ASSERT_EQ(grid->Cols(), 12);
    EXPECT_EQ(grid->RowHeight(0), 0);
    EXPECT_EQ(grid->CellAlignmentAt(5, 0), int(FlexGrid::AlignLeftCenter));
    EXPECT_EQ(grid->TextMatrix(0, 6), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("3"));  // unset: the default
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("3"));  // no row of type 1

    // "ALL" with the column of type 5 hidden: its row stays; the FX row stays. Only the
    // edited value is written (the unset one beside it stays unset), and the types left as
    // loaded get no row.
    grid->SetTextMatrix(2, 1, QStringLiteral("5"));
    grid->SetTextMatrix(4, 1, QString());
    grid->SetTextMatrix(2, 6, QStringLiteral("9"));
    grid->SetColWidth(6, 0);
    ASSERT_TRUE(Save(807, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"807\" WHERE type IN (0, 5, 11) ORDER BY type")),
              (QStringList{"0,4,255,255,1,1,1,1,1,1,1", "5,1,1,1,1,1,1,1,1,1,1", "11,7,7,7,7,7,7,7,7,255,255"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"807\"")), 3);

    grid->SetTextMatrix(5, 2, QStringLiteral("256"));
    EXPECT_FALSE(Save(807, 0, 0));

    // "FX": the one FX row, the per-type rows untouched.
    frmChild* sheet = ActiveSheet();
    Load(807, 0, 1);
    FlexGrid* toll = sheet->grdToll;
    EXPECT_EQ(Column(*toll, 1), (QStringList{"8", "8", "8", "8", "8", "8", "8", "8"}));
    toll->SetTextMatrix(8, 1, QString());
    ASSERT_TRUE(Save(807, 0, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"807\" WHERE type = 11")),
              QStringList{"11,7,7,7,7,7,7,7,255,255,255"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"807\"")), 3);
}

TEST_F(Mmc800SheetsTest, TypeValuesOfTheSmallKindsAndOf8071)
{
    gSystemKind = 17;
    Exec(QStringLiteral("INSERT INTO \"807\" VALUES (3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9)"));
    FlexGrid* grid = Open(807);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->RowHeight(2), 0);
    for (int c = 4; c < grid->Cols(); ++c)
        EXPECT_EQ(grid->ColWidth(c), 0) << c;
    // An unchanged save adds no type.
    ASSERT_TRUE(Save(807, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT type FROM \"807\" ORDER BY type")), QStringList{"3"});
    Load(807, 0, 1);
    EXPECT_EQ(Column(*ActiveSheet()->grdToll, 1), (QStringList{"2", "3", "4", "5", "6", "7", "8", "9"}));
    CloseAllSheets();

    // 8071 saves an edit in every column, hidden or not, and keeps its FX row (type 14).
    gSystemKind = 30;
    Exec(QStringLiteral("INSERT INTO \"8071\" VALUES (14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    grid = Open(8071);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Cols(), 15);
    grid->SetColWidth(3, 0);
    grid->SetTextMatrix(2, 3, QStringLiteral("4"));
    grid->SetTextMatrix(2, 5, QStringLiteral("4"));
    ASSERT_TRUE(Save(8071, 0, 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT type, value_1 FROM \"8071\" WHERE type <> 14 ORDER BY type")),
              (QStringList{"2,3", "4,3"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"8071\" WHERE type = 14")), 1);
}

TEST_F(Mmc800SheetsTest, CardSettingsOfTheListedCards)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 48), (1, 2, 48), (0, 6, 1)"));
    Exec(QStringLiteral("INSERT INTO \"808\" VALUES (0, 4, 255, 1), (0, 7, 1, 1)"));
    FlexGrid* grid = Open(808);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(QStringList({grid->TextMatrix(1, 0), grid->TextMatrix(1, 1), grid->TextMatrix(1, 2), grid->TextMatrix(1, 3)}),
              (QStringList{"1", "5", "", "Double"}));
    EXPECT_EQ(QStringList({grid->TextMatrix(2, 0), grid->TextMatrix(2, 1), grid->TextMatrix(2, 2), grid->TextMatrix(2, 3)}),
              (QStringList{"2", "3", "Normal", "Single"}));
    // Unchanged: 255 keeps its code; the card no longer listed (0, 7) stays; the card
    // without a row gets none.
    ASSERT_TRUE(Save(808));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"808\" ORDER BY cabinet_no, slot_no")),
              (QStringList{"0,4,255,1", "0,7,1,1"}));
    // An emptied second setting keeps its code (blank would be a negative code): unset for
    // the card that had no row.
    grid->SetTextMatrix(2, 3, QString());
    grid->SetTextMatrix(2, 2, QStringLiteral("Boost"));
    ASSERT_TRUE(Save(808));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"808\" WHERE cabinet_no = 1")), QStringList{"1,2,1,255"});
    grid->SetTextMatrix(1, 3, QStringLiteral("Boost"));
    EXPECT_FALSE(Save(808));
}

// Each setting has two codes of its own (setting 1 items 0-1, setting 2 items 2-3): a stored
// code beyond them shows blank, not the other setting's text, and stays through a save that
// changes the other setting.
TEST_F(Mmc800SheetsTest, CardSettingsKeepCodesBeyondTheirTwoItems)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 48)"));
    const struct {
        int col;
        const char* stored;  // card_setting1, card_setting2
        const char* shown;
        int other;           // the cell edited
        const char* typed;
        const char* saved;
    } cases[] = {{2, "2, 0", "", 3, "Double", "2,1"},       {2, "3, 0", "", 3, "Double", "3,1"},
                 {3, "0, 2", "", 2, "Boost", "1,2"},        {3, "0, 2147483647", "", 2, "Boost", "1,2147483647"},
                 {2, "1, 0", "Boost", 3, "Double", "1,1"}};
    for (const auto& c : cases) {
        EmptyTables({"808"});
        Exec(QStringLiteral("INSERT INTO \"808\" VALUES (0, 4, %1)").arg(QLatin1String(c.stored)));
        FlexGrid* grid = Open(808);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, c.col), QLatin1String(c.shown)) << c.stored;
        grid->SetTextMatrix(1, c.other, QLatin1String(c.typed));
        ASSERT_TRUE(Save(808)) << c.stored;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT card_setting1, card_setting2 FROM \"808\"")), QStringList{QLatin1String(c.saved)})
            << c.stored;
    }
}

TEST_F(Mmc800SheetsTest, SingleSettingCountsUnsetAsCodeOne)
{
    const struct {
        QVariant stored;
        int shown;
    } cases[] = {{QVariant(), 1}, {255, 1}, {0, 0}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"809\""));
        if (c.stored.isValid())
            Exec(QStringLiteral("INSERT INTO \"809\" VALUES (?)"), {c.stored});
        FlexGrid* grid = Open(809);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->TextMatrix(1, 0), Item(809, c.shown)) << c.stored.toString().toStdString();
        // An unchanged save leaves the table as it is (no row stays no row).
        ASSERT_TRUE(Save(809));
        EXPECT_EQ(TableRows(QStringLiteral("809")),
                  c.stored.isValid() ? QStringList{c.stored.toString()} : QStringList());
        CloseAllSheets();
    }
    FlexGrid* grid = Open(809);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 0, QString());
    ASSERT_TRUE(Save(809));
    EXPECT_EQ(TableRows(QStringLiteral("809")), QStringList{"1"});
    grid->SetTextMatrix(1, 0, QStringLiteral("Enabled"));
    EXPECT_FALSE(Save(809));
    EXPECT_EQ(TableRows(QStringLiteral("809")), QStringList{"1"});
}

}  // namespace
}  // namespace tlm::test
