// The load and save dispatchers: which range procedure an MMC reaches, the steps a load
// runs after its loader (grid shown, no-data notice, Save and Print, hint line, row
// order, current cell), and the one transaction of a save.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/StandInMainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tlm::test {
namespace {

// Procedures registered for one MMC while the object lives.
class ScopedMmc {
public:
    ScopedMmc(std::int16_t mmc, SheetLoader loader, SheetSaver saver) : m_mmc(mmc)
    {
        // Both procedures are moved on into the table, so this object keeps only the number, which
        // is what the destructor needs to take the entry out again.
        RegisterSheetMmc(mmc, std::move(loader), std::move(saver));
    }
    // Unregistering goes by number alone. Two objects for the same MMC should therefore not be
    // alive together; tests that register one MMC twice end the first scope before they start the
    // next.
    ~ScopedMmc() { UnregisterSheetMmc(m_mmc); }

private:
    std::int16_t m_mmc;
};

// Procedures standing in for a range while the object lives; the range's own come back
// afterwards. `range` must be an MMC of the range itself (100, 300, 840, ...).
class ScopedRange {
public:
    ScopedRange(std::int16_t range, SheetLoader loader, SheetSaver saver)
        : m_range(range), m_loader(FindSheetLoader(range)), m_saver(FindSheetSaver(range))
    {
        RegisterSheetRange(range, std::move(loader), std::move(saver));
    }
    ~ScopedRange() { RegisterSheetRange(m_range, m_loader, m_saver); }

private:
    std::int16_t m_range;
    SheetLoader m_loader;
    SheetSaver m_saver;
};

// A copy of what one procedure was given, taken while it ran. The dispatcher's recordsets are
// closed again once a load or save returns, so a test cannot look at them afterwards and checks
// these values instead.
struct Call {
    QString who;
    std::int16_t mmc = 0;
    std::int16_t tenant = -1;
    std::int16_t group = -1;
    bool itemRowsOpen = false;
    bool defaultRowsOpen = false;
    int itemRows = 0;
    // Starts true and is cleared by a row of another MMC, so an item recordset without rows also
    // counts as matching. A test that needs rows to be there has to check itemRows as well.
    bool itemRowsOfMmc = true;
};

// Records what a procedure saw of its arguments and of the dispatcher's recordsets.
Call Record(const QString& who, std::int16_t mmc, std::int16_t tenant, std::int16_t group,
            Recordset& itemRs, Recordset& defaultRs)
{
    Call call{who, mmc, tenant, group, itemRs.IsOpen(), defaultRs.IsOpen(), 0, true};
    // A closed recordset is neither counted nor walked; the call then keeps its 0 rows and the
    // flag set above.
    if (itemRs.IsOpen()) {
        call.itemRows = itemRs.RecordCount();
        // The && keeps the flag false once a single foreign row has been met. The walk leaves the
        // recordset at its end, so code that reads it after Record has to move back to the first
        // row.
        for (itemRs.MoveFirst(); !itemRs.Eof(); itemRs.MoveNext())
            call.itemRowsOfMmc = call.itemRowsOfMmc && itemRs.Int("mmc_no") == mmc;
    }
    return call;
}

// Shared ground for the load and save tests: a main frame with one sheet in front, and the list
// that the recording procedures append to. GoogleTest builds a new fixture object for each test,
// so m_calls starts empty, but within a test it grows over all loads and saves.
class SheetDispatchTest : public AppFixture {
protected:
    // The frame is created and shown before the sheet is added to its MDI area. LoadSheetData and
    // SaveSheetData take no sheet argument, so the tests rest on ActiveSheet() giving m_sheet, and
    // the assertion stops a test early when it does not.
    void SetUp() override
    {
        AppFixture::SetUp();
        gSheetModified = false;
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        m_sheet = AddSheetInFront(m_main->MdiArea());
        ASSERT_EQ(ActiveSheet(), m_sheet);
    }
    // Puts back the globals that a test may have changed, such as gDbVersion in the MMC 8351 test,
    // so the next test does not depend on the order of running. The frame goes before the base
    // fixture is taken down, and m_sheet must not be used after that.
    void TearDown() override
    {
        gSheetModified = false;
        gDbVersion = 305;
        m_main.reset();
        AppFixture::TearDown();
    }

