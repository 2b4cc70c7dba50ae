// The sheets of MMC 500-515 opened as the tree opens them on a new file (the installed
// layouts, item lists and defaults), edited through the grid's own events, saved and
// loaded again.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"

#include <QComboBox>
#include <QHash>

namespace tlm::test {
namespace {

class Mmc500SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        QList<int> range;
        for (int mmc = 500; mmc <= 515; ++mmc)
            range << mmc;
        TreeOf(range, 4);
    }

    // The data row of the sheet whose column 0 holds the number.
    static int RowOf(const FlexGrid& grid, int key)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (TrimBlanks(grid.TextMatrix(r, 0)) == QString::number(key))
                return r;
        }
        ADD_FAILURE() << "no row " << key;
        return -1;
    }

    static QStringList Cells(const FlexGrid& grid, int row, int first, int last)
    {
        QStringList cells;
        for (int c = first; c <= last; ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }

    // The plan: port 3 "203" in tenant 1 and "303" in tenant 2, port 4 "304" in tenant 2 only.
    static void TwoStations()
    {
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (3, 1, '203', '303')"));
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (4, 1, NULL, '304')"));
    }
};

TEST_F(Mmc500SheetsTest, PulseSheetShowsItsDefaultsAndStoresTheEmptiedCellsAsDefaultAndCodeZero)
{
    Exec(QStringLiteral("DELETE FROM \"504\""));
    FlexGrid* grid = Open(504);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 1), (QStringList{"33", "10 pps"}));
    TypeInto(*grid, 1, 0, QStringLiteral("40"));
    ASSERT_TRUE(Save(504));
    EXPECT_EQ(TableRows(QStringLiteral("504")), QStringList{"40,0"});
    grid->SetTextMatrix(1, 0, QString());
    grid->SetTextMatrix(1, 1, QString());
    ASSERT_TRUE(Save(504));
    EXPECT_EQ(TableRows(QStringLiteral("504")), QStringList{"33,0"});
}

// The edited timers are stored; the timers the sheet doesn't list (another country, kind or
// version) keep their rows, and a timer left as loaded gets no row it didn't have.
TEST_F(Mmc500SheetsTest, TimerSaveStoresTheEditedRowsAndSetsTheLockOutLimitAfterTheCommit)
{
    gLockOutLimit = 7;
    FlexGrid* grid = Open(501);
    ASSERT_TRUE(grid);
    const int rows = grid->Rows() - grid->FixedRows();
    ASSERT_GT(rows, 60);  // the timers of the new file's country and version
    // The sheet lists its rows in the order of their names: the timers in number order.
    for (int r = grid->FixedRows() + 1; r < grid->Rows(); ++r)
        EXPECT_LT(grid->TextMatrix(r - 1, 0).toInt(), grid->TextMatrix(r, 0).toInt()) << "row " << r;
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM \"501\" WHERE tenant_no = 0"));
    const int lockOut = RowOf(*grid, 51);
    const int other = RowOf(*grid, 5);
    EXPECT_EQ(grid->TextMatrix(lockOut, 2), QStringLiteral("10"));
    TypeInto(*grid, lockOut, 2, QStringLiteral("20"));
    grid->SetTextMatrix(other, 2, QString());
    ASSERT_TRUE(Save(501));
    EXPECT_EQ(gLockOutLimit, 20);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"501\" WHERE tenant_no = 0")), before);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"501\" WHERE tenant_no = 0 AND timer_no IN (5, 51) "
                                       "ORDER BY timer_no")),
              (QStringList{"0,5,1,255", "0,51,20,255"}));
    // A refused value leaves the table and the limit as they were.
    grid->SetTextMatrix(lockOut, 2, QStringLiteral("30"));
    grid->SetTextMatrix(other, 2, QStringLiteral("300"));
    int told = 0;
    gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
    EXPECT_FALSE(Save(501));
    gMessageBoxHook = nullptr;
    EXPECT_GE(told, 1);
    EXPECT_EQ(gLockOutLimit, 20);
    EXPECT_EQ(Count(QStringLiteral("SELECT timer_value FROM \"501\" WHERE tenant_no = 0 AND timer_no = 51")), 20);
}

