// The sheets of MMC 701-709, 7091 and 7092 opened as the tree opens them on a new file, on the
// small numbering plan of StationPlanFixture (ports 0-3: 201/301, 202/302, 203/-, -/304),
// edited and saved through the dispatchers, and loaded again.

#include "mmc/StationPlanFixture.h"

#include "core/mduLogic.h"
#include "platform/FlexGridView.h"
#include "sheet/frmChild.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tlm::test {
namespace {

class Mmc700SheetsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        StationPlanFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({701, 702, 703, 704, 705, 707, 708, 709});
        for (const char* table : {"701", "702", "703", "704", "705", "707", "708", "709", "7091", "7092", "606"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    static QStringList Rows(const QString& sql) { return QueryRows(sql); }

    // Column 1 of the data rows, up to the last non-blank one.
    static QStringList Texts(const FlexGrid& grid)
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            texts << grid.TextMatrix(r, 1);
        while (!texts.isEmpty() && texts.back().isEmpty())
            texts.removeLast();
        return texts;
    }
};

// ---- 702, 703 --------------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, CodeListSavesItsChangedRowsUnderTheirNumbersAndKeepsEntriesPastTheSheet)
{
    // Entries 0-51 without gaps: the sheet shows 0-49; 50 and 51 lie past its last row.
    for (int e = 0; e < 52; ++e)
        Exec(QStringLiteral("INSERT INTO \"702\" VALUES (?, ?, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1)"),
             {e, QStringLiteral("C%1").arg(e)});
    FlexGrid* grid = Open(702);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 52);
    EXPECT_EQ(Cells(*grid, 0, 2, 3), (QStringList{"Tenant 1", "Tenant 1"}));
    EXPECT_EQ(Cells(*grid, 1, 1, 3), (QStringList{"Code", "B", "C"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 7), (QStringList{"1", "C0", "Yes", "No", "Yes", "No", "Yes", "No"}));
    EXPECT_EQ(grid->TextMatrix(51, 1), QStringLiteral("C49"));

    // Unchanged: as loaded.
    const QStringList before = TableRows(QStringLiteral("702"));
    ASSERT_TRUE(Save(702));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"702\" ORDER BY entry_no")), before);

    // An unset setting shows item 0, and an unchanged save keeps it unset.
    Exec(QStringLiteral("UPDATE \"702\" SET option_7 = 255 WHERE entry_no = 0"));
    const QStringList unset = TableRows(QStringLiteral("702"));
    Load(702, 0);
    EXPECT_EQ(grid->TextMatrix(2, 7), QStringLiteral("No"));
    ASSERT_TRUE(Save(702));
    EXPECT_EQ(TableRows(QStringLiteral("702")), unset);

    // Rows 1, 3 and 4 typed, every other code cleared: the cleared entries go, the typed ones
    // stay under their own numbers (no closing up); the code is typed through the grid (its
    // row's settings go back to item 0, the unset one, shown so already, stays unset).
    for (int r = 2; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    TypeInto(*grid, 2, 1, QStringLiteral("91"));
    TypeInto(*grid, 4, 1, QStringLiteral("93*"));
    TypeInto(*grid, 5, 1, QStringLiteral("94X"));
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("No"));
    grid->SetTextMatrix(5, 13, QStringLiteral("Yes"));
    ASSERT_TRUE(Save(702));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"702\" ORDER BY entry_no")),
              (QStringList{"0,91,0,0,0,0,0,255,0,0,0,0,0,0", "2,93*,0,0,0,0,0,0,0,0,0,0,0,0",
                           "3,94X,0,0,0,0,0,0,0,0,0,0,0,1", "50,C50,1,0,1,0,1,0,0,0,0,0,0,1",
                           "51,C51,1,0,1,0,1,0,0,0,0,0,0,1"}));
    Load(702, 0);
    EXPECT_EQ(Texts(*grid), (QStringList{"91", "", "93*", "94X"}));

    // A code of 14 characters keeps 12; a setting that is no item text is refused, the
    // table left whole.
    grid->SetTextMatrix(2, 1, QStringLiteral("12345678901234"));
    grid->SetTextMatrix(4, 4, QStringLiteral("Maybe"));
    const QStringList saved = TableRows(QStringLiteral("702"));
    EXPECT_FALSE(Save(702));
    EXPECT_EQ(TableRows(QStringLiteral("702")), saved);
    grid->SetTextMatrix(4, 4, QString());
    ASSERT_TRUE(Save(702));
    EXPECT_EQ(Rows(QStringLiteral("SELECT text_1 FROM \"702\" WHERE entry_no = 0")), QStringList{"123456789012"});

    // All rows blank: the placeholder entry.
    Exec(QStringLiteral("DELETE FROM \"702\" WHERE entry_no >= 50"));
    for (int r = 2; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(702));
    EXPECT_EQ(TableRows(QStringLiteral("702")), QStringList{"0,<null>,0,0,0,0,0,0,0,0,0,0,0,0"});
    Load(702, 0);
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"1", "", "No", "No"}));
}

