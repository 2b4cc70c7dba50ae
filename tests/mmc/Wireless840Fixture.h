#pragma once
// The wireless sheets (840-849, 8455, 8471, 8480) on a new file of kind 30, version 3.05:
// the sheet opened as the tree opens it, the item texts of an MMC as the sheet shows them,
// a column of grid texts, and table 845 (a table of the files before 3.00) made on demand.

#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QStringList>

namespace tlm::test {

class Wireless840Fixture : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({840, 841, 844, 845, 8455, 846, 847, 8471, 848, 8480, 849}, 3);
        for (const char* table : {"724", "840", "841", "844", "8455", "846", "847", "848", "8480", "849"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }


    // The rows of first..last the grid hides (height 0).
    static QList<int> HiddenRows(const FlexGrid& grid, int first, int last)
    {
        QList<int> rows;
        for (int r = first; r <= last; ++r) {
            if (grid.RowHeight(r) == 0)
                rows << r;
        }
        return rows;
    }

    // A station of the device at the port, numbered in tenant 1.
    static void AddStation(int port, int device, const QString& number)
    {
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, NULL)"), {port, device, number});
    }

    // Table 845 as the files before 3.00 hold it (wbs_no, spare_1, option_2 .. option_55).
    static void Make845()
    {
        QStringList columns{QStringLiteral("wbs_no"), QStringLiteral("spare_1")};
        for (int p = 2; p <= 55; ++p)
            columns << QStringLiteral("option_%1").arg(p);
        Exec(QStringLiteral("DROP TABLE IF EXISTS \"845\""));
        Exec(QStringLiteral("CREATE TABLE \"845\" (%1)").arg(columns.join(QStringLiteral(" TINYINT, ")) +
                                                             QStringLiteral(" TINYINT")));
    }

    // A row of the table with the values at their positions (Null elsewhere), of `count` columns.
    static void InsertAt(const QString& table, int count, const QList<QPair<int, QVariant>>& values)
    {
        SqlParams params;
        QStringList marks;
        for (int p = 0; p < count; ++p) {
            QVariant value;
            for (const auto& [position, v] : values) {
                if (position == p)
                    value = v;
            }
            params.append(value);
            marks << QStringLiteral("?");
        }
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks.join(QLatin1Char(','))), params);
    }

    // The number of columns of a customer table.
    static int ColumnCount(const QString& table)
    {
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        return rs.FieldCount();
    }

    // Lays out and loads page group of MMC 845 as the group selector does (8450 for 0, 8451 else).
    FlexGrid* Open845Page(int group)
    {
        if (!ActiveSheet() || ActiveSheet()->Mmc() != 845) {
            if (!Open(845))
                return nullptr;
        }
        std::int16_t mmc = 845;
        std::int16_t tenant = 0;
        std::int16_t g = std::int16_t(group);
        DrawSheetLayout(mmc, tenant, g);
        return ActiveSheet() ? ActiveSheet()->grdForm : nullptr;
    }
};

}  // namespace tlm::test