    // A loader that records its call and gives nothing.
    SheetLoader RecordingLoader(const QString& who)
    {
        // The lambda holds a plain pointer to the fixture. It is registered through Scoped objects
        // local to a test body, which are gone before TearDown and before the fixture itself.
        return [this, who](std::int16_t& mmc, std::int16_t& tenant, std::int16_t& group) {
            m_calls << Record(who, mmc, tenant, group, gLoadItemRs, gLoadDefaultRs);
        };
    }
    SheetSaver RecordingSaver(const QString& who)
    {
        // Reads the save recordsets, which are separate globals from the load ones, and returns
        // true so that the dispatcher takes the save as successful.
        return [this, who](std::int16_t& mmc, std::int16_t& tenant, std::int16_t& group) {
            m_calls << Record(who, mmc, tenant, group, gSaveItemRs, gSaveDefaultRs);
            return true;
        };
    }

    // The sheet grid as a loader would leave it.
    void ShapeGrid(int rows, int fixedRows, int cols, int fixedCols)
    {
        // The totals are set first because the fixed counts lie within them. ShapeGrid(1, 1, 3, 1)
        // gives one row that is fixed, so no data rows; ShapeGrid(3, 1, 3, 1) gives two data rows
        // and two data columns.
        FlexGrid* grid = m_sheet->grdForm;
        grid->SetRows(rows);
        grid->SetCols(cols);
        grid->SetFixedRows(fixedRows);
        grid->SetFixedCols(fixedCols);
    }

    void SetSaveAndPrint(bool enabled)
    {
        // Tests set both buttons to a known state before a load, so that a change made by the
        // dispatcher, or the lack of one, can be seen afterwards.
        m_sheet->ToolButton(1)->setEnabled(enabled);
        m_sheet->ToolButton(3)->setEnabled(enabled);
    }

    // Loads the MMC through a loader that leaves the grid as it is.
    void LoadWithIdleLoader(std::int16_t mmc, std::int16_t group = 0)
    {
        // The registration ends with this function, so each call loads through a fresh entry. The
        // procedures take their numbers by reference, hence the local copies below, and whatever a
        // load does to them is dropped.
        ScopedMmc idle(mmc, [](std::int16_t&, std::int16_t&, std::int16_t&) {}, {});
        std::int16_t m = mmc, t = 0, g = group;
        LoadSheetData(m, t, g);
    }