// A save with an edited row keeps the rows of keys the sheet doesn't list (a timer, tone or
// cadence of another country, kind or version, or one the system holds beyond the list).
TEST_F(Mmc500SheetsTest, SavesKeepTheRowsOfKeysTheSheetDoesNotList)
{
    struct Case {
        int mmc;
        QString unlisted;  // a row of a key without a sheet row
        int editedKey;
        int editedCol;
    };
    const Case cases[] = {
        {501, "0,200,7,255", 51, 2},
        {506, "250,1,1,2,3,4", 0, 3},
        {510, "250,1,2,3,4", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        const QString table = QStringLiteral("\"%1\"").arg(c.mmc);
        Exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, c.unlisted));
        const int before = Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        const int r = RowOf(*grid, c.editedKey);
        ASSERT_GE(r, 0);
        grid->SetTextMatrix(r, c.editedCol, QStringLiteral("20"));
        ASSERT_TRUE(Save(c.mmc));
        const QStringList rows = TableRows(QString::number(c.mmc));
        EXPECT_TRUE(rows.contains(c.unlisted)) << qPrintable(rows.join(" | "));
        EXPECT_GE(rows.size(), before);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc500SheetsTest, TimerSheetShowsTheTenantsFirstRowOfATimerElseItsDefault)
{
    Exec(QStringLiteral("DELETE FROM \"501\""));
    FlexGrid* grid = Open(501);
    ASSERT_TRUE(grid);
    ASSERT_GT(grid->Rows(), grid->FixedRows() + 3);
    Load(501, 0);
    // Three timers of the sheet besides 51, and what each shows without a stored row.
    QList<int> timers;
    QHash<int, QString> defaults;
    for (int r = grid->FixedRows(); timers.size() < 3; ++r) {
        const int timer = TrimBlanks(grid->TextMatrix(r, 0)).toInt();
        if (timer != 51)
            timers << timer;
    }
    for (int timer : timers)
        defaults.insert(timer, grid->TextMatrix(RowOf(*grid, timer), 2));

    const int noRow = timers[0], stored = timers[1], storedNull = timers[2];
    const SqlParams rows[] = {
        {1, noRow, 40, 255},               // another tenant's
        {0, 51, 20, 255},
        {0, 51, 30, 255},                  // a second row of the timer
        {0, stored, 9, 255},
        {0, storedNull, QVariant(), 255},  // Null: the default shows
    };
    for (const SqlParams& row : rows)
        Exec(QStringLiteral("INSERT INTO \"501\" VALUES (?, ?, ?, ?)"), row);
    Load(501, 0);

    const struct {
        int timer;
        QString shown;
    } cases[] = {
        {51, QStringLiteral("20")},
        {noRow, defaults.value(noRow)},
        {stored, QStringLiteral("9")},
        {storedNull, defaults.value(storedNull)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid->TextMatrix(RowOf(*grid, c.timer), 2), c.shown) << "timer " << c.timer;
}

TEST_F(Mmc500SheetsTest, ToneWithoutRecordShowsItsDefaultAndEmptiedTimesTakeItBack)
{
    ExecReference(QStringLiteral("INSERT INTO item_info VALUES (506, 50, 'TEST TONE', ?, ?, '2010005020000', "
                                 "'0000099999')"),
                  {kAll, kAll});
    Exec(QStringLiteral("DELETE FROM \"506\""));
    FlexGrid* grid = Open(506);
    ASSERT_TRUE(grid);
    const int r = RowOf(*grid, 50);
    EXPECT_EQ(Cells(*grid, r, 1, 6), (QStringList{"TEST TONE", "Two Tone", "10", "5", "20", "0"}));
    grid->SetTextMatrix(r, 3, QStringLiteral("12"));
    grid->SetTextMatrix(r, 4, QString());
    grid->SetTextMatrix(r, 5, QStringLiteral("  "));
    ASSERT_TRUE(Save(506));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"506\" WHERE tone_no = 50")), QStringList{"50,2,12,5,0,0"});
    // Only the edited tone gets a record: the tones left as loaded keep having none.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"506\"")), 1);
}