// ---- 704 ---------------------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, KeypadShowsItemZeroForNoCharacterAndKeepsPositionsPastItsColumns)
{
    // Position 0: key 1 "A", key * unset; position 5 lies past the sheet's columns.
    Exec(QStringLiteral("INSERT INTO \"704\" VALUES (0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 255, 35), "
                        "(5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    FlexGrid* grid = Open(704);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 13);
    EXPECT_EQ(Cells(*grid, 0, 0, 3), (QStringList{"Key", "X", "Y", "Z"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 2), (QStringList{"1", "A", "None"}));
    EXPECT_EQ(Cells(*grid, 11, 0, 1), (QStringList{"*", "None"}));
    EXPECT_EQ(Cells(*grid, 12, 0, 1), (QStringList{"#", "#"}));

    // A character cell offers the characters of the item list, code 0 first.
    grid->UserMoveTo(3, 2);
    grid->UserClick();
    grid->UserDblClick();
    ASSERT_TRUE(grid->IsEditing());
    QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
    offered.removeAll(QString());
    ASSERT_GE(offered.size(), 3) << qPrintable(grid->ComboList());
    EXPECT_EQ(offered.first(), QStringLiteral("None"));
    EXPECT_TRUE(offered.contains(QStringLiteral("B")));
    EXPECT_EQ(offered.last(), QStringLiteral("~"));
    // Each of the 69 item texts is one entry of the list, the bar's too: a text holding the
    // list's separator could not be picked.
    EXPECT_EQ(offered.size(), 69);
    EXPECT_TRUE(offered.contains(QStringLiteral("Bar")));
    grid->CancelEdit();

    // Only the position with a changed character is written, added last (its other keys as
    // shown, 0); position 0 keeps its record and its unset key, and position 2 gets no row.
    TypeInto(*grid, 3, 2, QStringLiteral("B"));
    ASSERT_TRUE(Save(704));
    EXPECT_EQ(TableRows(QStringLiteral("704")),
              (QStringList{"0,0,65,0,0,0,0,0,0,0,0,255,35", "5,1,1,1,1,1,1,1,1,1,1,1,1", "1,0,0,66,0,0,0,0,0,0,0,0,0"}));
    Load(704, 0);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("B"));

    grid->SetTextMatrix(4, 3, QStringLiteral("Q?"));
    const QStringList saved = TableRows(QStringLiteral("704"));
    EXPECT_FALSE(Save(704));
    EXPECT_EQ(TableRows(QStringLiteral("704")), saved);
}

// ---- 705 ---------------------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, SpeedDialWithoutListOrBlocksTellsTheUserAndCannotBeSaved)
{
    FlexGrid* grid = Open(705);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().back().text.toStdString(), (GetLangText(2342) + "\n\r" + GetLangText(2343)).toStdString());
    EXPECT_EQ(Boxes().back().title, GetLangText(2344));
    EXPECT_FALSE(ActiveSheet()->ToolButton(1)->isEnabled());
    EXPECT_TRUE(TableRows(QStringLiteral("705")).isEmpty());
}

TEST_F(Mmc700SheetsTest, SpeedDialTakesItsLengthFromTheBlocksAndNumbersFromItsBase)
{
    Exec(QStringLiteral("INSERT INTO \"606\" (port_no, spd_alloc) VALUES (9999, 3)"));
    struct Case {
        bool option25;
        int first;
    };
    for (const Case& c : {Case{false, 500}, Case{true, 50}}) {
        SCOPED_TRACE(c.first);
        gOption25 = c.option25;
        Exec(QStringLiteral("DELETE FROM \"705\""));
        FlexGrid* grid = Open(705);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Rows(), 31);
        EXPECT_EQ(grid->TextMatrix(1, 0), QString::number(c.first));
        EXPECT_EQ(grid->TextMatrix(30, 0), QString::number(c.first + 29));
        EXPECT_TRUE(ActiveSheet()->ToolButton(1)->isEnabled());
        // An unchanged save adds no entry; a name typed adds its entry alone, under the
        // sheet's number, with the list's length and no destination.
        ASSERT_TRUE(Save(705));
        EXPECT_TRUE(TableRows(QStringLiteral("705")).isEmpty());
        grid->SetTextMatrix(2, 1, QStringLiteral("NEW"));
        ASSERT_TRUE(Save(705));
        EXPECT_EQ(TableRows(QStringLiteral("705")), QStringList{QStringLiteral("30,%1,-32768,<null>,NEW").arg(c.first + 1)});
        CloseAllSheets();
    }
    gOption25 = false;
}