    std::unique_ptr<StandInMainFrame> m_main;
    frmChild* m_sheet = nullptr;
    QVector<Call> m_calls;
};

TEST(SheetRangeTableTest, RoutesEachMmcToTheFirstRangeThatHoldsIt)
{
    struct Case {
        std::int16_t mmc;
        std::int16_t loader;
        std::int16_t saver;
    };
    // The pairs sit on the edges of the ranges: 433 goes to 300 but 434 to 430, and 8375 goes to
    // 8300 but 8376 to 900. Loading and saving part ways for 1081 and 1082, which load through 100
    // and save through 900. Numbers that no narrower range holds, such as 99, 0 and -1, end in
    // 900.
    const Case cases[] = {
        {100, 100, 100},   {109, 100, 100},   {1021, 100, 100},   {1031, 100, 100},
        {1081, 100, 900},  {1082, 100, 900},  {110, 110, 110},    {199, 110, 110},
        {1151, 110, 110},  {2021, 200, 200},  {299, 210, 210},    {314, 300, 300},
        {433, 300, 300},   {3041, 300, 300},  {315, 310, 310},    {3141, 310, 310},
        {409, 400, 400},   {4251, 420, 420},  {434, 430, 430},    {4331, 430, 430},
        {509, 500, 500},   {599, 510, 510},   {6031, 600, 600},   {699, 610, 610},
        {7092, 700, 700},  {7141, 710, 710},  {724, 720, 720},    {7261, 720, 720},
        {7361, 730, 730},  {749, 740, 740},   {7531, 750, 750},   {8071, 800, 800},
        {8202, 810, 810},  {839, 830, 830},   {8301, 8300, 8300}, {8375, 8300, 8300},
        {8376, 900, 900},  {845, 840, 840},   {8450, 840, 840},   {8451, 840, 840},
        {8480, 840, 840},  {8455, 8455, 8455}, {899, 850, 850},   {8511, 850, 850},
        {900, 900, 900},   {999, 900, 900},   {9991, 900, 900},   {99, 900, 900},
        {0, 900, 900},     {-1, 900, 900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoaderRangeOfMmc(c.mmc), c.loader) << c.mmc;
        EXPECT_EQ(SaverRangeOfMmc(c.mmc), c.saver) << c.mmc;
        // A route is of use only if it leads to a range that the table lists, so the loader's
        // range is looked up there as well.
        EXPECT_TRUE(SheetRanges().contains(c.loader)) << c.mmc;
    }
}

TEST_F(SheetDispatchTest, LoadReachesTheRangeLoaderWithTheMmcItemRowsOpen)
{
    // Three neighbouring destinations are replaced at once, so a load that takes the wrong one of
    // them shows up under the wrong name in m_calls.
    ScopedRange r300(300, RecordingLoader("300"), RecordingSaver("300"));
    ScopedRange r310(310, RecordingLoader("310"), RecordingSaver("310"));
    ScopedRange r810(810, RecordingLoader("810"), RecordingSaver("810"));

    std::int16_t mmc = 314, tenant = 1, group = 2;
    LoadSheetData(mmc, tenant, group);
    mmc = 315;
    LoadSheetData(mmc, tenant, group);
    mmc = 812;
    tenant = 0;
    group = 0;
    LoadSheetData(mmc, tenant, group);

    ASSERT_EQ(m_calls.size(), 3);
    EXPECT_EQ(m_calls[0].who, "300");
    EXPECT_EQ(m_calls[0].mmc, 314);
    EXPECT_EQ(m_calls[0].tenant, 1);
    EXPECT_EQ(m_calls[0].group, 2);
    EXPECT_EQ(m_calls[1].who, "310");
    EXPECT_EQ(m_calls[2].who, "810");
    for (const Call& call : m_calls) {
        EXPECT_TRUE(call.itemRowsOpen && call.defaultRowsOpen) << qPrintable(call.who);
        EXPECT_TRUE(call.itemRowsOfMmc) << qPrintable(call.who);
    }
    EXPECT_GT(m_calls[2].itemRows, 0);  // MMC 812 has item rows
    // gSql holds the last statement built, here the query for the default rows of the third load.
    EXPECT_EQ(gSql, QStringLiteral("SELECT * FROM \"default_english\" WHERE mmc_no =812"));
    EXPECT_FALSE(gLoadItemRs.IsOpen());
    EXPECT_FALSE(gLoadDefaultRs.IsOpen());
}

TEST_F(SheetDispatchTest, AnMmcOfItsOwnComesBeforeItsRange)
{
    ScopedRange r900(900, RecordingLoader("range"), RecordingSaver("range"));
    ScopedMmc own(9871, RecordingLoader("own"), RecordingSaver("own"));
    // A save needs an open customer file; without one it fails before any saver is called, as
    // NoCustomerFileOpenIsAFailedSave shows. The two loads do not depend on it.
    gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("own.tlm")));

    std::int16_t mmc = 9871, tenant = 0, group = 0;
    LoadSheetData(mmc, tenant, group);
    EXPECT_TRUE(SaveSheetData(mmc, tenant, group));
    // 9870 has no entry of its own and so falls through to range 900, which proves that the entry
    // for 9871 does not catch its neighbours.
    mmc = 9870;
    LoadSheetData(mmc, tenant, group);

    ASSERT_EQ(m_calls.size(), 3);
    EXPECT_EQ(m_calls[0].who, "own");
    EXPECT_EQ(m_calls[1].who, "own");
    EXPECT_EQ(m_calls[2].who, "range");
}

TEST_F(SheetDispatchTest, LoadWithoutALoaderReportsNoDataAndLocksSaveAndPrint)
{
    // A sheet whose layout gave data rows but whose data nothing can read.
    ScopedMmc none(9872, {}, {});
    // Four data rows and two data columns: the grid is not empty, so the notice can come only from
    // the missing loader and not from the count of rows.
    ShapeGrid(5, 1, 3, 1);
    SetSaveAndPrint(true);

    std::int16_t mmc = 9872, tenant = 0, group = 0;
    LoadSheetData(mmc, tenant, group);

    EXPECT_TRUE(BoxShown(2247));
    EXPECT_EQ(Boxes().back().title, Lang(2250));
    EXPECT_EQ(Boxes().back().icon, QMessageBox::Information);
    EXPECT_FALSE(m_sheet->ToolButton(1)->isEnabled());
    EXPECT_FALSE(m_sheet->ToolButton(3)->isEnabled());
    EXPECT_FALSE(gLoadItemRs.IsOpen());
    EXPECT_FALSE(gLoadDefaultRs.IsOpen());
}

TEST_F(SheetDispatchTest, LoaderThatThrowsStillGetsTheFinishingSteps)
{
    ScopedMmc failing(9873,
                      [](std::int16_t&, std::int16_t&, std::int16_t&) {
                          throw std::runtime_error("half way");
                      },
                      {});
    ShapeGrid(1, 1, 3, 1);
    SetSaveAndPrint(true);
    std::int16_t mmc = 9873, tenant = 0, group = 0;
    // Called without a try block, so an exception that left the dispatcher would fail the test
    // here. The empty grid shaped above makes the no-data notice due once the loader has given up.
    LoadSheetData(mmc, tenant, group);
    EXPECT_TRUE(BoxShown(2247));
    EXPECT_FALSE(m_sheet->ToolButton(1)->isEnabled());
    EXPECT_FALSE(gLoadItemRs.IsOpen());
}

