// The status and alarm sheets 850-862 and 8511: what the loaders show from small tables,
// what the savers write back, and the cells they refuse before writing anything.

#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "mmc/850/Mmc850.h"
#include "sheet/SheetCombos.h"

#include <QComboBox>
#include <QMessageBox>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace tlm::test {
namespace {

// Bound to the country column of the card_define and port_info rows the tests insert: 47
// positions, each set, so the country in force does not decide whether a row is found.
const QString kAll47 = QString(47, QLatin1Char('1'));
// The same idea for the System column of card_define, with 40 positions.
const QString kAllKinds = QString(40, QLatin1Char('1'));

// Shared ground for the tests below. The static helpers fill tables, run a load or save by sheet
// number and read the result back from the customer database or the grid. Most tests follow one
// path: insert rows, Open the sheet, perhaps reload it after a change, edit cells, save, then
// compare the stored rows.
class StatusSheetsTest : public TablesSheetFixture {
protected:
    // The base set-up runs first because this one adds to what it prepares: the tree list and the
    // reference database. RegisterMmc850 comes before any test opens a sheet.
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        RegisterMmc850();
        for (int mmc : {850, 851, 852, 853, 854, 856, 859, 860, 862, 8511}) {
            TreeItem item;
            // The index is the list's size before the append, which is the position the item is
            // about to take. It has to be computed before the append and fits the byte as long as
            // the list holds no more than 256 items.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 15;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
        }
        // The cards of family 1 are the test's own.
        ExecReference(QStringLiteral("DELETE FROM card_define WHERE syskind = 1"));
        // Ids 5, 23, 24 and 47 are the cards the tests place in table 999. Because family 1 was
        // emptied just before, an id such as 99 surely has no row here, which the tests use as the
        // unknown card.
        for (const auto& [id, name] : {std::pair{5, "TRK-T"}, {23, "PORTS-T"}, {24, "UBJ-T"},
                                       {47, "GRUMT-T"}}) {
            ExecReference(QStringLiteral("INSERT INTO card_define (card_id, card_name, port_count, "
                                         "syskind, country, System, Version) "
                                         "VALUES (?, ?, 8, 1, ?, ?, '0000009999')"),
                          {id, QString::fromLatin1(name), kAll47, kAllKinds});
        }
    }

    // The statement names no columns, so values must hold one entry per column in table order.
    // Three values give "VALUES (?, ?, ?)". The table name is quoted because these tables are
    // named by numbers.
    static void Insert(const QString& table, const QVector<QVariant>& values)
    {
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks), values);
    }
    // A row of the table's width: every column unset (255), the given positions set.
    static void InsertBytes(const QString& table, int width, const QMap<int, QVariant>& set)
    {
        // Keys in set are column positions counted from 0 and must stay below width. With width
        // 56, {{0, 7}} gives 7 followed by 55 times 255. A null QVariant in set stores a null,
        // which several loaders treat differently from 255.
        QVector<QVariant> values(width, 255);
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            values[it.key()] = it.value();
        Insert(table, values);
    }
    // The second column is the device, set to 0 here. A tenant2 left out is stored as null. Tests
    // that need a particular device insert the row of 724 themselves.
    static void AddStation(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(QStringLiteral("724"), {port, 0, tenant1, tenant2});
    }

    // Fills the grid of the sheet already open, so a test can change a table or a global and then
    // read the same grid pointer again. The meaning of the last two arguments depends on the
    // sheet: 853 takes the entry type as group, 862 takes the cabinet as tenant and the slot as
    // group.
    static void LoadSheet(int mmc, int tenant, int group)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc);
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(group);
        LoadSheetData(m, t, g);
    }
    // Works on what the grid shows at the moment of the call. The result is false when a cell is
    // refused, and true also for numbers that have nothing to write.
    static bool SaveSheet(int mmc, int tenant, int group)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc);
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(group);
        return SaveSheetData(m, t, g);
    }
    // Reads one value from the customer database, past the grid, so the tests see what was stored
    // and not what is displayed.
    static QVariant Value(const QString& sql, const SqlParams& params = {})
    {
        return gCustomerDb.Scalar(sql, params);
    }
    // Every row of a table as text, to tell that a refused save changed nothing.
    static QString Dump(const QString& table)
    {
        // No ORDER BY is given, so the text depends on row order as well as on contents. Null is
        // spelled out to keep it apart from an empty text: a row holding 0, "A" and null becomes
        // "0,A,<null>".
        QStringList rows;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // A hidden row is one of height 0. It still counts in Rows() and keeps its index, so the
    // expected sets name grid rows with the heading included.
    static std::set<int> HiddenRows(const FlexGrid& grid)
    {
        std::set<int> hidden;
        for (int r = 0; r < grid.Rows(); ++r)
            if (grid.RowHeight(r) == 0)
                hidden.insert(r);
        return hidden;
    }
    // Both ends belong to the span: Span(18, 24) holds seven rows. A first above last gives an
    // empty set.
    static std::set<int> Span(int first, int last)
    {
        std::set<int> rows;
        for (int r = first; r <= last; ++r)
            rows.insert(r);
        return rows;
    }
    // std::includes needs both ranges sorted, which std::set guarantees. An empty part is
    // contained in any set.
    static bool Contains(const std::set<int>& all, const std::set<int>& part)
    {
        return std::includes(all.begin(), all.end(), part.begin(), part.end());
    }
    // Opens cell (row, col) in the grid's editor as a double-click does; false when the
    // cell stays closed.
    static bool OpenEditor(FlexGrid& grid, int row, int col)
    {
        // The cell must be current before the clicks, since these carry no position of their own.
        // When the editor opens it is left open, so the caller has to commit the edit before going
        // on to another cell.
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        return grid.IsEditing();
    }
    // Types the keys into the cell over its old text, then Enter.
    static void TypeInto(FlexGrid& grid, int row, int col, const QString& keys)
    {
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on, and its
        // own checks of the cell then fail as well.
        ASSERT_TRUE(OpenEditor(grid, row, col)) << "cell " << row << ", " << col << " stayed closed";
        // Key 8 is the backspace: the old text is removed one key at a time, so the edit goes
        // through the same key handling as typing does. Key 13 below is Enter.
        while (!grid.EditText().isEmpty())
            grid.SendEditKey(8);
        for (QChar key : keys)
            grid.SendEditKey(key.unicode());
        grid.SendEditKey(13);
        // If Enter leaves the editor open, the edit is committed here, so on return the cell holds
        // its final text.
        if (grid.IsEditing())
            grid.CommitEdit();
    }
};

