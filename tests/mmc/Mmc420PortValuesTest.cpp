// The per-port digital trunk sheets 421, 422 and 434-437 with the installed reference rows:
// what each loader shows from a small table, what each saver writes back (cells that can't
// be stored refused before any write, records of unlisted ports left alone).

#include "mmc/TrunkSheetFixture.h"

#include "core/mduLogic.h"
#include "platform/LegacyText.h"
#include "sheet/frmChild.h"

namespace tlm::test {
namespace {

constexpr int kPair = 24;
constexpr int kLine = 30;
constexpr int kStation = 25;

class Mmc420PortValuesTest : public TrunkSheetFixture {
protected:
    void SetUp() override
    {
        TrunkSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        UseSheets({421, 422, 434, 435, 436, 437});
        Exec(QStringLiteral("DELETE FROM \"999\""));
        // Trunks: port 40 "701" (tenant 1 only), port 41 "702"/"802", port 50 "803" (tenant 2
        // only); a station 200 "2000" that no trunk sheet lists.
        Plan(40, kPair, "701", QVariant());
        Plan(41, kPair, "702", "802");
        Plan(50, kLine, QVariant(), "803");
        Plan(200, kStation, "2000", QVariant());
    }

    static QStringList Rows(int mmc)
    {
        return QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY port_no, rowid").arg(mmc));
    }
};

TEST_F(Mmc420PortValuesTest, Values421ShowFromOneSaveFromZeroAndRefuseANumberBelowOne)
{
    Exec(QStringLiteral("INSERT INTO \"421\" VALUES (40, 0, 1, 255, NULL, 4, 254)"));
    Exec(QStringLiteral("INSERT INTO \"421\" VALUES (9, 7, 7, 7, 7, 7, 7)"));  // an unlisted port
    Reopen(421);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 1, 7), (QStringList{"701,1,2,1,1,5,255", "702,1,1,1,1,1,1"}));

    // A blank cell saves 0 as "1" does; the cells left as loaded keep their stored values
    // (unset and Null included). The port without a record gets one, which stores what every
    // cell of its row shows.
    m_grid->SetTextMatrix(RowOf(*m_grid, "40"), 2, QString());
    m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 3, QStringLiteral("3"));
    ASSERT_TRUE(Save(421));
    const QStringList saved{"9,7,7,7,7,7,7", "40,0,1,255,<null>,4,254", "41,0,2,0,0,0,0"};
    EXPECT_EQ(Rows(421), saved);

    // "0" (and a text that is no number) would store below 0: refused, nothing written.
    for (const char* typed : {"0", "x", "256"}) {
        SCOPED_TRACE(typed);
        m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 4, QLatin1String(typed));
        EXPECT_FALSE(Save(421));
        EXPECT_EQ(Rows(421), saved);
    }
}

TEST_F(Mmc420PortValuesTest, Values421OnSmallKindsHideTheTopCaptionRow)
{
    struct Case {
        int kind;
        bool relabelled;
    };
    for (const Case c : {Case{17, true}, Case{21, true}, Case{30, false}, Case{16, false}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Reopen(421);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(m_grid->RowHeight(0) == 0, c.relabelled);
        EXPECT_EQ(m_grid->TextMatrix(1, 2) == Lang(9222), c.relabelled);
        EXPECT_EQ(m_grid->TextMatrix(1, 3) == Lang(8342), c.relabelled);
    }
}

TEST_F(Mmc420PortValuesTest, CodedSheetsShowUnsetCodesAsTheirDefaultItemAndRefuseOtherTexts)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 38)"));
    Exec(QStringLiteral("INSERT INTO \"422\" VALUES (40, 1, 255, NULL, 2, 0, 0, 0, 0)"));
    Exec(QStringLiteral("INSERT INTO \"435\" VALUES (40, 1)"));
    Exec(QStringLiteral("INSERT INTO \"435\" VALUES (41, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"436\" VALUES (9, 1, 1, 1, 1, 1, 1, 1)"));  // unlisted

    Reopen(422);
    ASSERT_TRUE(m_grid);
    const QString off = Item(422, 0);
    EXPECT_EQ(Cells(*m_grid, 2, 5), (QStringList{Item(422, 1) + "," + off + "," + off + "," + Item(422, 2),
                                                 off + "," + off + "," + off + "," + off}));
    ASSERT_TRUE(Save(422));
    // Saved as loaded: the unset codes stay as stored, and port 41 gets no record.
    const QStringList stored422{"40,1,255,<null>,2,0,0,0,0"};
    EXPECT_EQ(Rows(422), stored422);
    m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 9, QStringLiteral("Sometimes"));
    EXPECT_FALSE(Save(422));
    EXPECT_EQ(Rows(422), stored422);

    // 435: item 4 is the unset code; showing it, or a blank cell, stores 255.
    Reopen(435);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 2, 2), (QStringList{Item(435, 1), Item(435, 4)}));
    m_grid->SetTextMatrix(RowOf(*m_grid, "40"), 2, QString());
    m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 2, Item(435, 2));
    ASSERT_TRUE(Save(435));
    EXPECT_EQ(Rows(435), (QStringList{"40,255", "41,2"}));
    m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 2, Item(435, 4));
    ASSERT_TRUE(Save(435));
    EXPECT_EQ(Rows(435), (QStringList{"40,255", "41,255"}));

    // 436: seven codes, unset item 0; the record of an unlisted port stays.
    Reopen(436);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->Rows() - m_grid->FixedRows(), 2);
    ASSERT_TRUE(Save(436));
    EXPECT_EQ(Rows(436), (QStringList{"9,1,1,1,1,1,1,1"}));  // saved as loaded: no record added
}