TEST_F(SheetDispatchTest, EmptySheetNoticeAndSaveAndPrintByMmc)
{
    struct Case {
        std::int16_t mmc;
        int rows, fixedRows, cols, fixedCols;
        // Entries put into cboGroup before the load. For 117 they decide emptiness together with
        // the rows: five rows without a group count as empty, the same five rows with two groups
        // do not.
        int groupEntries;
        bool notice;
        bool buttonsAfter;  // Save and Print start disabled
        QString hint;
    };
    // A marker for a hint that must stay untouched. A case that expects this text also expects the
    // label to stay hidden.
    const QString keep = QStringLiteral("(earlier hint)");
    // What counts as empty depends on the MMC. 100 goes by rows: 1 row less 1 fixed leaves 0, so
    // the notice comes. 601 goes by columns: 6 rows with 1 column, fixed, are empty, while 1 row
    // with 3 columns is not. 705 is not tested, so it gives no notice and the buttons stay as they
    // were.
    const Case cases[] = {
        {100, 1, 1, 4, 1, 0, true, false, keep},
        {100, 3, 1, 4, 1, 0, false, true, keep},   // a reload with data enables Print again
        {705, 1, 1, 4, 1, 0, false, false, keep},  // never tested
        // Data rows but only fixed columns: no group yet, and the hint says where to number them.
        {601, 6, 1, 1, 1, 0, true, false, Lang(2350)},
        {601, 1, 1, 3, 1, 0, false, true, keep},
        // A sheet no other one fills keeps its own hint while it lists nothing.
        {8361, 6, 1, 2, 2, 0, true, false,
         QStringLiteral("in [IP Address] field, Available input value is only numeric data.    (ex, 111.11.1.111 -> 111011001111)")},
        // An empty 117 or 118 sheet names the sheet and the setting that give it rows.
        {117, 5, 1, 4, 1, 0, true, false,
         QStringLiteral("To set text messages, set a station's Assignment to Assigned in MMC 611 first.")},
        {117, 5, 1, 4, 1, 2, false, true, keep},
        {118, 1, 1, 4, 1, 2, true, false,
         QStringLiteral("To set conference groups, set a station's Assignment to Assigned in MMC 612 first.")},
        // So do the sheets whose rows a list, a station type or an installed card gives.
        {125, 1, 1, 6, 1, 0, true, false, QStringLiteral("To set these, put a station in a station list in MMC 303 first.")},
        {218, 1, 1, 3, 1, 0, true, false, QStringLiteral("To set these, place a DLI8 card in MMC 999 first.")},
        {222, 1, 1, 3, 1, 0, true, false, QStringLiteral("To set these, give a station type 1 or 2 in MMC 221 first.")},
        {324, 1, 1, 4, 1, 0, true, false, QStringLiteral("To set these, place an SLX16 card in MMC 999 first.")},
        {431, 1, 1, 4, 1, 0, true, false, QStringLiteral("To set these, place a GRUMT2 or GRUMT3 card in MMC 999 first.")},
        {431, 3, 1, 4, 1, 0, false, true, keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MMC " << c.mmc << " rows " << c.rows << " cols "
                                        << c.cols << " groups " << c.groupEntries);
        // Boxes() keeps the boxes of earlier cases, so a notice is recognised by the list having
        // grown during this load.
        const int boxesBefore = Boxes().size();
        ShapeGrid(c.rows, c.fixedRows, c.cols, c.fixedCols);
        // Entries of the case before would otherwise still count as groups, and 117 without groups
        // would not be seen as empty.
        m_sheet->cboGroup->clear();
        for (int i = 0; i < c.groupEntries; ++i)
            m_sheet->cboGroup->addItem(QString::number(i + 1));
        m_sheet->lblInfo->setText(keep);
        m_sheet->lblInfo->hide();
        SetSaveAndPrint(false);

        LoadWithIdleLoader(c.mmc);

        EXPECT_EQ(Boxes().size() > boxesBefore, c.notice);
        // Looking at the last box makes sense only when this case produced one; the list may still
        // be empty otherwise.
        if (c.notice)
            EXPECT_EQ(Boxes().back().text, Lang(2247));
        EXPECT_EQ(m_sheet->ToolButton(1)->isEnabled(), c.buttonsAfter);
        EXPECT_EQ(m_sheet->ToolButton(3)->isEnabled(), c.buttonsAfter);
        // Trimmed because hints can carry blanks at their ends, while the expected texts in the
        // table have none.
        EXPECT_EQ(m_sheet->lblInfo->text().trimmed(), c.hint);
        EXPECT_EQ(m_sheet->lblInfo->isHidden(), c.hint == keep);
    }
}