TEST_F(Mmc500SheetsTest, ToneDefaultsFollowEditedItemRowsAndTheSystemKind)
{
    // Two rows of tone 50: the first applies to one other system kind only, the second to all.
    const int kind = gSystemKind;
    const int otherKind = kind == 30 ? 31 : 30;
    QString onlyOther(kAll.size(), QLatin1Char('0'));
    onlyOther[otherKind - 1] = QLatin1Char('1');
    ExecReference(QStringLiteral("INSERT INTO item_info VALUES (506, 50, 'TEST TONE', ?, ?, '2010005020000', "
                                 "'0000099999')"),
                  {kAll, onlyOther});
    ExecReference(QStringLiteral("INSERT INTO item_info VALUES (506, 50, 'TEST TONE', ?, ?, '2020004010000', "
                                 "'0000099999')"),
                  {kAll, kAll});
    Exec(QStringLiteral("DELETE FROM \"506\""));
    const auto shown = [this] {
        FlexGrid* grid = Open(506);
        return grid ? Cells(*grid, RowOf(*grid, 50), 3, 6) : QStringList();
    };
    EXPECT_EQ(shown(), (QStringList{"20", "4", "10", "0"}));
    EXPECT_EQ(shown(), (QStringList{"20", "4", "10", "0"}));  // opened again, nothing changed
    ExecReference(QStringLiteral("UPDATE item_info SET country_default = '2030003020000' WHERE mmc_no = 506 AND id = 50 "
                                 "AND country_default = '2020004010000'"));
    EXPECT_EQ(shown(), (QStringList{"30", "3", "20", "0"}));
    gSystemKind = std::uint8_t(otherKind);
    EXPECT_EQ(shown(), (QStringList{"10", "5", "20", "0"}));
    gSystemKind = std::uint8_t(kind);
    EXPECT_EQ(shown(), (QStringList{"30", "3", "20", "0"}));
}

TEST_F(Mmc500SheetsTest, CadencesLoadTheirDefaultsAndAStoredRowWins)
{
    Exec(QStringLiteral("DELETE FROM \"510\""));
    Exec(QStringLiteral("INSERT INTO \"510\" VALUES (2, 7, NULL, 255, 1)"));
    FlexGrid* grid = Open(510);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, RowOf(*grid, 1), 2, 5), (QStringList{"10", "30", "0", "0"}));
    EXPECT_EQ(Cells(*grid, RowOf(*grid, 2), 2, 5), (QStringList{"7", "", "255", "1"}));
    // An unchanged save keeps the stored row as it is (Null stays Null) and adds no row for
    // a cadence that shows its defaults; an edit there stores the defaults it shows.
    ASSERT_TRUE(Save(510));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"510\" WHERE ring_no IN (1, 2) ORDER BY ring_no")),
              (QStringList{"2,7,<null>,255,1"}));
    TypeInto(*grid, RowOf(*grid, 1), 3, QStringLiteral("40"));
    ASSERT_TRUE(Save(510));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"510\" WHERE ring_no IN (1, 2) ORDER BY ring_no")),
              (QStringList{"1,10,40,0,0", "2,7,<null>,255,1"}));
}

TEST_F(Mmc500SheetsTest, TenantRecordKeepsAnUnsetSettingInItsRowAndStoresAnEmptiedOneAsZero)
{
    Exec(QStringLiteral("DELETE FROM \"500\""));
    Exec(QStringLiteral("INSERT INTO \"500\" VALUES (0, 4, 255, 6, 255, 255, 255, 255, 255, 255)"));
    FlexGrid* grid = Open(500);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1) + Cells(*grid, 3, 1, 1), (QStringList{"4", "", "6"}));
    grid->SetTextMatrix(1, 1, QString());
    ASSERT_TRUE(Save(500));
    EXPECT_EQ(TableRows(QStringLiteral("500")), QStringList{"0,0,255,6,255,255,255,255,255,255"});
    // The other tenant has no record: its defaults, all nine rows.
    Load(500, 1);
    EXPECT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(9, 0), QStringLiteral("Setting 9"));
}

