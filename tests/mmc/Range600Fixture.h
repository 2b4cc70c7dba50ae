#pragma once
// What the sheet and print-file tests of the 600 range share: the range's sheets in the
// tree, their tables and the numbering plan emptied and then given the test's own ports,
// captions of the test's own, and grid cells read as lists.

#include "mmc/PrintTestFixture.h"
#include "mmc/StationPlanFixture.h"
#include "sheet/frmCellSelection.h"
#include "support/GuiHelpers.h"

#include <QListWidget>
#include <QTest>

namespace tlm::test {

// A row of table 724: the port, its device and its numbers in tenants 1 and 2 (none: Null).
struct PlanRow {
    int port;
    int device;
    QVariant tenant1;
    QVariant tenant2 = {};
};

inline void NumberPorts(const QList<PlanRow>& rows)
{
    for (const PlanRow& row : rows)
        Insert(gCustomerDb, QStringLiteral("724"), {row.port, row.device, row.tenant1, row.tenant2});
}

// "(" + the tenant word (text 8000) + the tenant number + ")".
inline QString TenantHeading(int tenant)
{
    return QStringLiteral("(") + GetLangText(8000) + QString::number(tenant) + QStringLiteral(")");
}

class Range600SheetFixture : public StationPlanFixture {
protected:
    // The sheets of the MMCs in the tree, the tables and 724 emptied, then the plan's rows;
    // on kind 30.
    void SetUpRange(const QList<int>& mmcs, const QStringList& tables, const QList<PlanRow>& plan)
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        TreeOf(mmcs, 5);
        EmptyTables(tables + QStringList{QStringLiteral("724")});
        NumberPorts(plan);
    }

    // Types the text into the cell; a value pop-up that opens is left without a pick. The
    // entries the pop-up offered (none when it did not open).
    static QStringList TypeLeavingPopup(FlexGrid& grid, int row, int col, const QString& text)
    {
        QStringList offered;
        ModalWatcher leave([&offered](QWidget* modal) {
            if (auto* popup = qobject_cast<frmCellSelection*>(modal)) {
                for (int i = 0; i < popup->lstCellItem->count(); ++i)
                    offered << popup->lstCellItem->item(i)->text().trimmed();
                QTest::keyClick(popup->lstCellItem, Qt::Key_Escape);  // leaves without a pick
            }
        });
        TypeInto(grid, row, col, text);
        return offered;
    }

    // The cells of a column from row first to last (those of a row: Cells).
    static QStringList ColumnCells(const FlexGrid& grid, int col, int first, int last)
    {
        QStringList cells;
        for (int r = first; r <= last; ++r)
            cells << grid.TextMatrix(r, col);
        return cells;
    }
};

class Range600PrintFixture : public PrintFileFixture {
protected:
    // The tables and 724 emptied, then the plan's rows; on kind 30.
    void SetUpRange(const QStringList& tables, const QList<PlanRow>& plan)
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        EmptyTables(tables + QStringList{QStringLiteral("724")});
        NumberPorts(plan);
    }

    // The MMC's installed captions give way to these.
    static void OwnCaptions(int mmc, const QList<std::pair<int, QString>>& captions)
    {
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}))
            << qPrintable(gSheetInfoDb.LastError());
        Captions(mmc, captions);
    }
};

}  // namespace tlm::test