TEST_F(Mmc420PortValuesTest, Sheet436ListsPortsOnlyWhileACardOfType38IsInstalled)
{
    Exec(QStringLiteral("INSERT INTO \"436\" VALUES (40, 1, 1, 1, 1, 1, 1, 1)"));
    Reopen(436);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->Rows(), m_grid->FixedRows());
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (1, 5, 38)"));
    Reopen(436);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 1, 2), (QStringList{"701," + Item(436, 1), "702," + Item(436, 0)}));
}

TEST_F(Mmc420PortValuesTest, Numbers434SaveBlankAs255AndRefuseNumbersTheColumnCantHold)
{
    Exec(QStringLiteral("INSERT INTO \"434\" VALUES (40, 0)"));
    Exec(QStringLiteral("INSERT INTO \"434\" VALUES (50, 9)"));  // listed on tenant 2 only
    Reopen(434);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 1, 2), (QStringList{"701,0", "702,"}));
    ASSERT_TRUE(Save(434));
    EXPECT_EQ(Rows(434), (QStringList{"40,0", "50,9"}));  // saved as loaded: no record added

    struct Case {
        const char* typed;
        bool saved;
        const char* stored;
    };
    for (const Case c : {Case{"5", true, "41,5"}, Case{"", true, "41,255"}, Case{"255", false, "41,255"},
                         Case{"-1", false, "41,255"}, Case{"12a", false, "41,255"}}) {
        SCOPED_TRACE(c.typed);
        m_grid->SetTextMatrix(RowOf(*m_grid, "41"), 2, QLatin1String(c.typed));
        EXPECT_EQ(Save(434), c.saved);
        EXPECT_EQ(Rows(434).at(1), QLatin1String(c.stored));
    }
}

TEST_F(Mmc420PortValuesTest, Texts437ListLineTypeCardAndLinePortsOnceAndKeepFourBytes)
{
    // A card of type 22 on kind 30: its ports come from port_info family 7.
    Recordset slot = gSheetInfoDb.OpenQuery(
        QStringLiteral("SELECT cabinet, slot, start FROM port_info WHERE syskind = 7 ORDER BY rowid LIMIT 1"));
    ASSERT_TRUE(slot.IsOpen() && !slot.Eof());
    const int first = int(slot.Int(2));
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (?, ?, 22)"),
         {slot.Int(0), slot.Int(1)});
    Exec(QStringLiteral("DELETE FROM \"724\" WHERE port_no BETWEEN ? AND ?"), {first, first + 1});
    Plan(first, kStation, "301", QVariant());
    Plan(first + 1, kStation, QVariant(), "302");  // no number in tenant 1: not listed
    // Trunks of line kind 2 and 3: port 41 is a LineType port too, port 60 is new.
    Plan(60, 17, "760", QVariant());
    Exec(QStringLiteral("DELETE FROM \"411\""));
    Exec(QStringLiteral("INSERT INTO \"411\" (port_no, line) VALUES (41, 2)"));
    Exec(QStringLiteral("INSERT INTO \"411\" (port_no, line) VALUES (60, 3)"));
    Exec(QStringLiteral("INSERT INTO \"437\" VALUES (40, '  AB ')"));

    Reopen(437);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 2), (QStringList{QString::number(first) + ",301,", "40,701,AB", "41,702,", "60,760,"}));
    m_grid->SetTextMatrix(RowOf(*m_grid, "60"), 2, QStringLiteral(" ABCDE "));
    m_grid->SetTextMatrix(RowOf(*m_grid, "40"), 2, QString());
    ASSERT_TRUE(Save(437));
    // Only the edited cells write; the rows left as loaded get no record.
    EXPECT_EQ(Rows(437), (QStringList{"40,", "60,ABCD"}));

    // In the double-byte code page the cut to four bytes keeps whole Hangul characters.
    struct Restore {
        LegacyCodePage before = ActiveLegacyCodePage();
        ~Restore() { SetLegacyCodePage(before); }
    } restore;
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString hangul(QChar(0xD55C));
    for (const auto& [typed, stored] : {std::pair{hangul.repeated(3), hangul.repeated(2)},
                                        std::pair{QStringLiteral("A") + hangul.repeated(2), QStringLiteral("A") + hangul}}) {
        SCOPED_TRACE(typed.toStdString());
        Reopen(437);
        ASSERT_TRUE(m_grid);
        m_grid->SetTextMatrix(RowOf(*m_grid, "60"), 2, typed);
        ASSERT_TRUE(Save(437));
        EXPECT_EQ(Rows(437), (QStringList{"40,", "60," + stored}));
    }
}

}  // namespace
}  // namespace tlm::test