// ---- 850 -------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, ResourceMapShowsValuesCardsFlagsAndCardRows)
{
    // A row of 999 starts with cabinet, slot and card id. In table 850, position p is shown on
    // grid row p + 1 up to row 26, and the byte of a slot stands at 26 + 9 * cabinet + slot:
    // cabinet 1, slot 2 gives 37.
    gSystemKind = 34;
    Insert(QStringLiteral("999"), {0, 0, 5, 0, 255, 255});
    Insert(QStringLiteral("999"), {0, 3, 24, 0, 255, 255});
    Insert(QStringLiteral("999"), {1, 2, 47, 0, 255, 255});
    Insert(QStringLiteral("999"), {2, 0, 24, 0, 255, 255});
    // Position 11 holds 5, which is bits 0 and 2, and is shown as "10100000" on row 12. Position
    // 10 holds card 99, which has no card_define row, and position 9 is left at 255. Both show the
    // same text, Lang(10000).
    InsertBytes(QStringLiteral("850"), 56,
                {{0, 7}, {8, 5}, {10, 99}, {11, 5}, {12, 1}, {16, 0}, {20, 2},
                 {26 + 3, 2},        // UBJ in cabinet 0, slot 3: channel 2 only
                 {26 + 18, 1},       // UBJ in cabinet 2, slot 0: channel 1 only
                 {26 + 9 + 2, 129}}  // GRUMT in cabinet 1, slot 2
    );
    FlexGrid* grid = Open(850);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("7"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());         // plain value 255
    EXPECT_EQ(grid->TextMatrix(9, 2), QStringLiteral("TRK-T"));
    EXPECT_EQ(grid->TextMatrix(10, 2), Lang(10000));      // card 255
    EXPECT_EQ(grid->TextMatrix(11, 2), Lang(10000));      // card without a card_define row
    EXPECT_EQ(grid->TextMatrix(12, 2), QStringLiteral("10100000"));
    EXPECT_EQ(grid->TextMatrix(13, 2), Lang(294));
    EXPECT_EQ(grid->TextMatrix(17, 2), Lang(295));        // flag 0
    EXPECT_EQ(grid->TextMatrix(21, 2), Lang(295));        // flag 2 counts as off

    // Labels count from 1, so cabinet 0, slot 3 reads "C1 - S4". Byte 2 has only bit 1 set:
    // channel 1 off, channel 2 on. Byte 129 is 128 + 1, the last and the first digit. Both UBJ
    // cards come before the GRUMT card although its cabinet lies between theirs, and the TRK-T
    // card in cabinet 0, slot 0 gets no row.
    const QStringList expected[] = {
        {QStringLiteral("C1 - S4"), QStringLiteral("UBJ 1"), Lang(295)},
        {QStringLiteral("C1 - S4"), QStringLiteral("UBJ 2"), Lang(294)},
        {QStringLiteral("C3 - S1"), QStringLiteral("UBJ 1"), Lang(294)},
        {QStringLiteral("C3 - S1"), QStringLiteral("UBJ 2"), Lang(295)},
        {QStringLiteral("C2 - S3"), QStringLiteral("GRUMT"), QStringLiteral("10000001")},
    };
    // One heading, 26 rows for the map and five card rows make 32. Without this check the loop
    // below could read rows that do not exist.
    ASSERT_GE(grid->Rows(), 32);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->TextMatrix(27 + i, c), expected[i].at(c));
    }
    // Rows up to 31 must be visible. Rows from 32 on, if the grid has them, may be hidden.
    const std::set<int> hidden = HiddenRows(*grid);
    EXPECT_TRUE(hidden.empty() || *hidden.begin() >= 32);

    // The kind is read at load time, so the same table is reloaded under kind 30. Rows 14 to 26
    // must then be hidden while row 13 stays; other rows are not judged.
    gSystemKind = 30;
    LoadSheet(850, 0, 0);
    EXPECT_TRUE(Contains(HiddenRows(*grid), Span(14, 26)));
    EXPECT_EQ(HiddenRows(*grid).count(13), 0u);
}

// The mask is written lowest bit first, the reverse of the usual binary notation: 128 becomes
// "00000001". For a mask 255 is a real value with eight bits set, whereas a plain value of 255 is
// shown as blank; a null mask shows eight zeros.
TEST_F(StatusSheetsTest, ResourceMapBitMaskHasBitZeroFirst)
{
    InsertBytes(QStringLiteral("850"), 56, {});
    FlexGrid* grid = Open(850);
    ASSERT_NE(grid, nullptr);
    const struct {
        QVariant value;
        const char* shown;
    } cases[] = {{0, "00000000"}, {5, "10100000"}, {128, "00000001"}, {255, "11111111"},
                 {QVariant(), "00000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // mask_11 is the column at position 11, shown on row 12. Updating it in place leaves the
        // other 55 columns at 255 between the cases.
        Exec(QStringLiteral("UPDATE \"850\" SET mask_11 = ?"), {c.value});
        LoadSheet(850, 0, 0);
        EXPECT_EQ(grid->TextMatrix(12, 2), QLatin1String(c.shown));
    }
    // With no record to show, just the heading row is left.
    Exec(QStringLiteral("DELETE FROM \"850\""));
    LoadSheet(850, 0, 0);
    EXPECT_EQ(grid->Rows(), 1);
}

// One UBJ and one GRUMT card get the same byte, so each case tests both ways of showing it. 255
// means everything on and null everything off. Value 2 gives channel 2 alone on the UBJ rows and
// "01000000" on the GRUMT row.
TEST_F(StatusSheetsTest, ResourceMapSlotBytesAsStored)
{
    gSystemKind = 34;
    Insert(QStringLiteral("999"), {0, 3, 24, 0, 255, 255});  // UBJ
    Insert(QStringLiteral("999"), {1, 2, 47, 0, 255, 255});  // GRUMT
    InsertBytes(QStringLiteral("850"), 56, {});
    FlexGrid* grid = Open(850);
    ASSERT_NE(grid, nullptr);
    const struct {
        QVariant value;
        bool first;
        bool second;
        const char* bits;
    } cases[] = {{255, true, true, "11111111"}, {QVariant(), false, false, "00000000"},
                 {2, false, true, "01000000"},  {0, false, false, "00000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Exec(QStringLiteral("DELETE FROM \"850\""));
        InsertBytes(QStringLiteral("850"), 56, {{26 + 3, c.value}, {26 + 9 + 2, c.value}});
        LoadSheet(850, 0, 0);
        // Two UBJ rows, 27 and 28, and the GRUMT row 29 follow the 26 rows of the map, so at least
        // 30 rows are needed.
        ASSERT_GE(grid->Rows(), 30);
        EXPECT_EQ(grid->TextMatrix(27, 2), Lang(c.first ? 294 : 295));
        EXPECT_EQ(grid->TextMatrix(28, 2), Lang(c.second ? 294 : 295));
        EXPECT_EQ(grid->TextMatrix(29, 2), QLatin1String(c.bits));
    }
}

