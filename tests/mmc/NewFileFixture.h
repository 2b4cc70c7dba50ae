#pragma once
// A customer file made as File New makes it (kind 30, USA, data version 3.05), with the
// cards a test chooses in the slots of the card sheet, saved as a technician saves them.

#include "harness/SheetHarness.h"

#include <utility>
#include <vector>

namespace tlm::test {

class NewFileFixture : public SheetHarness {
protected:
    void SetUp() override
    {
        SheetHarness::SetUp();
        if (!HasFatalFailure())
            MakeNewFile();
    }

    void MakeNewFile()
    {
        ASSERT_NO_FATAL_FAILURE(FileNew(QStringLiteral("USA"), QStringLiteral("new.tlm")));
        ASSERT_EQ(gSystemKind, 30);
    }

    // Opens the card sheet, picks each card (grid row, name) from its slot's list and saves;
    // false when the save failed (the sheet is then closed without saving).
    bool SaveCards(const std::vector<std::pair<int, QString>>& cards)
    {
        frmChild* sheet = OpenMmc(999);
        EXPECT_TRUE(sheet) << "the card sheet did not open";
        if (!sheet)
            return false;
        FlexGrid& grid = *sheet->grdForm;
        for (const auto& [row, card] : cards) {
            OpenSlotList(grid, row);
            EXPECT_TRUE(grid.IsEditing());
            EXPECT_TRUE(FlexGrid::ComboEntries(grid.ComboList()).contains(card)) << qPrintable(grid.ComboList());
            grid.SetEditText(card);
            grid.CommitEdit();
            EXPECT_EQ(grid.TextMatrix(row, 1).trimmed(), card == QStringLiteral("None") ? QString() : card);
        }
        sheet->ExcutetbrChildFunction(1);
        const bool saved = !gSheetModified;
        CloseSheets();
        return saved;
    }

    // The rows of a query, their cells joined by "|".
    static QStringList Rows(const QString& sql)
    {
        QStringList rows;
        gCustomerDb.ReadRows(sql, {}, [&rows](const QueryRow& r) {
            QStringList cells;
            for (int c = 0; c < r.FieldCount(); ++c)
                cells << r.Text(c);
            rows << cells.join(QLatin1Char('|'));
        });
        return rows;
    }
};

}  // namespace tlm::test