TEST_F(Mmc700SheetsTest, SpeedDialTakesAStoredLengthPastTheLongestListAsUnset)
{
    // The list's length from spd_total of table 705, or from the blocks of the 606 system row
    // when the table is empty; an unset length, or one no list can have (a damaged file),
    // gives the 200 entries of an unset list.
    struct Case {
        QVariant total;  // invalid: table 705 empty
        QVariant blocks;
        int rows;
    };
    const Case cases[] = {
        {255, 3, 201},
        {QVariant(QMetaType(QMetaType::Int)), 3, 201},
        {2540, 3, 2541},
        {2541, 3, 201},
        {50000000, 3, 201},
        {2147483647, 3, 201},
        {-1, 3, 201},
        {QVariant(), 3, 31},
        {QVariant(), 254, 2541},
        {QVariant(), 255, 201},
        {QVariant(), QVariant(QMetaType(QMetaType::Int)), 201},
        {QVariant(), 300, 201},
        {QVariant(), 214748365, 201},
        {QVariant(), 2147483647, 201},
        {QVariant(), -2, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.total.toString(), c.blocks.toString()).toStdString());
        Exec(QStringLiteral("DELETE FROM \"705\""));
        Exec(QStringLiteral("DELETE FROM \"606\""));
        Exec(QStringLiteral("INSERT INTO \"606\" (port_no, spd_alloc) VALUES (9999, ?)"), {c.blocks});
        if (c.total.isValid())
            Exec(QStringLiteral("INSERT INTO \"705\" VALUES (?, 500, -32768, '11', 'ONE')"), {c.total});
        const QStringList before = TableRows(QStringLiteral("705"));
        FlexGrid* grid = Open(705);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->Rows(), c.rows);
        EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, 0), QString::number(500 + c.rows - 2));
        ASSERT_TRUE(Save(705));
        EXPECT_EQ(TableRows(QStringLiteral("705")), before);
        CloseAllSheets();
    }
}