// ---- 851, 856 ---------------------------------------------------------------------------

TEST_F(StatusSheetsTest, EntryListKeepsRowsOfEmptyEntriesHidden)
{
    // The rows go in by falling entry number, and the sheet must list entry 0 first, numbered "1",
    // then entry 2, numbered "3". The record with number 255 still takes up grid row 3, but at
    // height 0. A text of blanks is shown as empty.
    Insert(QStringLiteral("851"), {255, QStringLiteral("GONE"), {}, {}, {}, {}});
    Insert(QStringLiteral("851"), {2, QStringLiteral("  "), QStringLiteral("B"), {}, {}, {}});
    Insert(QStringLiteral("851"), {0, QStringLiteral("A"), {}, {}, {}, QStringLiteral("E")});
    FlexGrid* grid = Open(851);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("E"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("B"));
    EXPECT_EQ(HiddenRows(*grid), (std::set<int>{3}));
}

TEST_F(StatusSheetsTest, StationEntriesShowStationsAndSpecialValues)
{
    // Under kind 30 port 1000 is shown as "OMBRI", while 999 is looked up in 724 as a station.
    // Port 5 has a blank first number, so its second, "205", is shown. A port of -32768 or one
    // without a row in 724 leaves the cell empty.
    gSystemKind = 30;
    AddStation(999, QStringLiteral("2999"));
    AddStation(5, QStringLiteral("  "), QStringLiteral("205"));
    // In the value columns 111 is shown as Lang(9183), 255 and null both as Lang(9231), and 0 or 1
    // as plain numbers.
    Insert(QStringLiteral("856"), {1000, 0, 111, 255, {}, 0, 1, 2, 3, 4});
    Insert(QStringLiteral("856"), {999, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(QStringLiteral("856"), {-32768, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(QStringLiteral("856"), {5, 255, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(QStringLiteral("856"), {5, 3, 1, 1, 1, 1, 1, 1, 1, 1});
    Insert(QStringLiteral("856"), {6, 4, 1, 1, 1, 1, 1, 1, 1, 1});  // no row in 724
    FlexGrid* grid = Open(856);
    ASSERT_NE(grid, nullptr);
    // Six records give five rows below the heading: the one whose entry number is 255 is left out,
    // unlike on sheet 851, where such a row is kept hidden.
    ASSERT_EQ(grid->Rows(), 6);
    const QStringList firstRow = {QStringLiteral("1"), QStringLiteral("OMBRI"), Lang(9183),
                                  Lang(9231), Lang(9231), QStringLiteral("0"), QStringLiteral("1")};
    for (int c = 0; c < firstRow.size(); ++c)
        EXPECT_EQ(grid->TextMatrix(1, c), firstRow.at(c)) << c;
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2999"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("4"));
    EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("205"));
    EXPECT_EQ(grid->TextMatrix(5, 1), QString());

    // Kinds without a last port show every port as a station.
    gSystemKind = 17;
    // Port 1000 needs its own row in 724 now. The record is the same as before, but it shows
    // "3000" where kind 30 showed "OMBRI".
    AddStation(1000, QStringLiteral("3000"));
    LoadSheet(856, 0, 0);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("3000"));
}

// ---- 859 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, CardVersionsShowNamesAndVersions)
{
    // The card of row r stands at position r - 1 and its version at 19 + r: row 1 reads position
    // 20, and 7 is shown as "V07" with two digits. Position 0 holds a card as well, to prove that
    // row 1 does not show it.
    InsertBytes(QStringLiteral("859"), 40,
                {{0, 5}, {2, 5}, {4, 99}, {20, 7}, {21, 10}, {22, QVariant()}, {25, 12}});
    FlexGrid* grid = Open(859);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 21);
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("V07"));
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("V10"));
    EXPECT_EQ(grid->TextMatrix(3, 3), Lang(10000));
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());  // no card shown on rows 1, 2, 6, 7 ...
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("TRK-T"));
    EXPECT_EQ(grid->TextMatrix(4, 2), Lang(10000));  // 255
    EXPECT_EQ(grid->TextMatrix(5, 2), Lang(10000));  // no card_define row
    EXPECT_TRUE(HiddenRows(*grid).empty());

    // The row names stand in the cells whose captions the print file reads for them.
    Recordset captions = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = 859"));
    for (int r = 1; r <= 20; ++r) {
        const QString name = grid->TextMatrix(r, 1);
        EXPECT_FALSE(name.isEmpty()) << r;
        EXPECT_EQ(GetTextById(captions, 5 + 3 * (r - 1)), name) << r;
    }
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("GROUP 1"));
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("GROUP 2"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("CARD A"));
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("BOOT SOFTWARE"));

    // Under kind 34 row 1 takes its version from position 25, which holds 12, and no longer from
    // position 20. Row 6 is then hidden.
    gSystemKind = 34;
    LoadSheet(859, 0, 0);
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("V12"));
    EXPECT_EQ(HiddenRows(*grid), (std::set<int>{6}));
}