TEST_F(SheetDispatchTest, Mmc8351HintFollowsVersionAndGroup)
{
    struct Case {
        std::int16_t version;
        QString group;
        // The MMC 8351 texts are compared with their outer blanks, unlike those in the test above.
        QString hint;  // "" = left as it was
    };
    const Case cases[] = {
        {299, "1", " in [Multiframe Counter] field, X 10ms  "},
        {299, "0", " in [Multiframe Counter] field, G723.1: X 30ms, others: X 20ms  "},
        {300, "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The cases sit on both sides of the limit: 299 gets a hint whose text depends on the
        // group, and 300 leaves label and text alone.
        gDbVersion = c.version;
        // The group is given both on the label and as the argument of the load, with the same
        // value, so the two cannot contradict each other.
        m_sheet->lblIndex2->setText(c.group);
        m_sheet->lblInfo->setText(QStringLiteral("before"));
        m_sheet->lblInfo->hide();
        ShapeGrid(1, 1, 3, 1);  // empty, but 8351 is never counted empty
        SetSaveAndPrint(true);
        const int boxesBefore = Boxes().size();

        LoadWithIdleLoader(8351, static_cast<std::int16_t>(c.group.toInt()));

        EXPECT_EQ(Boxes().size(), boxesBefore);
        EXPECT_TRUE(m_sheet->ToolButton(1)->isEnabled());
        EXPECT_EQ(m_sheet->lblInfo->text(), c.hint.isEmpty() ? QStringLiteral("before") : c.hint);
        EXPECT_EQ(m_sheet->lblInfo->isHidden(), c.hint.isEmpty());
    }
}

TEST_F(SheetDispatchTest, Mmc807ShowsTheSecondaryGridForFx)
{
    ShapeGrid(3, 1, 3, 1);
    // The entry at index 1 is the FX one, with blanks around it as a list may hold it. A load with
    // group 1 therefore has to bring up the secondary grid, and one with group 0, "ALL", the
    // ordinary one.
    m_sheet->cboGroup->addItems({QStringLiteral("ALL"), QStringLiteral(" FX ")});
    for (std::int16_t mmc : {std::int16_t(807), std::int16_t(8071)}) {
        LoadWithIdleLoader(mmc, 1);
        EXPECT_TRUE(m_sheet->grdToll->Visible()) << mmc;
        EXPECT_FALSE(m_sheet->grdForm->Visible()) << mmc;
        // isHidden() asks for the widget's own hidden flag and not whether it is on screen, so the
        // result does not depend on its parents being shown. The grid object and its view keep
        // separate states, so both are checked.
        EXPECT_FALSE(m_sheet->TollView()->isHidden()) << mmc;
        EXPECT_TRUE(m_sheet->grdFormView->isHidden()) << mmc;

        // The second load follows on the same sheet without a reset, so it must undo the switch
        // that the first one made.
        LoadWithIdleLoader(mmc, 0);
        EXPECT_FALSE(m_sheet->grdToll->Visible()) << mmc;
        EXPECT_TRUE(m_sheet->grdForm->Visible()) << mmc;
        EXPECT_TRUE(m_sheet->TollView()->isHidden()) << mmc;
        EXPECT_FALSE(m_sheet->grdFormView->isHidden()) << mmc;
    }
}

TEST_F(SheetDispatchTest, EveryOtherSheetShowsItsGridHiddenAtSetUp)
{
    // Grid and view are hidden separately, since showing one of them would not prove that the
    // other came back.
    m_sheet->grdForm->SetVisible(false);
    m_sheet->grdFormView->hide();
    ShapeGrid(3, 1, 3, 1);
    LoadWithIdleLoader(300);
    EXPECT_TRUE(m_sheet->grdForm->Visible());
    EXPECT_FALSE(m_sheet->grdFormView->isHidden());
}

// A sheet laid out with its grid's redraw off loads with the redraw still off: the view is
// told of the layout and the load once, at the end, unless it is shown or the no-data notice
// stands over it first, which come after the view has been told.
TEST_F(SheetDispatchTest, LaidOutSheetTellsItsViewOnceAndBeforeItIsShownOrNoticed)
{
    struct Case {
        const char* what;
        int rows;  // one fixed row
        bool hidden;
        bool notice;
        // One is the plain case, at the end of the load. It becomes two where the view has to be
        // told early, before the notice or before the grid is shown.
        int refreshes;  // views told of the grid's layout during the load
    };
    const Case cases[] = {
        {"rows, shown", 3, false, false, 1},
        {"no rows: notice", 1, false, true, 2},
        {"rows, hidden at set-up", 3, true, false, 2},
    };
    FlexGrid* grid = m_sheet->grdForm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeGrid(c.rows, 1, 3, 1);
        // Visibility and shape are set before the signals are connected, so the changes made here
        // are not counted as part of the load.
        grid->SetVisible(!c.hidden);
        m_sheet->grdFormView->setHidden(c.hidden);
        int refreshes = 0;
        // Unset means that the event never happened. The checks at the end use value_or(true),
        // which passes for an unset value, so has_value() is compared with the case as well.
        std::optional<bool> redrawWhenShown;
        std::optional<bool> redrawAtNotice;
        const QMetaObject::Connection told =
            QObject::connect(grid, &FlexGrid::LayoutChanged, [&refreshes] { ++refreshes; });
        const QMetaObject::Connection shown = QObject::connect(
            grid, &FlexGrid::VisibleChanged, [&](bool visible) { if (visible) redrawWhenShown = grid->Redraw(); });
        // The fixture's hook is kept and still called for the answer; the wrapper only notes
        // whether redraw was on at the moment the box came up.
        const MessageBoxHook answer = gMessageBoxHook;
        gMessageBoxHook = [&](const MessageBoxRequest& box) {
            redrawAtNotice = grid->Redraw();
            return answer(box);
        };

        grid->SetRedraw(false);  // as the layout leaves it
        ScopedMmc idle(9874, [](std::int16_t&, std::int16_t&, std::int16_t&) {}, {});
        std::int16_t mmc = 9874, tenant = 0, group = 0;
        LoadLaidOutSheetData(mmc, tenant, group, true);

        // The hook and both connections hold references to variables of this loop pass, so they
        // must be removed before the pass ends.
        gMessageBoxHook = answer;
        QObject::disconnect(told);
        QObject::disconnect(shown);
        EXPECT_TRUE(grid->Redraw());
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(redrawAtNotice.has_value(), c.notice);
        EXPECT_TRUE(redrawAtNotice.value_or(true));
        EXPECT_EQ(redrawWhenShown.has_value(), c.hidden);
        EXPECT_TRUE(redrawWhenShown.value_or(true));
    }
}

