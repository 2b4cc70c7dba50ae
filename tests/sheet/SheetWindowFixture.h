#pragma once
// The tests' stand-in main window (no program main window) with a customer file made from
// the template and an item list of the test's own, for the tests of the sheet window, its
// commands and the sheet opener. Sheets are opened as the tree opens them; the link,
// transfer and print stand-ins report their calls.

#include "core/CustomerFiles.h"
#include "core/DialogSupport.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/StandInMainFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <array>
#include <memory>
#include <set>

namespace tlm::test {

class SheetWindowFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_colours = {gFixedBack, gFixedFont, gFieldBack, gFieldFont, gAlterColor};
        // The main window comes first: making one sets the program's start-up state, which
        // the rest of the set-up then changes.
        MakeMainWindow();
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        gOnLine = false;
        gOption5 = true;
        gOption33 = true;
        gSheetModified = false;
        gSheetSent = true;
        gLinkState = LINK_STATE_OK;
        gServiceCallHook = [this](const QString& call) {
            m_calls << call;
            if (m_callAnswer)
                m_callAnswer(call);
        };
    }

    void TearDown() override
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        for (std::int16_t mmc : m_registered)
            UnregisterSheetMmc(mmc);
        gServiceCallHook = nullptr;
        gInputBoxHook = nullptr;
        gHelpHook = nullptr;
        gResetRequired = false;
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;
        gOldCellValue.clear();
        gOption5 = false;
        gOption33 = false;
        gLinkState = LINK_STATE_OK;
        gFixedBack = m_colours[0];
        gFixedFont = m_colours[1];
        gFieldBack = m_colours[2];
        gFieldFont = m_colours[3];
        gAlterColor = m_colours[4];
        m_main.reset();
        AppFixture::TearDown();
    }

    // An item with a message id of its own unless one is given: on-line, an item without
    // one (0) opens nothing.
    static TreeItem Item(int index, int mmc, int group, int msgId = 1)
    {
        TreeItem item;
        item.index = static_cast<std::uint8_t>(index);
        item.mmc_no = static_cast<std::int16_t>(mmc);
        item.mmc_group = static_cast<std::uint8_t>(group);
        item.msg_id = static_cast<std::uint8_t>(msgId);
        item.text = QStringLiteral("%1 Sheet %1").arg(mmc);
        return item;
    }

    // The item list: one item per MMC, in this order, all of group 1.
    void SetItems(std::initializer_list<int> mmcs)
    {
        gTreeItems.clear();
        for (int mmc : mmcs)
            gTreeItems.append(Item(int(gTreeItems.size()), mmc, 1));
    }

    // A loader and saver of the test's own for an MMC. The loader fills rows data rows of
    // cols columns (one fixed row and column; cell (r, c) = "rXcY") unless the grid already
    // has data rows; the saver records the call and answers m_saveResult.
    void FixtureSheet(std::int16_t mmc, int rows = 6, int cols = 4)
    {
        AddLayout(mmc, cols);
        m_registered.insert(mmc);
        RegisterSheetMmc(
            mmc,
            [this, rows, cols](std::int16_t& number, std::int16_t&, std::int16_t&) {
                m_loads << number;
                FlexGrid* grid = ActiveSheet()->grdForm;
                grid->SetCols(cols);
                grid->SetFixedCols(1);
                grid->SetRows(rows + 1);
                grid->SetFixedRows(1);
                for (int r = 1; r <= rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        grid->SetTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
            },
            [this](std::int16_t& number, std::int16_t&, std::int16_t&) {
                m_saves << number;
                return m_saveResult;
            });
    }

    // A layout row of the MMC (cols columns, one fixed row and column) in the test's copy
    // of the reference database, for an MMC that has none.
    void AddLayout(int mmc, int cols = 4)
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        if (reference.Scalar(QStringLiteral("SELECT COUNT(*) FROM sheet_draw WHERE mmc_no = ?"), {mmc}).toInt() > 0)
            return;
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, fixed_rows, cols, "
                           "rows, col_width, row_height, merge_flag, country, \"System\", \"Version\") "
                           "VALUES (?, '00', 1, 1, ?, 1, 1200, 300, '0', ?, ?, ?)"),
            {mmc, cols, QString(47, QLatin1Char('1')), QString(37, QLatin1Char('1')),
             QStringLiteral("0000009999")}))
            << qPrintable(reference.LastError());
    }

    // A KeyPressEdit row of the MMC: one rule character per column, "0" not editable.
    void AddKeyRule(int mmc, const QString& flags)
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_0, max_len_1, "
                           "max_len_2, max_len_3, country, \"System\", \"Version\") "
                           "VALUES (?, 0, ?, 30, 30, 30, 30, ?, ?, ?)"),
            {mmc, flags, QString(47, QLatin1Char('1')), QString(37, QLatin1Char('1')),
             QStringLiteral("0000009999")}))
            << qPrintable(reference.LastError());
    }

    // Opens the MMC's item as the tree does; the sheet in front afterwards.
    frmChild* Open(int mmc)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems.at(i).mmc_no == mmc) {
                gCurItemIndex = QString::number(i);
                OpenMmcSheet();
                QCoreApplication::processEvents();
                return ActiveSheet();
            }
        }
        ADD_FAILURE() << "no item of MMC " << mmc;
        return nullptr;
    }

    // The open sheet windows, in opening order.
    QVector<frmChild*> Sheets() const
    {
        QVector<frmChild*> sheets;
        for (QMdiSubWindow* sub : TheMainFrame()->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (auto* sheet = qobject_cast<frmChild*>(sub->widget()); sheet && !sub->isHidden())
                sheets << sheet;
        }
        return sheets;
    }

    QStringList MmcsOpen() const
    {
        QStringList mmcs;
        for (frmChild* sheet : Sheets())
            mmcs << QString::number(sheet->Mmc());
        return mmcs;
    }

    void BringToFront(frmChild* sheet)
    {
        TheMainFrame()->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sheet->parentWidget()));
        QCoreApplication::processEvents();
    }

    // Calls reported by the stand-ins whose text begins with prefix.
    QStringList Calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : m_calls)
            if (call.startsWith(prefix))
                found << call;
        return found;
    }

    // The window the sheets open in: the tests' stand-in, unless a fixture makes another.
    virtual void MakeMainWindow()
    {
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        QApplication::setActiveWindow(m_main->Window());
    }

    std::unique_ptr<StandInMainFrame> m_main;
    QStringList m_calls;
    std::function<void(const QString&)> m_callAnswer;
    QVector<int> m_loads;
    QVector<int> m_saves;
    bool m_saveResult = true;
    std::set<std::int16_t> m_registered;
    std::array<std::int32_t, 5> m_colours{};
};

}  // namespace tlm::test