// ---- 852 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, AlarmSettingsSaveReplacesListedAlarmsAndKeepsTheirRing)
{
    // The alarm id is stored in small letters with a trailing blank, and must still be matched to
    // the listed MJC04. The second record belongs to an alarm the sheet does not list, so nothing
    // on the grid stands for it.
    Insert(QStringLiteral("852"), {0, 255, 2, QStringLiteral("mjc04 "), QStringLiteral("x"), 7});
    Insert(QStringLiteral("852"), {40, 1, 1, QStringLiteral("NOT-LISTED"), QStringLiteral("y"), 3});
    FlexGrid* grid = Open(852);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->Rows(), 3);
    ASSERT_EQ(grid->TextMatrix(1, 3), QStringLiteral("MJC04"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("NONE"));   // 255
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("MAJOR"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("NONE"));   // no record
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("NONE"));

    // Only the alarm changed is written: it gets its row; the alarm left as loaded keeps
    // its row as stored (its id as typed, 255, its text, its ring), the unlisted one stays.
    grid->SetTextMatrix(2, 1, QStringLiteral("MINOR"));
    // Two records were there and one is added for row 2, hence three. Had the save rewritten every
    // listed alarm, the count would be higher; had it cleared the table first, NOT-LISTED would be
    // gone.
    ASSERT_TRUE(SaveSheet(852, 0, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"852\"")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"852\" WHERE alarm_id = 'NOT-LISTED' "
                                   "AND alarm_ring = 3")), 1);
    // The search uses the id exactly as first stored, so it also proves that the save did not
    // replace it with the sheet's spelling.
    Recordset first = gCustomerDb.OpenQuery(
        QStringLiteral("SELECT * FROM \"852\" WHERE alarm_id = 'mjc04 '"));
    ASSERT_EQ(first.RecordCount(), 1);
    EXPECT_EQ(first.Int(0), 0);
    EXPECT_EQ(first.Int(1), 255);
    EXPECT_EQ(first.Int(2), 2);
    EXPECT_EQ(first.Text(4), QStringLiteral("x"));
    EXPECT_EQ(first.Int(5), 7);
    // The new record gets the row's number counted from 0, which is 1 for grid row 2, and code 1
    // for MINOR. Its ring stays null because no earlier record supplies one.
    Recordset second = gCustomerDb.OpenQuery(
        QStringLiteral("SELECT * FROM \"852\" WHERE alarm_id = ?"), {grid->TextMatrix(2, 3)});
    ASSERT_EQ(second.RecordCount(), 1);
    EXPECT_EQ(second.Int(0), 1);
    EXPECT_EQ(second.Int(1), 1);
    EXPECT_TRUE(second.IsNull(5));

    LoadSheet(852, 0, 0);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("MINOR"));
}

TEST_F(StatusSheetsTest, SaversRefuseACodeTheyCannotStoreAndWriteNothing)
{
    // Kind 34 goes with family 8 in port_info. The card in cabinet 0, slot 4 and its ports 400 to
    // 415 give sheet 862 the port row that one of the cases edits. The old row for that slot is
    // deleted so that just one range applies.
    gSystemKind = 34;
    Insert(QStringLiteral("999"), {0, 4, 23, 0, 255, 255});
    ExecReference(QStringLiteral("DELETE FROM port_info WHERE syskind = 8 AND cabinet = 0 AND slot = 4"));
    ExecReference(QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", "
                                 "country, Version) VALUES (8, 0, 4, 1, 400, 415, ?, '0000009999')"),
                  {kAll47});
    Insert(QStringLiteral("853"), {10, 5, 0});
    // Each case puts one text into one cell. Some texts are no item at all, some are items whose
    // code does not belong to that row, and 300 is a number that does not fit a byte, which ends
    // at 255.
    const struct {
        int mmc;
        int tenant;
        int group;
        int row;
        int col;
        const char* text;
    } cases[] = {
        {852, 0, 0, 1, 1, "LOUD"},         // no item
        {853, 0, 5, 1, 2, "NONE"},         // an item of another sheet
        {853, 0, 5, 1, 2, "WIRELESS"},     // a type, below the states' base
        {860, 0, 0, 3, 1, "YES"},          // code 1 below the row's base 10
        {860, 0, 0, 26, 1, "BANANA"},
        {860, 0, 0, 7, 1, "300"},          // above a byte
        {854, 0, 0, 1, 1, "300"},
        {862, 0, 4, 2, 3, "ENABLE"},       // the card's own setting on a port row
        {8511, 0, 0, 1, 1, "MAYBE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mmc).arg(QLatin1String(c.text)).toStdString());
        const QString table = QString::number(c.mmc);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_NE(grid, nullptr);
        // Open shows the sheet with its own selection, so it is loaded again for the tenant and
        // group of the case before any cell is touched.
        LoadSheet(c.mmc, c.tenant, c.group);
        ASSERT_GT(grid->Rows(), c.row);
        // Taken after the load and before the edit, so any difference found later comes from the
        // save alone. The number of boxes is noted for the same reason.
        const QString before = Dump(table);
        const int boxes = Boxes().size();
        grid->SetTextMatrix(c.row, c.col, QLatin1String(c.text));
        EXPECT_FALSE(SaveSheet(c.mmc, c.tenant, c.group));
        EXPECT_EQ(Dump(table), before);
        // An ASSERT, because the lines below read the box at index boxes, which exists only if one
        // was added.
        ASSERT_EQ(Boxes().size(), boxes + 1);  // the cell's refusal is the one message of the save
        // The refusal names the value and stops on its cell.
        EXPECT_TRUE(Boxes().at(boxes).text.contains(QLatin1String(c.text))) << qPrintable(Boxes().at(boxes).text);
        EXPECT_EQ(Boxes().at(boxes).icon, QMessageBox::Critical);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), c.col);
        {
            // The block ends the guard's life right after the sheets close. The next case then
            // opens its sheet afresh, with no refused text left in a cell.
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
    }
}