TEST_F(Mmc700SheetsTest, SpeedDialRoundTripKeepsADestinationTheTenantCannotShow)
{
    Exec(QStringLiteral("INSERT INTO \"705\" VALUES (3, 500, 3, '0123', 'BOSS'), (3, 501, 0, NULL, NULL), "
                        "(3, 502, -32768, '77', ' ')"));
    FlexGrid* grid = Open(705);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    // Port 3 has no number in tenant 1: its cell is blank.
    EXPECT_EQ(Cells(*grid, 1, 0, 3), (QStringList{"500", "BOSS", "", "0123"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"501", "", "201", ""}));
    // Unchanged: as stored, the blank name included.
    const QStringList before = TableRows(QStringLiteral("705"));
    ASSERT_TRUE(Save(705));
    EXPECT_EQ(TableRows(QStringLiteral("705")), before);

    // Tenant 2 shows port 3 as 304; a number typed there is turned into its port, and one
    // that no port has in the tenant leaves the entry without a destination.
    ActiveSheet()->cboTenant->setCurrentIndex(1);
    ActiveSheet()->cboTenant_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ActiveSheet()->TenantIndex(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("304"));
    TypeInto(*grid, 2, 2, QStringLiteral("302"));
    grid->SetTextMatrix(3, 2, QStringLiteral("999"));
    grid->SetTextMatrix(3, 1, QStringLiteral("A long name here"));
    ASSERT_TRUE(Save(705, 1));
    EXPECT_EQ(TableRows(QStringLiteral("705")),
              (QStringList{"3,500,3,0123,BOSS", "3,501,1,<null>,<null>", "3,502,<null>,77,A long name"}));
}

TEST_F(Mmc700SheetsTest, SpeedDialStoredUnderTheOtherBaseLoadsByPositionAndKeepsItsNumbers)
{
    gOption25 = true;
    Exec(QStringLiteral("INSERT INTO \"705\" VALUES (2, 500, -32768, '11', 'ONE'), (2, 501, -32768, '22', 'TWO')"));
    FlexGrid* grid = Open(705);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 3), (QStringList{"50", "ONE", "", "11"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"51", "TWO", "", "22"}));
    // An edited entry keeps the number it is stored under, so the list still loads whole.
    grid->SetTextMatrix(2, 1, QStringLiteral("DOS"));
    ASSERT_TRUE(Save(705));
    EXPECT_EQ(TableRows(QStringLiteral("705")), (QStringList{"2,500,-32768,11,ONE", "2,501,-32768,22,DOS"}));
    Load(705, 0);
    EXPECT_EQ(Cells(*grid, 2, 0, 3), (QStringList{"51", "DOS", "", "22"}));
    gOption25 = false;
}

// ---- 707, 708 ----------------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, AuthorisationCodesSaveChangedRowsUnderTheirNumbersAndKeepTheOtherTenant)
{
    // Tenant 0: entries 0-101 without gaps (the sheet shows 0-99); tenant 1 one code.
    for (int e = 0; e < 102; ++e)
        Exec(QStringLiteral("INSERT INTO \"707\" VALUES (?, 0, ?, ?)"), {e, QStringLiteral("A%1").arg(e), e % 3 ? 4 : 0});
    Exec(QStringLiteral("INSERT INTO \"707\" VALUES (0, 1, 'OTHER', 0)"));
    FlexGrid* grid = Open(707);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 101);
    EXPECT_EQ(Cells(*grid, 1, 0, 2), (QStringList{"1", "****", "1"}));
    EXPECT_EQ(Cells(*grid, 2, 0, 2), (QStringList{"2", "****", "5"}));

    // Unchanged: as loaded.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no"));
    ASSERT_TRUE(Save(707));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no")), before);

    // An unset number shows 1 and is saved as 0.
    Exec(QStringLiteral("UPDATE \"707\" SET value_3 = 255 WHERE tenant_no = 0 AND entry_no = 1"));
    Load(707, 0);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("1"));

    // Rows 1, 3 and 5 hold codes: entries 0, 2 and 4 (the cleared ones go, nothing closes
    // up); a code typed takes the number 1.
    for (int r = 1; r < grid->Rows(); ++r) {
        grid->SetTextMatrix(r, 1, QString());
        grid->SetTextMatrix(r, 2, QString());
    }
    grid->SetTextMatrix(1, 1, QStringLiteral("1111"));
    grid->SetTextMatrix(1, 2, QStringLiteral("9"));
    TypeInto(*grid, 3, 1, QStringLiteral("3333"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("1"));
    grid->SetTextMatrix(5, 1, QStringLiteral("55555555555"));
    ASSERT_TRUE(Save(707));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no")),
              (QStringList{"0,0,1111,8", "2,0,3333,0", "4,0,5555555555,0", "100,0,A100,4", "101,0,A101,4",
                           "0,1,OTHER,0"}));
    Load(707, 0);
    EXPECT_EQ(Texts(*grid), (QStringList{"****", "", "****", "", "****"}));

    // A number that is no shown value 1-255 is refused.
    for (const char* number : {"0", "256", "x"}) {
        grid->SetTextMatrix(3, 2, QLatin1String(number));
        const QStringList saved = TableRows(QStringLiteral("707"));
        EXPECT_FALSE(Save(707)) << number;
        EXPECT_EQ(TableRows(QStringLiteral("707")), saved) << number;
    }

    // No code at all: the placeholder entry of the tenant.
    Exec(QStringLiteral("DELETE FROM \"707\" WHERE entry_no >= 100"));
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(707));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no")),
              (QStringList{"0,0,<null>,0", "0,1,OTHER,0"}));
    Load(707, 0);
    EXPECT_TRUE(Texts(*grid).isEmpty());
}