TEST_F(Mmc500SheetsTest, HolidaysArePackedAndTheGroupIsKept)
{
    Exec(QStringLiteral("DELETE FROM \"512\""));
    FlexGrid* grid = Open(512);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cboGroup->currentText(), QStringLiteral("1"));
    grid->SetTextMatrix(2, 1, QStringLiteral("3"));
    grid->SetTextMatrix(2, 2, QStringLiteral("7"));
    grid->SetTextMatrix(3, 1, QStringLiteral("5"));
    grid->SetTextMatrix(5, 1, QStringLiteral("12"));
    grid->SetTextMatrix(5, 2, QStringLiteral("25"));
    sheet->cboGroup->setCurrentIndex(sheet->cboGroup->findText(QStringLiteral("4")));
    ASSERT_TRUE(Save(512));
    Load(512, 0);
    EXPECT_EQ(Cells(*grid, 1, 1, 2) + Cells(*grid, 2, 1, 2) + Cells(*grid, 3, 1, 2),
              (QStringList{"3", "7", "12", "25", "", ""}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"512\" WHERE entry_no = 200")), QStringList{"0,200,3,<null>"});
    EXPECT_EQ(sheet->cboGroup->currentText(), QStringLiteral("4"));
}

TEST_F(Mmc500SheetsTest, PeriodsKeepTheCompleteRowsInOrderAndPreviewThem)
{
    FlexGrid* grid = Open(515);
    ASSERT_TRUE(grid);
    const QStringList first{"2010", "3", "27", "10", "30"};
    for (int c = 1; c <= 5; ++c) {
        grid->SetTextMatrix(1, c, first.at(c - 1));
        grid->SetTextMatrix(2, c, c == 5 ? QString() : QStringLiteral("1"));
        grid->SetTextMatrix(3, c, c == 1 ? QStringLiteral("2011") : QStringLiteral("2"));
    }
    ASSERT_TRUE(Save(515));
    Load(515, 0);
    EXPECT_EQ(Cells(*grid, 2, 0, 5), (QStringList{"2", "2011", "2", "2", "2", "2"}));
    EXPECT_EQ(Cells(*grid, 3, 1, 5), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"515\"")), grid->Rows() - grid->FixedRows());
    EXPECT_EQ(PreviewOfSheet(),
              (QStringList{"( 1) 2010.03.27 ~ 2010.10.30", "( 2) 2011.02.02 ~ 2011.02.02"}));
}

TEST_F(Mmc500SheetsTest, TimesOfDayAndWeekRangesStoreAHalfTimeAsUnset)
{
    FlexGrid* grid = Open(513);
    ASSERT_TRUE(grid);
    TypeInto(*grid, 1, 1, QStringLiteral("9"));
    TypeInto(*grid, 1, 2, QStringLiteral("5"));
    grid->SetTextMatrix(2, 1, QStringLiteral("8"));
    ASSERT_TRUE(Save(513));
    // The tenant's record is edited in place.
    EXPECT_EQ(TableRows(QStringLiteral("513")), (QStringList{"0,9,5,255,255,255,255", "1,255,255,255,255,255,255"}));

    grid = Open(507);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("Sunday"));
    grid->SetTextMatrix(4, 1, QStringLiteral("8"));
    grid->SetTextMatrix(4, 2, QStringLiteral("30"));
    grid->SetTextMatrix(4, 3, QStringLiteral("12"));
    grid->SetTextMatrix(4, 5, QStringLiteral("13"));
    ASSERT_TRUE(Save(507, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT start_hour_1, start_minute_1, end_hour_1, end_minute_1, start_hour_2, "
                                       "start_minute_2 FROM \"507\" WHERE tenant_no = 1 AND week_no = 1")),
              QStringList{"8,30,255,255,255,255"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"507\" WHERE tenant_no = 0 AND start_hour_1 = 255")), 7);
}

// Kinds 17-29 hide the sixth range of 507 and label the first four columns alike.
TEST_F(Mmc500SheetsTest, SmallKindsHideTheSixthWeekRange)
{
    FlexGrid* grid = Open(507);
    ASSERT_TRUE(grid);
    for (const auto& [kind, hidden] : {std::pair{30, false}, {18, true}, {29, true}}) {
        gSystemKind = kind;
        Load(507, 0);
        EXPECT_EQ(grid->ColWidth(24) == 0, hidden) << kind;
        EXPECT_EQ(grid->TextMatrix(0, 1) == GetLangText(9225), hidden) << kind;
    }
}