TEST_F(SheetDispatchTest, DataRowsAreSortedByTheKeyColumnOfTheMmc)
{
    struct Case {
        std::int16_t mmc;
        QStringList column0After;
    };
    const Case cases[] = {
        {108, {"2", "9", "10"}},   // column 0, numbers as numbers
        {736, {"9", "2", "10"}},   // column 2
        {100, {"2", "10", "9"}},   // column 1
        {105, {"10", "9", "2"}},   // not sorted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        ShapeGrid(4, 1, 3, 0);
        // Sorted as text, column 0 would read 10, 2, 9; as numbers it reads 2, 9, 10. By column 1
        // the order a, b, c gives 2, 10, 9, and by column 2 the order 1, 2, 3 gives 9, 2, 10. The
        // cells are filled anew for each case because the load before may have reordered them.
        const char* rows[3][3] = {{"10", "b", "3"}, {"9", "c", "1"}, {"2", "a", "2"}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                m_sheet->grdForm->SetTextMatrix(r + 1, col, QString::fromLatin1(rows[r][col]));
        // The selection starts away from the corner, so that its return to row 0, column 0 is
        // visible as the work of the load.
        m_sheet->grdForm->Select(2, 1, 3, 2);

        LoadWithIdleLoader(c.mmc);

        QStringList column0;
        for (int r = 1; r < 4; ++r)
            column0 << m_sheet->grdForm->TextMatrix(r, 0);
        EXPECT_EQ(column0, c.column0After);
        int row1, col1, row2, col2;
        m_sheet->grdForm->GetSelection(row1, col1, row2, col2);
        EXPECT_EQ(QVector<int>({row1, col1, row2, col2}), QVector<int>({0, 0, 0, 0}));
    }
}

TEST(SheetSortColumnTest, KeyColumns)
{
    // The result is a column index counted from 0, and -1 means that the rows keep the loader's
    // order, as for 105 in the test above. Sub-numbers are told apart: 1081 is sorted and 1082 is
    // not.
    EXPECT_EQ(SheetSortColumn(1081), 0);
    EXPECT_EQ(SheetSortColumn(4251), 1);
    EXPECT_EQ(SheetSortColumn(736), 2);
    EXPECT_EQ(SheetSortColumn(1082), -1);
    EXPECT_EQ(SheetSortColumn(105), -1);
}

TEST_F(SheetDispatchTest, LoadWithoutASheetInFrontCallsNoLoader)
{
    ScopedMmc own(9874, RecordingLoader("own"), {});
    // From here on m_sheet points to nothing usable. The reset in TearDown then finds an empty
    // pointer and does nothing.
    m_main.reset();  // the sheet goes with it
    ASSERT_EQ(ActiveSheet(), nullptr);
    std::int16_t mmc = 9874, tenant = 0, group = 0;
    LoadSheetData(mmc, tenant, group);
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_FALSE(gLoadItemRs.IsOpen());
}

// ---- Save ---------------------------------------------------------------------------------

class SheetSaveTest : public SheetDispatchTest {
protected:
    // The base set-up comes first, as it provides the sheet and the user directory. Each test then
    // starts with an open customer file whose table holds two rows, "old" and "kept", one to be
    // changed and one to be deleted.
    void SetUp() override
    {
        SheetDispatchTest::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("save.tlm"))));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("CREATE TABLE \"9875\" (item INTEGER, value TEXT)")));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"9875\" VALUES (0, 'old'), (1, 'kept')")));
    }

    // Reads the table back from the customer file, so the tests judge what is stored and not what
    // a saver reported. Column 1 is the value, as columns count from 0.
    QStringList Values()
    {
        QStringList values;
        Recordset rs = gCustomerDb.OpenTable(QStringLiteral("9875"));
        for (; !rs.Eof(); rs.MoveNext())
            values << rs.Text(1);
        return values;
    }

    // A saver that writes, then ends with the given outcome.
    static SheetSaver WritingSaver(std::function<bool()> outcome)
    {
        // The writes come before the outcome, so a failure or an exception always finds work to
        // undo. Committed, the table reads "new"; rolled back, it reads "old", "kept". An update
        // and a delete are both used, so that the undoing covers more than one kind of change.
        return [outcome](std::int16_t&, std::int16_t&, std::int16_t&) {
            gCustomerDb.Execute(QStringLiteral("UPDATE \"9875\" SET value = 'new' WHERE item = 0"));
            gCustomerDb.Execute(QStringLiteral("DELETE FROM \"9875\" WHERE item = 1"));
            return outcome();
        };
    }

    bool Save()
    {
        std::int16_t mmc = 9875, tenant = 0, group = 0;
        return SaveSheetData(mmc, tenant, group);
    }
};