// An authorisation code is a secret: the shown sheet holds the mark in its place, masks a code
// typed over it, and stores that code; the mark left or typed again keeps the stored code.
TEST_F(Mmc700SheetsTest, AuthorisationCodesAreShownMaskedAndKeptUnlessTypedOver)
{
    Exec(QStringLiteral("INSERT INTO \"707\" VALUES (0, 0, '48159', 1), (1, 0, '27182', 0), (2, 0, '31415', 2)"));
    FlexGrid* grid = Open(707);
    ASSERT_TRUE(grid);
    FlexGridView& view = *ActiveSheet()->grdFormView;
    ASSERT_TRUE(view.isVisible());
    const auto shown = [&view](int r, int c) { return view.model()->index(r, c).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ((QStringList{shown(1, 0), shown(1, 1), shown(1, 2)}), (QStringList{"1", "****", "2"}));
    EXPECT_EQ(shown(4, 1), QString());
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            EXPECT_FALSE(grid->TextMatrix(r, c).contains(QLatin1String("48159"))) << r << "," << c;

    // A code typed into the shown sheet: the editor masks it and so does the cell.
    grid->UserMoveTo(2, 1);
    QTest::keyClicks(&view, QStringLiteral("9999"));
    auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("9999"));
    EXPECT_EQ(shown(2, 1), QStringLiteral("****"));
    // The number beside a code is no secret.
    grid->UserMoveTo(3, 2);
    QTest::keyClicks(&view, QStringLiteral("7"));
    editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Normal);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(3, 2), QStringLiteral("7"));

    // The mark typed again over entry 0, the number of entry 2 changed beside its mark.
    TypeInto(*grid, 1, 1, QStringLiteral("****"));
    ASSERT_TRUE(Save(707));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no")),
              (QStringList{"0,0,48159,1", "1,0,9999,0", "2,0,31415,6"}));

    // Refused, naming the cell, nothing written: the mark where no code is stored (pasted
    // there) stands for nothing; a code typed that another entry holds behind its mark.
    const QStringList saved = TableRows(QStringLiteral("707"));
    for (const char* code : {"****", "31415"}) {
        SCOPED_TRACE(code);
        grid->SetTextMatrix(5, 1, QLatin1String(code));
        grid->SetTextMatrix(5, 2, QStringLiteral("1"));
        const int boxes = int(Boxes().size());
        EXPECT_FALSE(Save(707));
        EXPECT_EQ(TableRows(QStringLiteral("707")), saved);
        ASSERT_GT(Boxes().size(), boxes);
        EXPECT_TRUE(Boxes().at(boxes).text.contains(QStringLiteral("\"%1\" in row \"5\"").arg(QLatin1String(code))))
            << qPrintable(Boxes().at(boxes).text);
    }
    // A code of its own is stored.
    grid->SetTextMatrix(5, 1, QStringLiteral("16180"));
    ASSERT_TRUE(Save(707));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"707\" WHERE entry_no = 4 AND auth_code = '16180'")), 1);
}

