#pragma once
// Sheets opened from the tree while on-line to the simulated system: the system's file is
// filled first, then linked; each edit case opens its sheet, checks what the system's table
// shows in one cell, types its edits, saves and finds the result in the system's table.

#include "core/mduDefine.h"
#include "link/LinkSettings.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"
#include "support/SimLink.h"
#include "support/TreeSimFixture.h"

#include <utility>

namespace tlm::test {

class OnLineSheetFixture : public TreeSimFixture {
protected:
    struct EditCase {
        int mmc;
        int row;          // the cell read from the system and the first cell edited
        int col;
        QString read;     // what the system's table shows there
        QList<std::pair<int, QString>> edits;  // (row, text) in column col
        QString query;    // on the system's file after the save
        QString expected;
    };

    // A customer file for the simulator, filled by the statements, and the link to it
    // turned on. Empty when it failed (the failure is recorded).
    QString LinkToSystem(const QStringList& statements)
    {
        // The link waits longer than its own default: a loaded machine answers late.
        SetCommSetting(kSettingTimerScale, QStringLiteral("20"));
        const QString file = SimProcess::MakeCustomerFile(UserDir());
        if (file.isEmpty()) {
            ADD_FAILURE() << "no customer file";
            return {};
        }
        {
            Database system;
            if (!system.Open(file)) {
                ADD_FAILURE() << "can't open " << qPrintable(file);
                return {};
            }
            for (const QString& sql : statements) {
                if (!system.Execute(sql)) {
                    ADD_FAILURE() << qPrintable(sql);
                    return {};
                }
            }
        }
        if (!StartLanSimulator(m_sim, file, kPasscode)) {
            ADD_FAILURE() << qPrintable(m_sim.LastError());
            return {};
        }
        LinkOn(kPasscode);
        if (gMainState != 4 || !gOnLine) {
            ADD_FAILURE() << "not on-line: " << qPrintable(m_sim.Log());
            return {};
        }
        return file;
    }

    // The sheet of the MMC opened from the tree, nullptr when none opened.
    frmChild* OpenSheet(int mmc)
    {
        OpenFromTree(mmc);
        frmChild* sheet = ActiveSheet();
        return sheet && sheet->Mmc() == mmc ? sheet : nullptr;
    }

    // The grid's cells, a line a row, for a failure's message.
    static QString GridText(const FlexGrid& grid)
    {
        QStringList lines;
        for (int r = 0; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }

    // One edit case against the system's file, the sheets closed after it.
    void SendEdit(const QString& file, const EditCase& c)
    {
        SCOPED_TRACE(c.mmc);
        frmChild* sheet = OpenSheet(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_GT(grid.Rows(), c.row);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.read) << qPrintable(GridText(grid));
        for (const auto& [row, text] : c.edits)
            grid.SetTextMatrix(row, c.col, text);
        gSheetModified = true;
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << qPrintable(m_sim.Log().right(2000));
        Database system;
        ASSERT_TRUE(system.Open(file, true));
        EXPECT_EQ(system.Scalar(c.query).toString(), c.expected) << qPrintable(GridText(grid));
        system.Close();
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        QCoreApplication::processEvents();
    }

    const QString kPasscode = QStringLiteral("Qz7x");
};

}  // namespace tlm::test