TEST_F(SheetSaveTest, ASaverThatSucceedsIsCommitted)
{
    ScopedMmc own(9875, {}, WritingSaver([] { return true; }));
    EXPECT_TRUE(Save());
    EXPECT_EQ(Values(), QStringList({"new"}));
    EXPECT_TRUE(Boxes().isEmpty());
    // A transaction left open would keep the next save from starting its own cleanly, so its end
    // is checked after success as well as after failure.
    EXPECT_FALSE(gCustomerDb.InTransaction());
}

TEST_F(SheetSaveTest, AFailedSaveLeavesTheTablesAsTheyWere)
{
    struct Case {
        const char* name;
        SheetSaver saver;
    };
    const Case cases[] = {
        {"saver reports failure", WritingSaver([] { return false; })},
        {"saver throws", WritingSaver([]() -> bool { throw std::runtime_error("disk"); })},
        {"no saver", SheetSaver()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMmc own(9875, {}, c.saver);
        const int boxesBefore = Boxes().size();
        EXPECT_FALSE(Save());
        EXPECT_EQ(Values(), QStringList({"old", "kept"}));
        EXPECT_FALSE(gCustomerDb.InTransaction());
        // Exactly one box for each failure. The assertion also guards the back() calls that
        // follow.
        ASSERT_EQ(Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(Boxes().back().text, Lang(2249));
        EXPECT_EQ(Boxes().back().icon, QMessageBox::Critical);
        EXPECT_FALSE(gSaveItemRs.IsOpen());
        EXPECT_FALSE(gSaveDefaultRs.IsOpen());
    }
}

TEST_F(SheetSaveTest, ACellTheSaverRefusesIsTheOnlyMessage)
{
    // The saver below captures this grid by reference. Row 0 and column 0 carry the headings, so
    // cell (1, 1) is described by "201" on its left and "Mode" above it, and the message expects
    // value, row and column in that order.
    FlexGrid grid;
    grid.SetRows(2);
    grid.SetCols(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetTextMatrix(0, 1, QStringLiteral("Mode"));
    grid.SetTextMatrix(1, 0, QStringLiteral("201"));
    grid.SetTextMatrix(1, 1, QStringLiteral("Maybe"));
    {
        // The inner block ends this registration before the same MMC is registered again further
        // down.
        ScopedMmc own(9875, {}, WritingSaver([&grid] {
                          // The cell's message is shown from inside the saver, while the save is
                          // still running. The false that follows undoes the writes, and the
                          // dispatcher leaves out its general failure box because the user already
                          // has the reason.
                          ReportUnstorableCell(grid, 1, 1);
                          return false;
                      }));
        const int boxesBefore = Boxes().size();
        EXPECT_FALSE(Save());
        EXPECT_EQ(Values(), QStringList({"old", "kept"}));
        // One box, with the reason; the failed save is not told again.
        ASSERT_EQ(Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(Boxes().back().text,
                  Lang(2545).arg(QStringLiteral("Maybe"), QStringLiteral("201"), QStringLiteral("Mode")));
    }
    // The next failure without a refused cell is told as before.
    ScopedMmc failing(9875, {}, WritingSaver([] { return false; }));
    // Shows that the silence lasts for one save only: a refused cell must not mute the failure of
    // a later one.
    EXPECT_FALSE(Save());
    EXPECT_EQ(Boxes().back().text, Lang(2249));
}

TEST_F(SheetSaveTest, NoCustomerFileOpenIsAFailedSave)
{
    bool called = false;
    ScopedMmc own(9875, {}, [&called](std::int16_t&, std::int16_t&, std::int16_t&) {
        // The saver would return true, so the false from Save() can come only from the closed
        // file, and the flag proves that the saver was not reached.
        called = true;
        return true;
    });
    gCustomerDb.Close();
    EXPECT_FALSE(Save());
    EXPECT_FALSE(called);
    EXPECT_TRUE(BoxShown(2249));
}

TEST_F(SheetSaveTest, Mmc845IsSavedAsItsSubTable)
{
    ScopedRange r840(840, RecordingLoader("840"), RecordingSaver("840"));
    struct Case {
        std::int16_t group;
        std::int16_t stored;
    };
    for (const Case c : {Case{0, 8450}, Case{2, 8451}}) {
        // New variables for each pass, because the save writes the sub-table's number back into
        // mmc: 845 with group 0 becomes 8450, and with group 2 it becomes 8451. A caller that
        // still needs 845 afterwards has to keep its own copy.
        std::int16_t mmc = 845, tenant = 0, group = c.group;
        EXPECT_TRUE(SaveSheetData(mmc, tenant, group));
        EXPECT_EQ(mmc, c.stored);
        ASSERT_FALSE(m_calls.isEmpty());
        EXPECT_EQ(m_calls.back().mmc, c.stored);
        EXPECT_TRUE(m_calls.back().itemRowsOpen && m_calls.back().defaultRowsOpen);
        // The item rows are opened after the number has been changed, so they belong to the
        // sub-table and not to 845.
        EXPECT_TRUE(m_calls.back().itemRowsOfMmc);
        EXPECT_EQ(gSql, QStringLiteral("SELECT * FROM \"default_english\" WHERE mmc_no =") +
                            QString::number(c.stored));
    }
    // Loading passes 845 on unchanged.
    std::int16_t mmc = 845, tenant = 0, group = 1;
    LoadSheetData(mmc, tenant, group);
    EXPECT_EQ(mmc, 845);
    EXPECT_EQ(m_calls.back().mmc, 845);
}

TEST_F(SheetSaveTest, SaversOfSharedRanges)
{
    // The empty loaders replace the real ones for as long as these objects live, so nothing may be
    // loaded from the three ranges in this test.
    ScopedRange r100(100, {}, RecordingSaver("100"));
    ScopedRange r300(300, {}, RecordingSaver("300"));
    ScopedRange r900(900, {}, RecordingSaver("900"));
    struct Case {
        std::int16_t mmc;
        const char* saver;
    };
    // 1081 is the telling case: it loads through range 100 but has to be saved by 900, while 105
    // from the same load range stays with 100.
    for (const Case c : {Case{314, "300"}, Case{433, "300"}, Case{1081, "900"},
                         Case{9991, "900"}, Case{105, "100"}}) {
        std::int16_t mmc = c.mmc, tenant = 1, group = 3;
        EXPECT_TRUE(SaveSheetData(mmc, tenant, group));
        ASSERT_FALSE(m_calls.isEmpty());
        EXPECT_EQ(m_calls.back().who, c.saver) << c.mmc;
        // Apart from special cases such as 845, the saver gets the caller's numbers unchanged, and
        // mmc, tenant and group are checked one by one.
        EXPECT_EQ(m_calls.back().mmc, c.mmc);
        EXPECT_EQ(m_calls.back().tenant, 1);
        EXPECT_EQ(m_calls.back().group, 3);
    }
}

}  // namespace
}  // namespace tlm::test