TEST_F(Mmc700SheetsTest, AccountCodesSaveTheChangedRowUnderItsNumber)
{
    Exec(QStringLiteral("INSERT INTO \"708\" VALUES (0, 1, 'T2'), (3, 1, ' 44 '), (150, 1, 'FAR')"));
    FlexGrid* grid = Open(708);
    ASSERT_TRUE(grid);
    Load(708, 1);
    EXPECT_EQ(Cells(*grid, 4, 0, 1), (QStringList{"4", "44"}));
    grid->SetTextMatrix(2, 1, QStringLiteral("1234567890123"));
    ASSERT_TRUE(Save(708, 1));
    // Only the changed row is written; the others keep their rows (blanks around " 44 "
    // included) and add none.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"708\" WHERE tenant_no = 1")), 4);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"708\" WHERE code IS NOT NULL ORDER BY entry_no")),
              (QStringList{"0,1,T2", "1,1,123456789012", "3,1, 44 ", "150,1,FAR"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"708\" WHERE tenant_no = 0")), 0);
}

// ---- 709, 7091, 7092 ---------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, TenantListsCutTheirTextsToTheirTablesLimit)
{
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    struct Case {
        int mmc;
        int group;
        const char* kept;
    };
    FlexGrid* grid = Open(709);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    for (const Case& c : {Case{709, 0, "ABCD"}, Case{7091, 1, "ABCD"}, Case{7092, 2, "ABCDEFGHIJKLMN"}}) {
        SCOPED_TRACE(c.mmc);
        sheet->cboGroup->setCurrentIndex(c.group);
        sheet->cboGroup_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->Mmc(), c.mmc);
        grid = sheet->grdForm;
        const QString table = QString::number(c.mmc);
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 0, 'KEEP'), (0, 40, 'FAR')").arg(table));
        grid->SetTextMatrix(2, 1, twenty);
        grid->SetTextMatrix(5, 1, QStringLiteral("B"));
        // The typed rows are saved under their own numbers; nothing closes up.
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY tenant_no, entry_no").arg(table)),
                  (QStringList{QStringLiteral("0,1,") + QLatin1String(c.kept), "0,4,B", "0,40,FAR", "1,0,KEEP"}));
        Load(c.mmc, 0);
        EXPECT_EQ(Texts(*grid), (QStringList{"", QLatin1String(c.kept), "", "", "B"}));

        // Clearing the texts removes their entries; the tenant's list left empty keeps a
        // placeholder entry.
        Exec(QStringLiteral("DELETE FROM \"%1\" WHERE entry_no = 40").arg(table));
        for (int r = 1; r < grid->Rows(); ++r)
            grid->SetTextMatrix(r, 1, QString());
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY tenant_no, entry_no").arg(table)),
                  (QStringList{"0,0,<null>", "1,0,KEEP"}));
        gSheetModified = false;
    }
}