// ---- 853 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, PortStatesListEntriesOfOneType)
{
    // A row of 853 holds port, type and state. For type 8 a port is listed when it has a station
    // number: port 11 has an empty one and is left out, while port 12 has a null first number and
    // is shown by its second, "312".
    AddStation(10, QStringLiteral("210"));
    AddStation(11, QString());
    AddStation(12, {}, QStringLiteral("312"));
    for (const QVector<QVariant>& row : QVector<QVector<QVariant>>{
             {10, 8, 0}, {11, 8, 1}, {12, 8, 1}, {13, 8, 2}, {20, 5, 1}, {11, 5, 0}, {-32768, 5, 1}})
        Insert(QStringLiteral("853"), row);
    FlexGrid* grid = Open(853);
    ASSERT_NE(grid, nullptr);

    LoadSheet(853, 0, 8);
    EXPECT_EQ(grid->TextMatrix(0, 1), Lang(8351));
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("10"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("210"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("OFF"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("312"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("ON"));

    // Type 5 needs no station number: column 1 shows the port plus 1, so 11 becomes "12" and 20
    // becomes "21". Port 20 was inserted first, yet it comes second. The port of -32768 is not
    // listed.
    LoadSheet(853, 0, 5);
    EXPECT_EQ(grid->TextMatrix(0, 1), Lang(8277));
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("12"));  // sorted by column 1
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("21"));
}

TEST_F(StatusSheetsTest, PortStatesSaveReplacesOnlyTheListedEntries)
{
    AddStation(30, QStringLiteral("230"));
    AddStation(31, QStringLiteral("231"));
    // Port 30 appears under type 2 and under type 8. Since just type 2 is loaded and saved, the
    // second record shows whether the save compares the type as well as the port.
    for (const QVector<QVariant>& row : QVector<QVector<QVariant>>{
             {30, 2, 0}, {31, 2, 1}, {32, 2, 2}, {33, 2, 255}, {34, 2, 0}, {30, 8, 0}})
        Insert(QStringLiteral("853"), row);
    FlexGrid* grid = Open(853);
    ASSERT_NE(grid, nullptr);
    LoadSheet(853, 0, 2);
    ASSERT_EQ(grid->Rows(), 3);
    grid->SetTextMatrix(1, 2, QStringLiteral("ON"));
    ASSERT_TRUE(SaveSheet(853, 0, 2));

    // 32 (state 2), 33 (unset) and 34 (no station number) were not on the sheet.
    QStringList rows;
    // The sort makes the comparison independent of the order in which the save leaves the rows.
    Recordset rs = gCustomerDb.OpenQuery(
        QStringLiteral("SELECT * FROM \"853\" ORDER BY type, port_no"));
    for (; !rs.Eof(); rs.MoveNext())
        rows << QStringLiteral("%1/%2/%3").arg(rs.Int(0)).arg(rs.Int(1)).arg(rs.Int(2));
    EXPECT_EQ(rows, QStringList({"30/2/1", "31/2/1", "32/2/2", "33/2/255", "34/2/0", "30/8/0"}));
}

// ---- 854 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, ClockTimesSaveBlankHoursAsUnsetAndKeepRowsBeyondTheSheet)
{
    FlexGrid* grid = Open(854);
    ASSERT_NE(grid, nullptr);
    // The number of time rows is taken from the grid, so the test holds for whatever length the
    // sheet has. At least three are needed below the heading because the edits reach that far.
    const int shown = grid->Rows() - grid->FixedRows();
    ASSERT_GE(shown, 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    // Two records more than the sheet has rows for. Record i belongs to grid row i + 1, with hour
    // i and minute 10 + i; record 1 has its minute unset. Hour 0 must show as "0", since it is a
    // real hour and not a blank.
    for (int i = 0; i < shown + 2; ++i)
        Insert(QStringLiteral("854"), {i, i == 1 ? 255 : 10 + i});
    LoadSheet(854, 0, 0);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("10"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());

    // Blanking the hour on row 3 must also clear the minute of record 2, stored as 12: a minute
    // means nothing without its hour. Row 4 changes both parts of record 3.
    grid->SetTextMatrix(3, 1, QStringLiteral(" "));
    grid->SetTextMatrix(4, 1, QStringLiteral("7"));
    grid->SetTextMatrix(4, 2, QStringLiteral("5"));
    ASSERT_TRUE(SaveSheet(854, 0, 0));

    QStringList rows;
    // Read in table order on purpose: a time is tied to its row by position, so a save that moved
    // records would show up here.
    Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"854\""));
    for (; !rs.Eof(); rs.MoveNext())
        rows << QStringLiteral("%1:%2").arg(rs.Int(0)).arg(rs.Int(1));
    QStringList expected;
    for (int i = 0; i < shown + 2; ++i)
        expected << QStringLiteral("%1:%2").arg(i).arg(i == 1 ? 255 : 10 + i);
    expected[1] = QStringLiteral("1:255");  // an empty minute stays unset
    expected[2] = QStringLiteral("255:255");
    expected[3] = QStringLiteral("7:5");
    EXPECT_EQ(rows, expected);
}

