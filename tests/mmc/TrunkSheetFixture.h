#pragma once
// The sheets of the trunk ranges opened from the tree of a customer file made from the
// template: the tree holds the test's MMCs, table 724 the test's ports, and the helpers read
// the grid of the sheet in front.

#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"

#include <QList>

namespace tlm::test {

class TrunkSheetFixture : public TablesSheetFixture {
protected:
    // The tree holds the MMCs (group 2); table 724 is emptied.
    void UseSheets(const QList<int>& mmcs)
    {
        TreeOf(mmcs, 2);
        Exec(QStringLiteral("DELETE FROM \"724\""));
    }

    static void Plan(int port, int device, const QVariant& t1, const QVariant& t2)
    {
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {port, device, t1, t2});
    }
    // The installed item text of the MMC's id.
    static QString Item(int mmc, int id)
    {
        Recordset items = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = ?"), {mmc});
        return GetTextById(items, id);
    }
    // The data rows, columns from..to joined by ",".
    static QStringList Cells(const FlexGrid& grid, int from, int to)
    {
        QStringList rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = from; c <= to && c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }
    // The data row whose column 0 shows the port.
    static int RowOf(const FlexGrid& grid, const QString& port)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0) == port)
                return r;
        ADD_FAILURE() << "no row of port " << port.toStdString();
        return -1;
    }
    // Closes the sheets and opens the MMC's from the tree, loaded again for the tenant and
    // group when they aren't the first.
    void Reopen(int mmc, int tenant = 0, int group = 0)
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        m_grid = Open(mmc);
        if (m_grid && (tenant != 0 || group != 0))
            Load(mmc, tenant, group);
    }

    FlexGrid* m_grid = nullptr;
};

}  // namespace tlm::test