TEST_F(Mmc700SheetsTest, TenantListKeyIsLimitedWhileTyped)
{
    FlexGrid* grid = Open(709);
    ASSERT_TRUE(grid);
    TypeInto(*grid, 1, 1, QStringLiteral("12345"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("1234"));
}

// ---- 701 ---------------------------------------------------------------------------------------

TEST_F(Mmc700SheetsTest, ClassOfServiceShowsDefaultsForMissingRowsAndWritesOneOrAllClasses)
{
    FlexGrid* grid = Open(701);  // fills the empty table with the default classes
    ASSERT_TRUE(grid);
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"701\" WHERE cos_no = 29 AND feat_no = 248 AND feat_value = 7")), 1);
    const int features = Count(QStringLiteral("SELECT COUNT(*) FROM \"701\" WHERE cos_no = 0"));
    ASSERT_GT(features, 1);
    ASSERT_GT(grid->Rows(), 2);
    // Sorted by name.
    EXPECT_LE(grid->TextMatrix(1, 1), grid->TextMatrix(2, 1));

    // Toll page: class 30 without its row shows item 17, class 4 item 10; an ordinary
    // feature stored as 255 shows item 1.
    Exec(QStringLiteral("DELETE FROM \"701\" WHERE feat_no = 248 AND cos_no IN (3, 29)"));
    Exec(QStringLiteral("UPDATE \"701\" SET feat_value = 255 WHERE feat_no = 1 AND cos_no = 0"));
    Load(701, 29, 4);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Cells(*grid, 1, 0, 2), (QStringList{"248", "TOLL TYPE", "Type H"}));
    Load(701, 3, 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Type A"));
    Load(701, 0, 0);
    int callback = -1;
    for (int r = 1; r < grid->Rows(); ++r)
        callback = grid->TextMatrix(r, 0) == QLatin1String("1") ? r : callback;
    ASSERT_GT(callback, 0);
    EXPECT_EQ(grid->TextMatrix(callback, 2), QStringLiteral("Enable"));

    // A blank toll cell stores 7 in class 30 and 0 in class 4, each row added anew.
    for (int cls : {29, 3}) {
        Load(701, cls, 4);
        grid->SetTextMatrix(1, 2, QString());
        ASSERT_TRUE(Save(701, cls, 4));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"701\" WHERE feat_no = 248 AND cos_no IN (3, 29) ORDER BY cos_no")),
              (QStringList{"0,3,248,0", "0,29,248,7"}));

    // A text that is no item text of the column is refused: nothing is written.
    Load(701, 5, 4);
    grid->SetTextMatrix(1, 2, QStringLiteral("Enable"));
    const QStringList before = TableRows(QStringLiteral("701"));
    EXPECT_FALSE(Save(701, 5, 4));
    EXPECT_EQ(TableRows(QStringLiteral("701")), before);

    // All classes: the page shows the defaults and writes its settings into every class.
    Load(701, 30, 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Type A"));
    grid->SetTextMatrix(1, 2, QStringLiteral("Type C"));
    ASSERT_TRUE(Save(701, 30, 4));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"701\" WHERE feat_no = 248 AND feat_value = 2")), 30);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"701\" WHERE feat_no <> 248")), 30 * (features - 1));
    Load(701, 30, 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Type A"));
}

TEST_F(Mmc700SheetsTest, ClassOfServiceSettingsNearTheIntegerLimitShowNoItemAndAreKept)
{
    // The toll type shows item 10 + code: a code near the integer limit has no item, shows
    // blank and stays as stored; so does an ordinary feature's.
    FlexGrid* grid = Open(701);
    ASSERT_TRUE(grid);
    Exec(QStringLiteral("UPDATE \"701\" SET feat_value = 2147483647 WHERE cos_no = 0 AND feat_no IN (1, 248)"));
    const QStringList before = TableRows(QStringLiteral("701"));
    for (int page : {4, 0}) {
        SCOPED_TRACE(page);
        Load(701, 0, page);
        int row = -1;
        for (int r = 1; r < grid->Rows(); ++r)
            row = grid->TextMatrix(r, 0) == (page == 4 ? QLatin1String("248") : QLatin1String("1")) ? r : row;
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid->TextMatrix(row, 2), QString());
        ASSERT_TRUE(Save(701, 0, page));
        EXPECT_EQ(TableRows(QStringLiteral("701")), before);
    }
}

TEST_F(Mmc700SheetsTest, ClassOfServiceOpensWithLeftNamesAndFollowsTheUsersRowChanges)
{
    FlexGrid* grid = Open(701);
    ASSERT_TRUE(grid);
    ASSERT_GT(grid->Rows(), 2);
    // The loader's own move to the name column leaves the sheet on its first cell, read-only.
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Editable(), FlexGrid::EditNone);
    for (int r = 1; r < grid->Rows(); ++r) {
        EXPECT_EQ(grid->CellAlignmentAt(r, 1), FlexGrid::AlignLeftCenter) << r;
        EXPECT_NE(grid->CellAlignmentAt(r, 2), FlexGrid::AlignLeftCenter) << r;
    }
    EXPECT_NE(grid->CellAlignmentAt(0, 1), FlexGrid::AlignLeftCenter);

    // A user's move still runs the row-change handler: the value cell opens, its text is kept.
    grid->UserMoveTo(2, 2);
    EXPECT_EQ(grid->Editable(), FlexGrid::EditKeyboardMouse);
    EXPECT_EQ(gOldCellValue, grid->TextMatrix(2, 2).trimmed());
    grid->UserMoveTo(2, 0);
    EXPECT_EQ(grid->Editable(), FlexGrid::EditNone);
}

}  // namespace
}  // namespace tlm::test
