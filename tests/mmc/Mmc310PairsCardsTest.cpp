// The station pair 315, the targets of 316, the card ports of 324 and the entry bit maps of
// 3041 and 3141 with the installed reference rows: what the loaders show from small tables
// and what the savers write back.

#include "mmc/StationPlanFixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QComboBox>

#include <algorithm>

namespace tlm::test {
namespace {

class Mmc310PairsCardsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({315, 316, 324, 3041, 3141});
    }

    // True when a message box came up since the last call.
    bool Told()
    {
        const bool told = Boxes().size() > m_seen;
        m_seen = Boxes().size();
        return told;
    }

    qsizetype m_seen = 0;
};

// ---- 315 ------------------------------------------------------------------------------------

TEST_F(Mmc310PairsCardsTest, PairShowsTheStoredStationsOfTheTenantAndKeepsThemUnchanged)
{
    Exec(QStringLiteral("INSERT INTO \"315\" VALUES (0, 3)"));
    FlexGrid* grid = Open(315);
    ASSERT_TRUE(grid);
    // Port 3 has no number in tenant 1: the cell is blank, and a save keeps the port.
    EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1), (QStringList{"201", ""}));
    ASSERT_TRUE(Save(315));
    EXPECT_EQ(TableRows("315"), QStringList{"0,3"});

    // The same numbers in tenant 2 are other ports.
    Load(315, 1);
    EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1), (QStringList{"301", "304"}));
    grid->SetTextMatrix(1, 1, QStringLiteral("302"));
    ASSERT_TRUE(Save(315, 1));
    EXPECT_EQ(TableRows("315"), QStringList{"1,3"});
    Load(315, 0);
    grid->SetTextMatrix(1, 1, QStringLiteral("203"));
    grid->SetTextMatrix(2, 1, QStringLiteral("202"));
    ASSERT_TRUE(Save(315));
    EXPECT_EQ(TableRows("315"), QStringList{"2,1"});  // only the last pair

    // A number no station has is refused; the pair stays.
    grid->SetTextMatrix(2, 1, QStringLiteral("999"));
    Told();
    EXPECT_FALSE(Save(315));
    EXPECT_TRUE(Told());
    EXPECT_EQ(TableRows("315"), QStringList{"2,1"});

    // Typed through the editor: the partner's own number is refused.
    Load(315, 0);
    Told();
    TypeInto(*grid, 2, 1, QStringLiteral("203"));
    EXPECT_TRUE(Told());
    EXPECT_EQ(grid->TextMatrix(2, 1), "202");

    // One cell emptied: no pair.
    grid->SetTextMatrix(2, 1, QString());
    ASSERT_TRUE(Save(315));
    EXPECT_TRUE(TableRows("315").isEmpty());
}

// ---- 316 ------------------------------------------------------------------------------------

TEST_F(Mmc310PairsCardsTest, TargetsShowTheTenantsNumbersAndKeepAPortTheyCannotShow)
{
    Exec(QStringLiteral("INSERT INTO \"316\" VALUES (0, 3, 1)"));     // target without a tenant-1 number
    Exec(QStringLiteral("INSERT INTO \"316\" VALUES (1, 0, 255)"));   // unset choice
    Exec(QStringLiteral("INSERT INTO \"316\" VALUES (3, 1, 3)"));     // port 3 is not listed in tenant 1
    FlexGrid* grid = Open(316);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    const QString a = QStringLiteral("Mode A");
    const QString b = QStringLiteral("Mode B");  // code 2, shown for unset
    EXPECT_EQ(Cells(*grid, 1, 0, 3), (QStringList{"0", "201", "", a}));
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"1", "202", "201", b}));
    EXPECT_EQ(Cells(*grid, 3, 0, 3), (QStringList{"2", "203", "", b}));  // no record

    grid->SetTextMatrix(2, 2, QString());
    ASSERT_TRUE(Save(316));
    // The unshown target stays; a cleared one stores none; the unset choice left as loaded
    // stays 255; the row left as loaded gets no record; the unlisted port's record is left
    // alone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"316\" ORDER BY port_no")),
              (QStringList{"0,3,1", "1,-32768,255", "3,1,3"}));

    // A choice that is no item text is refused before any write.
    grid->SetTextMatrix(1, 3, QStringLiteral("Bogus"));
    grid->SetTextMatrix(1, 2, QStringLiteral("202"));
    Told();
    EXPECT_FALSE(Save(316));
    EXPECT_TRUE(Told());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"316\" WHERE port_no = 0")), QStringList{"0,3,1"});

    // Typed through the editor: the row's own number is refused, another station stands.
    Load(316, 0);
    TypeInto(*grid, 2, 2, QStringLiteral("202"));
    EXPECT_TRUE(Told());
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    TypeInto(*grid, 2, 2, QStringLiteral("203"));
    EXPECT_EQ(grid->TextMatrix(2, 2), "203");
}

