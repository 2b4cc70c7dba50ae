#include "sheet/SheetDispatch.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCells.h"
#include "sheet/WhatToSetFirst.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace tlm {

namespace {

constexpr int kSaveButton = 1;
constexpr int kPrintButton = 3;

// The steps that wait for the commit of the save in progress; none outside a save.
bool gSaving = false;
std::vector<std::function<void()>> gAfterCommit;

// The no-data notice of an empty sheet (or of one nothing could load).
void ShowNoDataNotice()
{
    LangMessageBox(QMessageBox::Information, 2247, 2250);
}

// "SELECT * FROM <item or default table> WHERE mmc_no =<number>", the number written
// directly after the equals sign.
QString MmcRowsQuery(const QString& table, std::int16_t mmc)
{
    // The text last made for each of the two tables an opening reads, kept while the table
    // name and the MMC stay.
    struct Made {
        QString table;
        std::int16_t mmc = 0;
        QString sql;
    };
    static Made made[2];
    static int next = 0;
    for (const Made& m : made) {
        if (!m.sql.isEmpty() && m.mmc == mmc && m.table == table)
            return m.sql;
    }
    Made& m = made[next];
    next = 1 - next;
    m.table = table;
    m.mmc = mmc;
    m.sql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(table) + QStringLiteral(" WHERE mmc_no =") +
            QString::number(mmc);
    return m.sql;
}

void OpenMmcRows(Recordset& itemRs, Recordset& defaultRs, std::int16_t mmc)
{
    gSql = MmcRowsQuery(gItemTable, mmc);
    itemRs = gSheetInfoDb.OpenQuery(gSql);
    gSql = MmcRowsQuery(gDefaultTable, mmc);
    defaultRs = gSheetInfoDb.OpenQuery(gSql);
}

void SetSaveAndPrint(frmChild* sheet, bool enabled)
{
    for (int button : {kSaveButton, kPrintButton}) {
        if (QAction* action = sheet->ToolButton(button))
            action->setEnabled(enabled);
    }
}

void ShowGrid(FlexGrid* grid, FlexGridView* view, bool shown)
{
    if (grid)
        grid->SetVisible(shown);
    if (view)
        view->setVisible(shown);
}

// Step 3: which grid the sheet shows.
void ShowSheetGrid(frmChild* sheet, std::int16_t mmc, std::int16_t groupIndex)
{
    bool formShown = true;
    if (mmc == 807 || mmc == 8071) {
        const QString entry = TrimBlanks(sheet->cboGroup->itemText(groupIndex));
        formShown = entry == QStringLiteral("ALL");
        ShowGrid(sheet->grdToll, sheet->TollView(), !formShown);
    }
    ShowGrid(sheet->grdForm, sheet->grdFormView, formShown);
}

// Whether CheckEmptySheet reports the sheet empty (with the no-data notice).
bool ReportsEmptySheet(frmChild* sheet, std::int16_t mmc)
{
    const FlexGrid* grid = sheet->grdForm;
    if (mmc == 705 || mmc == 8351)
        return false;
    if (mmc == 601 || mmc == 603 || mmc == 836 || mmc == 8361)
        return grid->Cols() == grid->FixedCols();
    if (mmc == 117 || mmc == 118)
        return grid->Rows() == grid->FixedRows() || sheet->cboGroup->count() == 0;
    return grid->Rows() == grid->FixedRows();
}

// Steps 4 and 5: the no-data notice and Save and Print. True when the sheet was reported
// empty.
bool CheckEmptySheet(frmChild* sheet, std::int16_t mmc)
{
    if (mmc == 705 || mmc == 8351)
        return false;
    if (!ReportsEmptySheet(sheet, mmc)) {
        SetSaveAndPrint(sheet, true);
        return false;
    }
    ShowNoDataNotice();
    SetSaveAndPrint(sheet, false);
    return true;
}

// Step 6: the data rows in ascending order of the MMC's key column.
// What the sheet's grids show now is what their tables hold: a saver writes a cell the
// user leaves alone from here on back as it is stored.
void MarkSheetLoaded(frmChild* sheet)
{
    if (!sheet)
        return;
    for (FlexGrid* grid : {sheet->grdForm, sheet->grdToll}) {
        if (grid)
            grid->MarkLoaded();
    }
}

void SortSheetRows(FlexGrid* grid, std::int16_t mmc)
{
    const int column = SheetSortColumn(mmc);
    if (column < 0 || column >= grid->Cols() || grid->Rows() <= grid->FixedRows())
        return;
    grid->SetColSort(column, FlexGrid::SortGenericAscending);
    grid->Select(grid->FixedRows(), column, grid->Rows() - 1, column);
    grid->Sort(FlexGrid::SortUseColSort);
}

}  // namespace

void AfterSaveCommit(std::function<void()> step)
{
    if (!step)
        return;
    if (gSaving)
        gAfterCommit.push_back(std::move(step));
    else
        step();
}