// ---- 860 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, SystemOptionsLoadSetsOptionFlagsAndHidesRows)
{
    // Option 25 sets its flag just for the stored value 1; 0, 2 and a missing record clear it.
    // Option 33 works the other way round: 0 clears it, while null or a missing record counts as
    // on. Country and the on-line state decide which of rows 33 to 35 are hidden.
    const struct {
        int version;
        int country;
        bool online;
        QVariant option25;
        QVariant option33;
        bool empty;
        bool flag25;
        bool flag33;
        const char* row33;
        std::set<int> hiddenAbove24;
    } cases[] = {
        {305, 0, false, 0, 0, true, false, true, "ON", {34}},
        {305, 0, false, 1, 0, false, true, false, "OFF", {34}},
        {305, 0, false, 2, QVariant(), false, false, true, "ON", {34}},
        {305, 1, true, 1, 1, false, true, true, "ON", {33, 34, 35}},
        {305, 7, false, 1, 1, false, true, true, "ON", {35}},
        {205, 1, true, 1, 0, false, true, true, "ON", {}},  // flags as they were
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version * 100 + c.country);
        gDbVersion = c.version;
        gCountryId = c.country;
        Exec(QStringLiteral("DELETE FROM \"860\""));
        // Up to row 9 a grid row shows the position one below it: position 2 on row 3, position 6
        // on row 7. Rows 26, 30 and 33 show the position of the same number. Keep this in mind
        // when adding a case.
        if (!c.empty)
            InsertBytes(QStringLiteral("860"), 36, {{2, 1}, {6, 3}, {25, c.option25}, {33, c.option33}});
        // Both flags start as true, so a false result must come from the load. It also makes
        // visible that version 205 leaves them alone: there option 33 is stored as 0 and its flag
        // still ends as true.
        gOption25 = true;
        gOption33 = true;
        FlexGrid* grid = Open(860);
        ASSERT_NE(grid, nullptr);
        // Set just around the load, so that opening and closing the sheet run with the flag off.
        gOnLine = c.online;
        LoadSheet(860, 0, 0);
        gOnLine = false;
        EXPECT_EQ(gOption25, c.flag25);
        EXPECT_EQ(gOption33, c.flag33);
        ASSERT_EQ(grid->Rows(), c.version >= 208 ? 36 : 25);  // the options of the version
        if (grid->Rows() > 33)
            EXPECT_EQ(grid->TextMatrix(33, 1), QLatin1String(c.row33));
        EXPECT_EQ(grid->TextMatrix(3, 1), QLatin1String(c.empty ? "MODE 1" : "MODE 2"));
        EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("OFF"));
        EXPECT_EQ(grid->TextMatrix(7, 1), c.empty ? QString() : QStringLiteral("3"));
        // Rows 18 to 24 are hidden in every case; the case adds its own rows above them.
        std::set<int> expected = Span(18, 24);
        expected.insert(c.hiddenAbove24.begin(), c.hiddenAbove24.end());
        EXPECT_EQ(HiddenRows(*grid), expected);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(StatusSheetsTest, SystemOptionsSaveSetsFlagsAndFixedPortDevices)
{
    Insert(QStringLiteral("724"), {395, 5, QStringLiteral("3395"), {}});
    Insert(QStringLiteral("9991"), {395, 5, 1, 2, 3});
    // The cases build on each other, because the tables are not reset between them. The second
    // sets row 30 to ON and moves the device from 5 to 12; the third finds ON already stored and
    // the device stays 12. In row 7 a space is stored as 0, an empty text as 255 and "12 min" as
    // its leading number.
    const struct {
        const char* row30;
        const char* row6;
        const char* row7;
        int position30;
        int device;
        int position5;
        bool option5;
        QVariant position6;
    } cases[] = {
        {"OFF", "OFF", " ", 0, 5, 0, false, 0},  // row 30 left as loaded: the device stays
        {"ON", "ON", "", 1, 12, 1, true, 255},
        {"ON", "OFF", "12 min", 1, 12, 0, false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row30);
        FlexGrid* grid = Open(860);
        ASSERT_NE(grid, nullptr);
        grid->SetTextMatrix(30, 1, QLatin1String(c.row30));
        grid->SetTextMatrix(6, 1, QLatin1String(c.row6));
        grid->SetTextMatrix(7, 1, QLatin1String(c.row7));
        ASSERT_TRUE(SaveSheet(860, 0, 0));
        // The options share one record, so repeated saves must not add another.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"860\"")), 1);
        EXPECT_EQ(Value(QStringLiteral("SELECT spare_30 FROM \"860\"")).toInt(), c.position30);
        EXPECT_EQ(Value(QStringLiteral("SELECT option_5 FROM \"860\"")).toInt(), c.position5);
        EXPECT_EQ(Value(QStringLiteral("SELECT spare_6 FROM \"860\"")), c.position6);
        EXPECT_EQ(gOption5, c.option5);
        // The device of port 395 is kept in both tables, and the two have to agree after each
        // save.
        EXPECT_EQ(Value(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 395")).toInt(), c.device);
        EXPECT_EQ(Value(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = 395")).toInt(), c.device);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(StatusSheetsTest, SystemOptionsSaveWritesOption25FromVersion206)
{
    // The record holds 1 for option 25 and the flag is set to false. Version 205 must leave the 1
    // alone, while 206 writes the flag's state, 0.
    for (const auto& [version, stored] : {std::pair{205, 1}, {206, 0}}) {
        SCOPED_TRACE(version);
        gDbVersion = static_cast<std::int16_t>(version);
        Exec(QStringLiteral("DELETE FROM \"860\""));
        InsertBytes(QStringLiteral("860"), 36, {{25, 1}, {33, 1}});
        FlexGrid* grid = Open(860);
        ASSERT_NE(grid, nullptr);
        // Has to follow Open: loading the sheet can set the flag from the stored 1. The value
        // saved for this option comes from the flag, not from a cell the test edits.
        gOption25 = false;
        grid->SetTextMatrix(7, 1, QStringLiteral("4"));  // a save with an edit: an unchanged one writes nothing
        ASSERT_TRUE(SaveSheet(860, 0, 0));
        EXPECT_EQ(Value(QStringLiteral("SELECT option_25 FROM \"860\"")).toInt(), stored);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(StatusSheetsTest, SystemOptionsOfTheFirstDataLayoutSaveTheirEightPositions)
{
    // The column count checked below confirms that the customer database in use is now the one
    // with eight columns. gDbVersion is set by hand to go with it, before the sheet is opened.
    ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("old.tlm")), false));
    gDbVersion = 200;
    ASSERT_EQ(gCustomerDb.ColumnNames(QStringLiteral("860")).size(), 8);
    FlexGrid* grid = Open(860);
    ASSERT_NE(grid, nullptr);
    // One heading and eight options. Row 6 is position 5 and row 8 is position 7, so the edits
    // land in the sixth and the eighth value of the dump.
    ASSERT_EQ(grid->Rows(), 9);
    EXPECT_EQ(grid->TextMatrix(6, 1), QStringLiteral("OFF"));  // the template's option_5 0
    grid->SetTextMatrix(6, 1, QStringLiteral("ON"));
    grid->SetTextMatrix(8, 1, QStringLiteral("5"));
    ASSERT_TRUE(SaveSheet(860, 0, 0));
    // The edited positions are written; those left as loaded keep what the template holds.
    EXPECT_EQ(Dump(QStringLiteral("860")), QStringLiteral("<null>,<null>,<null>,<null>,<null>,1,<null>,5"));
    EXPECT_TRUE(gOption5);
}

// The box that keeps the sheets of tree group 7 (805, 810) closed names the option of MMC 860
// to set. The 860 row captioned with that option is the one that sets it: turned on and
// saved, the sheets open.
TEST_F(StatusSheetsTest, TheOptionTheRefusalNamesIsTheRowThatOpensGroupSeven)
{
    // The number is taken from the message text itself and not fixed here, so the test fails if
    // the message and the row captions ever name different options.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("option (\\d+) of MMC 860"), QRegularExpression::CaseInsensitiveOption)
            .match(GetLangText(2323));
    ASSERT_TRUE(named.hasMatch()) << qPrintable(GetLangText(2323));
    const QString caption = QStringLiteral("OPTION ") + named.captured(1);
    AddToTree(810, 7);
    // The item was added last, so its position is the size minus one. It is read before anything
    // else can be appended.
    const int item810 = int(gTreeItems.size()) - 1;
    QStringList boxes;
    // Collects the texts and answers Ok, so no box waits for a user. It holds a reference to the
    // local list, which is why the hook is cleared at the end of the test.
    gMessageBoxHook = [&boxes](const MessageBoxRequest& request) {
        boxes << request.text;
        return int(QMessageBox::Ok);
    };
    const QString refusal = GetLangText(2322) + QStringLiteral("\r\n") + GetLangText(2323);
    // Clears the list first, so each attempt is judged by its own messages. Pending events are
    // handled before the active sheet is looked at, and having no active sheet counts as not
    // opened.
    const auto open810 = [&] {
        boxes.clear();
        gCurItemIndex = QString::number(item810);
        OpenMmcSheet();
        QCoreApplication::processEvents();
        return ActiveSheet() && ActiveSheet()->Mmc() == 810;
    };

    gOption5 = false;
    EXPECT_FALSE(open810());
    EXPECT_TRUE(boxes.contains(refusal));

    FlexGrid* grid = Open(860);
    ASSERT_NE(grid, nullptr);
    // Stays at -1 when no caption matches, which the check after the loop reports. The search
    // starts below the heading and ignores case.
    int row = -1;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 0).compare(caption, Qt::CaseInsensitive) == 0)
            row = r;
    }
    ASSERT_GT(row, 0) << "no row captioned " << qPrintable(caption);
    grid->SetTextMatrix(row, 1, QStringLiteral("ON"));
    ASSERT_TRUE(SaveSheet(860, 0, 0));
    // The save has two effects: the stored column and the flag in memory. The second attempt to
    // open 810 follows at once, without the option being loaded again.
    EXPECT_EQ(Value(QStringLiteral("SELECT option_5 FROM \"860\"")).toInt(), 1);
    EXPECT_TRUE(gOption5);

    EXPECT_TRUE(open810());
    EXPECT_FALSE(boxes.contains(refusal));
    gMessageBoxHook = nullptr;
}

// ---- 862 --------------------------------------------------------------------------------

TEST_F(StatusSheetsTest, CardPortStatesRoundTripOneCardRow)
{
    // Two cards of the same kind stand in cabinet 1, in slots 4 and 5, and one in cabinet 0. The
    // test can thus tell whether the selector keeps to its cabinet and the save to its slot.
    gSystemKind = 34;
    Insert(QStringLiteral("999"), {0, 2, 23, 0, 255, 255});
    Insert(QStringLiteral("999"), {1, 4, 23, 0, 255, 255});
    Insert(QStringLiteral("999"), {1, 5, 23, 0, 255, 255});
    ExecReference(QStringLiteral("DELETE FROM port_info WHERE syskind = 8 AND cabinet = 1 AND slot = 4"));
    ExecReference(QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", "
                                 "country, Version) VALUES (8, 1, 4, 1, 400, 415, ?, '0000009999')"),
                  {kAll47});
    AddStation(401, QStringLiteral("4401"));
    // The 52 values are cabinet, slot, the card's own setting, one value no column shows, then
    // three for each of 16 ports. The state of port k stands at 5 + 3k, so 5 + 3 * 1 = 8 turns on
    // the second port, number 401.
    QVector<QVariant> card(52, 255);
    card[0] = 1;
    card[1] = 4;
    card[2] = 1;
    card[3] = 9;
    card[5 + 3 * 1] = 1;
    Insert(QStringLiteral("862"), card);
    card[1] = 5;
    Insert(QStringLiteral("862"), card);
    // The second line of the dump is the card in slot 5. It is kept to prove later that saving
    // slot 4 did not touch it.
    const QString otherCard = Dump(QStringLiteral("862")).section(QLatin1Char('\n'), 1, 1);

    FlexGrid* grid = Open(862);
    ASSERT_NE(grid, nullptr);
    frmChild* sheet = ActiveSheet();
    std::int16_t group = 0;
    // The selector sets group to a slot that holds such a card: 4, the lower of the two in cabinet
    // 1. It starts as 0, so the 4 can only come from the call.
    FillCardSlotSelector(*sheet, 862, 1, group);
    ASSERT_EQ(group, 4);
    LoadSheet(862, 1, 4);
    // A heading, the card's own row and 16 port rows. Port k is on row k + 2 and has the number
    // 400 + k, so row 17 shows 415.
    ASSERT_EQ(grid->Rows(), 18);
    EXPECT_EQ(grid->TextMatrix(1, 2), Lang(8409));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("ENABLE"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("400"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("OFF"));  // 255
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("4401"));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("ON"));
    EXPECT_EQ(grid->TextMatrix(17, 0), QStringLiteral("415"));

    // The card's row is edited in place: the state changed is stored, every value left as
    // loaded (the unset states shown as OFF among them) stays as it was.
    grid->SetTextMatrix(17, 3, QStringLiteral("ON"));
    ASSERT_TRUE(SaveSheet(862, 1, 4));
    Recordset rs = gCustomerDb.OpenQuery(
        QStringLiteral("SELECT * FROM \"862\" WHERE cabinet = 1 AND slot = 4"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(2), 1);
    EXPECT_EQ(rs.Int(3), 9);  // no column shows it
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rs.Int(4 + 3 * k), 255);
        EXPECT_EQ(rs.Int(5 + 3 * k), k == 1 || k == 15 ? 1 : 255);
        EXPECT_EQ(rs.Int(6 + 3 * k), 255);
    }
    EXPECT_TRUE(Dump(QStringLiteral("862")).contains(otherCard));

    // A cabinet without a card of the kind leaves the sheet empty.
    FillCardSlotSelector(*sheet, 862, 2, group);
    LoadSheet(862, 2, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

// ---- Edits through the grid's own events -------------------------------------------------

TEST_F(StatusSheetsTest, ClockTimeCellsTakeHoursAndMinutesThroughTheEditor)
{
    // The table is empty, so the hour on row 1 is blank and the minute cell must stay closed. If
    // it opened all the same, the edit is ended here so that the next steps start with no editor
    // open.
    FlexGrid* grid = Open(854);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(OpenEditor(*grid, 1, 2));  // no minute without an hour
    if (grid->IsEditing())
        grid->CommitEdit();
    const int boxes = Boxes().size();
    // Hour 25 raises a message and leaves the cell blank as before. In "7x" the letter is not
    // taken and 7 remains. With an hour present, the minute cell now opens.
    TypeInto(*grid, 1, 1, QStringLiteral("25"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());  // out of range: the old value back
    EXPECT_GT(Boxes().size(), boxes);
    TypeInto(*grid, 1, 1, QStringLiteral("7x"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("7"));
    TypeInto(*grid, 1, 2, QStringLiteral("30"));
    // Saves through the sheet's toolbar function instead of calling the saver directly. The
    // modified mark must be off afterwards.
    ActiveSheet()->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified);
    // Only the time typed gets its row: the rows left blank add none.
    Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"854\""));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(0), 7);
    EXPECT_EQ(rs.Int(1), 30);
}