// ---- 324 ------------------------------------------------------------------------------------

TEST_F(Mmc310PairsCardsTest, CardPortsOfTheChosenCabinetAndSlot)
{
    gSystemKind = 34;
    // Cards 59 in cabinet 2 (index 1), slots 5 and 7 (indexes 4 and 6); another card in
    // cabinet 1.
    for (const QVariantList& card : {QVariantList{1, 4, 59}, QVariantList{1, 6, 59}, QVariantList{0, 2, 1}})
        Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (?, ?, ?)"), card);
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (313, 1, '2313', NULL)"));
    FlexGrid* grid = Open(324);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    EXPECT_EQ(sheet->cboTenant->count(), 3);
    // Cabinet 1 has no card 59: an empty sheet, nothing to save.
    EXPECT_EQ(sheet->cboGroup->count(), 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());

    sheet->cboTenant->setCurrentIndex(1);
    sheet->cboTenant_Click();
    ASSERT_EQ(sheet->cboGroup->count(), 2);
    EXPECT_EQ(sheet->cboGroup->itemText(0), "5");
    ASSERT_EQ(grid->Rows(), 18);
    EXPECT_EQ(grid->RowHeight(1), 0);  // the caption row
    const QString unset = QStringLiteral("Standard");  // item 13
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"312", "1", "", unset}));
    EXPECT_EQ(Cells(*grid, 3, 0, 3), (QStringList{"313", "2", "2313", unset}));
    EXPECT_EQ(Cells(*grid, 17, 0, 1), (QStringList{"327", "16"}));

    // An untouched new card, saved as loaded: no record. An edited setting adds the card's
    // record (1, 4, 1): each port its index and port, the edited code, the others code 3
    // (Standard, as they show).
    ASSERT_TRUE(Save(324, 1, 4));
    EXPECT_TRUE(TableRows("324").isEmpty());
    grid->SetTextMatrix(2, 3, QStringLiteral("Mode 1"));
    ASSERT_TRUE(Save(324, 1, 4));
    const QStringList rows = TableRows("324");
    ASSERT_EQ(rows.size(), 1);
    const QStringList cells = rows.front().split(QLatin1Char(','));
    ASSERT_EQ(cells.size(), 52);
    EXPECT_EQ(cells.mid(0, 3), (QStringList{"1", "4", "1"}));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(cells.mid(4 + 3 * k, 3),
                  (QStringList{QString::number(k), k == 0 ? "0" : "3", QString::number(312 + k)}))
            << k;

    // A stored 0 shows item 10, Null item 13; a text that is no item is refused.
    Exec(QStringLiteral("UPDATE \"324\" SET port_code_0 = 0, port_code_1 = NULL"));
    const QStringList stored = TableRows("324");
    Load(324, 1, 4);
    EXPECT_EQ(grid->TextMatrix(2, 3), "Mode 1");  // item 10
    EXPECT_EQ(grid->TextMatrix(3, 3), unset);
    grid->SetTextMatrix(4, 3, QStringLiteral("Port Mode"));  // the caption item (0) is no setting
    Told();
    EXPECT_FALSE(Save(324, 1, 4));
    EXPECT_TRUE(Told());
    EXPECT_EQ(TableRows("324"), stored);

    // A card whose slot has no port range shows an empty sheet.
    ExecReference(QStringLiteral("DELETE FROM port_info WHERE syskind = 8 AND cabinet = 1 AND slot = 6"));
    Load(324, 1, 6);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());

    // Kinds 30-33 offer one cabinet, and take the card's ports from the port_info rows of
    // family 7 (here moved to start at 140).
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    gSystemKind = 30;
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 2, 59)"));
    ExecReference(QStringLiteral("UPDATE port_info SET start = 140 WHERE syskind = 7 AND cabinet = 0 AND slot = 2"));
    grid = Open(324);
    ASSERT_TRUE(grid);
    EXPECT_EQ(ActiveSheet()->cboTenant->count(), 1);
    ASSERT_EQ(ActiveSheet()->cboGroup->count(), 1);
    EXPECT_EQ(ActiveSheet()->cboGroup->itemText(0), "3");
    ASSERT_EQ(grid->Rows(), 18);
    EXPECT_EQ(Cells(*grid, 2, 0, 1) + Cells(*grid, 17, 0, 1), (QStringList{"140", "1", "155", "16"}));
    grid->SetTextMatrix(17, 3, QStringLiteral("Mode 1"));
    ASSERT_TRUE(Save(324, 0, 2));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_code_15, port_no_15 FROM \"324\" WHERE cabinet = 0 AND slot = 2")),
              QStringList{"0,155"});
}

