#pragma once
// The sheets of the station ranges on a small numbering plan: the MMCs in the tree, and
// ports 0-3 numbered 201-203 in tenant 1 and 301, 302, 304 in tenant 2 (port 2 has no
// tenant-2 number, port 3 no tenant-1 number), all of a device every station sheet lists.

#include "mmc/TablesSheetFixture.h"

#include <initializer_list>

namespace tlm::test {

class StationPlanFixture : public TablesSheetFixture {
protected:
    static constexpr int kStation = 1;

    void SetUpPlan(std::initializer_list<int> mmcs)
    {
        TreeOf(mmcs);
        Exec(QStringLiteral("DELETE FROM \"724\""));
        const QVariantList plan[] = {{0, "201", "301"}, {1, "202", "302"}, {2, "203", QVariant()}, {3, QVariant(), "304"}};
        for (const QVariantList& row : plan)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {row[0], kStation, row[1], row[2]});
    }

    // Cells from to to of the row.
    static QStringList Cells(const FlexGrid& grid, int row, int from, int to)
    {
        QStringList cells;
        for (int c = from; c <= to; ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }
};

}  // namespace tlm::test