TEST_F(StatusSheetsTest, OptionCellsOfferTheirRowsItemsAndSaveTheChoice)
{
    FlexGrid* grid = Open(860);
    ASSERT_NE(grid, nullptr);
    // The rows differ in how a chosen item becomes a number. ON has code 16: row 9 stores 16 as it
    // is, while row 26 stores 16 - 15 = 1. Changing the offset of a row changes the meaning of the
    // values already stored for it.
    const struct {
        int row;
        QStringList offered;
        const char* chosen;
        const char* column;
        int stored;
    } cases[] = {
        {3, {"MODE 1", "MODE 2", "MODE 3"}, "MODE 3", "spare_2", 2},
        {5, {"TYPE A", "TYPE B"}, "TYPE B", "spare_4", 1},
        {6, {"OFF", "ON"}, "ON", "option_5", 1},
        {9, {"OFF", "ON"}, "ON", "spare_8", 16},     // stored as its code
        {26, {"OFF", "ON"}, "ON", "spare_26", 1},    // stored as its code - 15
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(OpenEditor(*grid, c.row, 1));
        QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
        // An empty entry in the list is no choice of its own, so it is dropped before the
        // comparison.
        offered.removeAll(QString());
        EXPECT_EQ(offered, c.offered);
        grid->SetEditText(QLatin1String(c.chosen));
        grid->CommitEdit();
        EXPECT_EQ(grid->TextMatrix(c.row, 1), QLatin1String(c.chosen));
    }
    // One save for all five edits, so the second loop also shows that the rows do not disturb one
    // another.
    ActiveSheet()->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Value(QStringLiteral("SELECT %1 FROM \"860\"").arg(QLatin1String(c.column))).toInt(),
                  c.stored);
    }
    EXPECT_TRUE(gOption5);
}