TEST_F(Mmc310PairsCardsTest, CardPortsEditTheCardsRecordInPlace)
{
    // card_spare is no cell of the sheet, card_code 9 and the code 200 (no item text) are
    // values the saver would not write: an edited port changes its own code and nothing else.
    gSystemKind = 34;
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (1, 4, 59)"));
    Exec(QStringLiteral("INSERT INTO \"324\" (cabinet, slot, card_code, card_spare, port_index_0, port_code_0, "
                        "port_no_0, port_code_2) VALUES (1, 4, 9, 77, 0, 1, 312, 200)"));
    const QStringList before = QueryRows(QStringLiteral("SELECT rowid, * FROM \"324\""));
    ASSERT_EQ(before.size(), 1);
    FlexGrid* grid = Open(324);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    sheet->cboTenant->setCurrentIndex(1);
    sheet->cboTenant_Click();
    ASSERT_EQ(grid->Rows(), 18);
    ASSERT_TRUE(Save(324, 1, 4));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT rowid, * FROM \"324\"")), before);  // saved as loaded

    grid->SetTextMatrix(3, 3, QStringLiteral("Mode 1"));  // port 1: item 10, code 0
    ASSERT_TRUE(Save(324, 1, 4));
    QStringList expected = before.front().split(QLatin1Char(','));
    expected[1 + 5 + 3] = QStringLiteral("0");  // port_code_1, after the rowid
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT rowid, * FROM \"324\"")), QStringList{expected.join(QLatin1Char(','))});
}

// ---- 3041, 3141 -----------------------------------------------------------------------------

// The map cells of one column, one character a position: 1 for set, 0 for clear.
QString Bits(const FlexGrid& grid, int col, const QString& set)
{
    QString bits;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        bits += grid.TextMatrix(r, col) == set ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

TEST_F(Mmc310PairsCardsTest, EntryMapsReadNullAsSetAndPackTheirBytes)
{
    // A new file holds a default record of every entry; this case starts from a table without them.
    Exec(QStringLiteral("DELETE FROM \"3141\""));
    // 3141 entry 5 (index 4): byte 1 Null, byte 2 0, byte 3 5, byte 38 8 (position 299).
    Exec(QStringLiteral("INSERT INTO \"3141\" (port_no, map_1, map_2, map_3, map_38) VALUES (4, NULL, 0, 5, 248)"));
    FlexGrid* grid = Open(3141);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(sheet->cboGroup->count(), 301);
    const QString on = QStringLiteral("On");
    ASSERT_EQ(grid->Rows(), 301);
    EXPECT_EQ(grid->TextMatrix(1, 0), "1");
    EXPECT_EQ(grid->TextMatrix(300, 0), "300");
    // Entry 1 has no record: every position set.
    EXPECT_EQ(Bits(*grid, 1, on), QString(300, QLatin1Char('1')));

    Load(3141, 0, 4);
    const QString bits = Bits(*grid, 1, on);
    EXPECT_EQ(bits.left(24), "111111110000000010100000");
    EXPECT_EQ(bits.right(4), "0001");  // row 300 is bit 3 of map_38
    EXPECT_EQ(bits.mid(24, 272), QString(272, QLatin1Char('1')));

    // A save edits the entry's record in place, in the byte of the edited position only (a
    // Null byte read as set): bits 4-7 of map_38, which no row shows, stay as stored.
    grid->SetTextMatrix(1, 1, QStringLiteral("Off"));
    ASSERT_TRUE(Save(3141, 0, 4));
    QStringList rows = TableRows("3141");
    ASSERT_EQ(rows.size(), 1);
    QStringList cells = rows.front().split(QLatin1Char(','));
    EXPECT_EQ(cells.mid(0, 5), (QStringList{"4", "254", "0", "5", "<null>"}));
    EXPECT_EQ(cells.at(38), "248");

    // Another entry saved as loaded: no record added. Edited, it gets one with the sheet's map.
    Load(3141, 0, 7);
    ASSERT_TRUE(Save(3141, 0, 7));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3141\"")), 1);
    grid->SetTextMatrix(300, 1, QStringLiteral("Off"));
    ASSERT_TRUE(Save(3141, 0, 7));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3141\"")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT map_38 FROM \"3141\" WHERE port_no = 7")), 7);

    // The all entry: every entry gets the sheet's map.
    Load(3141, 0, 300);
    EXPECT_EQ(Bits(*grid, 1, on), QString(300, QLatin1Char('1')));
    grid->SetTextMatrix(2, 1, QStringLiteral("Off"));
    ASSERT_TRUE(Save(3141, 0, 300));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3141\"")), 300);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3141\" WHERE map_1 = 253 AND map_37 = 255 AND map_38 = 15 "
                                   "AND port_no BETWEEN 0 AND 299")),
              300);

    // A map cell that is no item text is refused before any write.
    grid->SetTextMatrix(3, 1, QStringLiteral("Maybe"));
    Told();
    EXPECT_FALSE(Save(3141, 0, 300));
    EXPECT_TRUE(Told());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3141\" WHERE map_1 = 253")), 300);
}