int SheetSortColumn(std::int16_t mmc)
{
    static const std::int16_t byColumn1[] = {
        100, 101, 102, 103, 104, 109, 110, 111, 112, 114, 115, 119, 120, 121, 122, 125,
        204, 205, 207, 208, 209, 210, 211, 212, 217, 218, 221, 222, 223, 300, 301, 302,
        304, 305, 306, 308, 309, 310, 312, 314, 316, 317, 318, 319, 320, 321, 400, 401,
        402, 403, 404, 405, 406, 407, 408, 410, 411, 412, 413, 414, 415, 416, 418, 419,
        421, 422, 425, 426, 427, 428, 430, 433, 434, 435, 436, 437, 501, 502, 503, 506,
        510, 606, 607, 608, 609, 611, 612, 614, 616, 701, 735, 741, 743, 748, 749, 823,
        840, 853, 1021, 1031, 1151, 4251};
    static const std::int16_t byColumn0[] = {108, 409, 432, 802, 1081};
    const auto holds = [mmc](const auto& list) {
        return std::find(std::begin(list), std::end(list), mmc) != std::end(list);
    };
    if (holds(byColumn1))
        return 1;
    if (holds(byColumn0))
        return 0;
    if (mmc == 736)
        return 2;
    return -1;
}

void LoadSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    LoadLaidOutSheetData(mmc, tenantIndex, groupIndex, !sheet || !sheet->grdForm || sheet->grdForm->Redraw());
}

void LoadLaidOutSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex, bool redraw)
{
    const StationNumberScope stationNumbers;
    OpenMmcRows(gLoadItemRs, gLoadDefaultRs, mmc);

    frmChild* sheet = ActiveSheet();
    const SheetLoader loader = FindSheetLoader(mmc);
    if (sheet)
        sheet->mListsNothing = false;
    // The loader fills the grid cell by cell; its view is told once, when the rows are
    // sorted and the first cell is current.
    const QPointer<FlexGrid> loaded = sheet ? sheet->grdForm : nullptr;
    if (loaded)
        loaded->SetRedraw(false);
    if (sheet && loader) {
        // A loader that fails part way leaves a half-filled sheet; the steps below still
        // run and report an empty one.
        try {
            loader(mmc, tenantIndex, groupIndex);
        } catch (...) {
        }
    }

    // The loader may have closed or replaced the sheet in front.
    sheet = ActiveSheet();
    const QPointer<FlexGrid> grid = sheet ? sheet->grdForm : nullptr;
    if (loaded && loaded != grid)
        loaded->SetRedraw(redraw);
    if (grid) {
        const bool gridRedraw = grid == loaded ? redraw : grid->Redraw();
        // A view shown now lays its grid out at once, and the no-data notice stands over the
        // grid: either waits until the view has been told of the load.
        const bool notice = !loader || ReportsEmptySheet(sheet, mmc);
        const bool showing = !grid->Visible() || (sheet->grdFormView && sheet->grdFormView->isHidden());
        if (notice || showing)
            grid->SetRedraw(gridRedraw);
        ShowSheetGrid(sheet, mmc, groupIndex);
        if (loader) {
            const bool empty = CheckEmptySheet(sheet, mmc);
            // The hint line is decided here, once, for every road that loads the sheet.
            DecideSheetHint(*sheet, mmc, empty || sheet->mListsNothing);
        } else {
            // No loader for this MMC yet: nothing was read, so the sheet must not be
            // saved or printed over the stored data.
            ShowNoDataNotice();
            SetSaveAndPrint(sheet, false);
        }
        if (grid)
            grid->SetRedraw(false);
        if (loader && grid)
            SortSheetRows(grid, mmc);
        if (grid)
            grid->Select(0, 0);
        if (grid)
            grid->SetRedraw(gridRedraw);
        MarkSheetLoaded(sheet);
    }

    gLoadItemRs.Close();
    gLoadDefaultRs.Close();
}

bool SaveSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    const int refusedBefore = UnstorableCellReports();
    // MMC 845 is stored as two tables: base station 0 and the others.
    if (mmc == 845)
        mmc = groupIndex == 0 ? 8450 : 8451;

    OpenMmcRows(gSaveItemRs, gSaveDefaultRs, mmc);

    const StationNumberScope stationNumbers;
    bool saved = false;
    const SheetSaver saver = FindSheetSaver(mmc);
    gAfterCommit.clear();
    if (saver && gCustomerDb.IsOpen() && gCustomerDb.BeginTransaction()) {
        gSaving = true;
        try {
            saved = saver(mmc, tenantIndex, groupIndex);
        } catch (...) {
            saved = false;
        }
        gSaving = false;
        if (saved)
            saved = gCustomerDb.Commit();
        if (!saved && gCustomerDb.InTransaction())
            gCustomerDb.Rollback();
    }
    std::vector<std::function<void()>> steps;
    steps.swap(gAfterCommit);
    if (saved) {
        for (const std::function<void()>& step : steps)
            step();
        MarkSheetLoaded(ActiveSheet());
    }

    gSaveItemRs.Close();
    gSaveDefaultRs.Close();

    // Not saved, nothing changed: said once. A refused cell's own message says it already.
    if (!saved && UnstorableCellReports() == refusedBefore)
        LangMessageBox(QMessageBox::Critical, 2249, 2011);
    return saved;
}

}  // namespace tlm