TEST_F(StatusSheetsTest, AlarmSettingChosenInTheEditorGoesToThePartnerAlarmToo)
{
    // The alarm partners, as at start-up; the tables as they were afterwards.
    struct CodeTables {
        // The member initialisers copy the globals when keep is built, so it has to stand before
        // FillCodeTables. The destructor puts them back even when an ASSERT leaves the test early,
        // and later tests see the tables unchanged.
        decltype(gPartnerCodes) partners = gPartnerCodes;
        decltype(gMmc822Values) values = gMmc822Values;
        ~CodeTables()
        {
            gPartnerCodes = partners;
            gMmc822Values = values;
        }
    } keep;
    FillCodeTables();
    FlexGrid* grid = Open(852);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->TextMatrix(1, 3), QStringLiteral("MJC04"));
    ASSERT_EQ(grid->TextMatrix(2, 3), QStringLiteral("MJC05"));
    // The edit has to go through the editor: the partner is set by the grid's own events. Row 2,
    // MJC05, is the partner of row 1 and takes MAJOR along; row 3 is not and keeps NONE.
    ASSERT_TRUE(OpenEditor(*grid, 1, 1));
    QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
    offered.removeAll(QString());
    EXPECT_EQ(offered, QStringList({"NONE", "MINOR", "MAJOR", "CRITICAL"}));
    grid->SetEditText(QStringLiteral("MAJOR"));
    grid->CommitEdit();
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("MAJOR"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("NONE"));
    EXPECT_FALSE(OpenEditor(*grid, 1, 3));  // the alarm id stays as listed
}

TEST_F(StatusSheetsTest, CellsOpenForEditingWithTheirChoices)
{
    // These records give each sheet the row its cases look at. The 853 entry has type 0, to suit a
    // sheet opened with no type chosen. Here the kind is left as the fixture sets it, and
    // port_info is filled for family 7, not 8.
    AddStation(10, QStringLiteral("210"));
    Insert(QStringLiteral("853"), {10, 0, 1});
    Insert(QStringLiteral("999"), {0, 4, 23, 0, 255, 255});
    ExecReference(QStringLiteral("DELETE FROM port_info WHERE syskind = 7 AND cabinet = 0 AND slot = 4"));
    ExecReference(QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", "
                                 "country, Version) VALUES (7, 0, 4, 1, 112, 127, ?, '0000009999')"),
                  {kAll47});
    Insert(QStringLiteral("851"), {0, QStringLiteral("A"), {}, {}, {}, {}});
    InsertBytes(QStringLiteral("850"), 56, {});
    const QStringList none;
    // An empty offered list on a cell that opens means free typing, as for the hour on 854 or row
    // 8 of 860. Sheet 8511 has no heading, so its first setting is row 0.
    const struct {
        int mmc;
        int row;
        int col;
        bool opens;
        QStringList offered;
    } cases[] = {
        {850, 1, 2, false, none},
        {851, 1, 1, false, none},
        {852, 1, 0, false, none},
        {852, 1, 2, true, {"NONE", "MINOR", "MAJOR", "CRITICAL"}},
        {852, 1, 3, false, none},
        {852, 1, 4, false, none},
        {853, 1, 1, false, none},
        {853, 1, 2, true, {"OFF", "ON"}},
        {854, 1, 1, true, none},
        {860, 1, 1, true, {"NO", "YES"}},
        {860, 3, 1, true, {"MODE 1", "MODE 2", "MODE 3"}},
        {860, 8, 1, true, none},
        {860, 30, 1, true, {"OFF", "ON"}},
        {862, 1, 3, true, {"DISABLE", "ENABLE"}},
        {862, 2, 2, false, none},
        {862, 2, 3, true, {"OFF", "ON"}},
        {8511, 0, 1, true, {"OFF", "ON"}},
        {8511, 1, 0, false, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2, %3)").arg(c.mmc).arg(c.row).arg(c.col).toStdString());
        FlexGrid* grid = Open(c.mmc);
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->Rows(), c.row);
        EXPECT_EQ(OpenEditor(*grid, c.row, c.col), c.opens);
        QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
        offered.removeAll(QString());
        // The list is compared just for cells that open; for a closed cell what the grid reports
        // as its list does not matter.
        if (c.opens)
            EXPECT_EQ(offered, c.offered);
        if (grid->IsEditing())
            grid->CommitEdit();
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 8511 and the numbers without a saver -----------------------------------------------

TEST_F(StatusSheetsTest, TwoSettingsShowItemOneAndSaveTheChosenCodes)
{
    FlexGrid* grid = Open(8511);
    ASSERT_NE(grid, nullptr);
    // No value is set beforehand, and an unset setting is shown as ON.
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("ON"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("ON"));
    // Typed in small letters to show that items are matched without regard to case; it is stored
    // as 0.
    grid->SetTextMatrix(1, 1, QStringLiteral("off"));
    ASSERT_TRUE(SaveSheet(8511, 0, 0));
    // The setting left as loaded keeps its stored value (unset); the one chosen is stored.
    EXPECT_EQ(Dump(QStringLiteral("8511")), QStringLiteral("255,0"));
}

TEST_F(StatusSheetsTest, ReadOnlySheetsAndOtherNumbersWriteNothing)
{
    Insert(QStringLiteral("851"), {0, QStringLiteral("A"), {}, {}, {}, {}});
    FlexGrid* grid = Open(851);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 1, QStringLiteral("CHANGED"));
    // Nothing to write counts as success, so the result is true for read-only sheets and also for
    // numbers such as 899 that are not in the list of sheets set up here. The changed cell on 851
    // must not reach its table.
    for (int mmc : {850, 851, 855, 859, 861, 899}) {
        SCOPED_TRACE(mmc);
        EXPECT_TRUE(SaveSheet(mmc, 0, 0));
    }
    EXPECT_EQ(Dump(QStringLiteral("851")), QStringLiteral("0,A,<null>,<null>,<null>,<null>"));
}

}  // namespace
}  // namespace tlm::test