TEST_F(Mmc310PairsCardsTest, EntryMapsOf3041HoldTwoMapsAndZeroTheRest)
{
    // A new file holds a default record of every entry; this case starts from a table without them.
    Exec(QStringLiteral("DELETE FROM \"3041\""));
    Exec(QStringLiteral("INSERT INTO \"3041\" (port_no, map_1, map_2, map2_1, spare_1) VALUES (0, NULL, 0, 1, 9)"));
    FlexGrid* grid = Open(3041);
    ASSERT_TRUE(grid);
    const QString on = QStringLiteral("On");
    ASSERT_EQ(grid->Rows(), 201);
    EXPECT_EQ(Cells(*grid, 1, 0, 0) + Cells(*grid, 200, 0, 0), (QStringList{"301", "500"}));
    // A Null byte shows its eight positions set, 0 eight clear.
    EXPECT_EQ(Bits(*grid, 1, on).left(17), "11111111000000001");
    EXPECT_EQ(Bits(*grid, 2, on).left(9), "100000001");
    // Saved as loaded: the record stays as stored.
    const QStringList stored = TableRows("3041");
    ASSERT_TRUE(Save(3041, 0, 0));
    EXPECT_EQ(TableRows("3041"), stored);
    // An edited position changes its own byte (Null read as eight set positions); the other
    // bytes, the spare ones included, stay as stored.
    grid->SetTextMatrix(1, 1, QStringLiteral("Off"));
    grid->SetTextMatrix(2, 2, QStringLiteral("On"));
    ASSERT_TRUE(Save(3041, 0, 0));
    const QStringList cells = TableRows("3041").front().split(QLatin1Char(','));
    ASSERT_EQ(cells.size(), 101);
    EXPECT_EQ(cells.mid(0, 3), (QStringList{"0", "254", "0"}));
    EXPECT_EQ(cells.at(26), "3");
    EXPECT_EQ(cells.at(27), "<null>");
    EXPECT_EQ(cells.at(51), "9");
}

TEST_F(Mmc310PairsCardsTest, EntryMapsOf3041AllEntryGivesEveryEntryBothMaps)
{
    // A new file holds a default record of every entry; this case starts from a table without them.
    Exec(QStringLiteral("DELETE FROM \"3041\""));
    // Entry 1's record holds spare bytes and its own maps; entry 300 has none.
    Exec(QStringLiteral("INSERT INTO \"3041\" (port_no, map_1, map2_25, spare_1, spare_50) VALUES (0, 0, 0, 9, 9)"));
    FlexGrid* grid = Open(3041);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(sheet->cboGroup->count(), 301);
    Load(3041, 0, 300);
    const QString on = QStringLiteral("On");
    EXPECT_EQ(Bits(*grid, 1, on) + Bits(*grid, 2, on), QString(400, QLatin1Char('1')));
    grid->SetTextMatrix(1, 1, QStringLiteral("Off"));    // position 301, first map
    grid->SetTextMatrix(200, 2, QStringLiteral("Off"));  // position 500, second map
    ASSERT_TRUE(Save(3041, 0, 300));
    // Every entry: the first map 254 then 255s, the second 255s then 127, the spare bytes 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3041\"")), 300);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"3041\" WHERE port_no BETWEEN 0 AND 299 AND map_1 = 254 "
                                   "AND map_25 = 255 AND map2_1 = 255 AND map2_25 = 127 AND spare_1 = 0 "
                                   "AND spare_50 = 0")),
              300);
}

}  // namespace
}  // namespace tlm::test