TEST_F(Mmc500SheetsTest, StationTimersListTheTenantsStationsAndStoreEmptyCellsAsTheirDefaults)
{
    TwoStations();
    Exec(QStringLiteral("DELETE FROM \"502\""));
    Exec(QStringLiteral("INSERT INTO \"502\" VALUES (4, 9, 9, 9, 9, 9, 9)"));
    FlexGrid* grid = Open(502);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Cells(*grid, 1, 0, 7), (QStringList{"3", "203", "5", "10", "3", "3", "3", "0"}));
    grid->SetTextMatrix(1, 2, QStringLiteral("7"));
    grid->SetTextMatrix(1, 3, QString());
    ASSERT_TRUE(Save(502));
    EXPECT_EQ(TableRows(QStringLiteral("502")), (QStringList{"4,9,9,9,9,9,9", "3,7,10,3,3,3,0"}));
    Load(502, 1);
    EXPECT_EQ(Cells(*grid, 2, 0, 2), (QStringList{"4", "304", "9"}));
}

TEST_F(Mmc500SheetsTest, EmptyDateAndTimeShowsTheClockAndStoresIt)
{
    Exec(QStringLiteral("DELETE FROM \"505\""));
    const QDate today = QDate::currentDate();
    FlexGrid* grid = Open(505);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Cells(*grid, 1, 0, 2), (QStringList{today.toString("yyyy"), today.toString("MM"), today.toString("dd")}));
    const int day = today.dayOfWeek() % 7;
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringList({"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}).at(day));
    grid->SetTextMatrix(1, 4, QString());
    ASSERT_TRUE(Save(505));
    const QStringList stored = TableRows(QStringLiteral("505"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith(QStringLiteral("%1,%2,%3,%4,").arg(today.year() - 2000).arg(today.month())
                                              .arg(today.day()).arg(day)))
        << qPrintable(stored.first());
    // A day text that is no item text is refused, not stored as Sunday.
    grid->SetTextMatrix(1, 3, QStringLiteral("XYZ"));
    gMessageBoxHook = [](const MessageBoxRequest&) { return int(QMessageBox::Ok); };
    EXPECT_FALSE(Save(505));
    gMessageBoxHook = nullptr;
    EXPECT_EQ(TableRows(QStringLiteral("505")), stored);
}

TEST_F(Mmc500SheetsTest, ToneStationsShowNumbersOfTheTenantAndKeepAStationTheyCannotShow)
{
    TwoStations();
    Exec(QStringLiteral("DELETE FROM \"514\""));
    Exec(QStringLiteral("INSERT INTO \"514\" VALUES (0, 0, 3)"));
    Exec(QStringLiteral("INSERT INTO \"514\" VALUES (0, 1, 4)"));
    Exec(QStringLiteral("INSERT INTO \"514\" VALUES (0, 2, -32768)"));
    FlexGrid* grid = Open(514);
    ASSERT_TRUE(grid);
    const QString none = GetLangText(10001);
    EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1) + Cells(*grid, 3, 1, 1), (QStringList{"203", none, none}));
    grid->SetTextMatrix(4, 1, QStringLiteral("999"));
    ASSERT_TRUE(Save(514));
    // Only the edited tone is written; the tones left as loaded keep their rows (or their
    // lack of one).
    EXPECT_EQ(TableRows(QStringLiteral("514")), (QStringList{"0,0,3", "0,1,4", "0,2,-32768", "0,3,<null>"}));
    // The same ports in the other tenant show its numbers.
    Exec(QStringLiteral("INSERT INTO \"514\" VALUES (1, 0, 3)"));
    Exec(QStringLiteral("INSERT INTO \"514\" VALUES (1, 1, 4)"));
    Load(514, 1);
    EXPECT_EQ(Cells(*grid, 1, 1, 1) + Cells(*grid, 2, 1, 1), (QStringList{"303", "304"}));
    EXPECT_NE(grid->RowHeight(4), 0);
    gCountryId = 13;
    Load(514, 0);
    EXPECT_EQ(grid->RowHeight(4), 0);
}

}  // namespace
}  // namespace tlm::test
