#pragma once
// A main window with a customer file made from the current template, and the sheets of
// MMC 725-729 and 7261 in the item list: a sheet is opened as the tree opens it (layout
// from the reference rows, then the range loader), then loaded and saved again for a
// chosen tenant through the dispatchers.

#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "print/PrintPreview.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

namespace tlm::test {

class TablesSheetFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gSystemKind = 30;
        gCountryId = 0;
        gDbVersion = 305;
        gOnLine = false;
        gSheetModified = false;
        m_main = new mdiOmbri();
        m_main->show();
        QApplication::setActiveWindow(m_main);
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        gMainState = 2;
        TreeOf({725, 726, 7261, 727, 728, 729}, 4);
    }

    void TearDown() override
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        gSheetModified = false;
        gSheetSent = false;
        AppFixture::TearDown();
    }

    // Opens the MMC's sheet as the tree does (tenant 1); its grid afterwards.
    FlexGrid* Open(int mmc)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems.at(i).mmc_no == mmc) {
                gCurItemIndex = QString::number(i);
                OpenMmcSheet();
                QCoreApplication::processEvents();
                frmChild* sheet = ActiveSheet();
                if (!sheet || sheet->Mmc() != mmc) {
                    ADD_FAILURE() << "the sheet of MMC " << mmc << " did not open";
                    return nullptr;
                }
                return sheet->grdForm;
            }
        }
        ADD_FAILURE() << "no item of MMC " << mmc;
        return nullptr;
    }

    // The preview lines of the sheet in front, as the preview window builds them.
    static QStringList PreviewOfSheet()
    {
        PrintPreview form;
        form.CopySheet(*ActiveSheet());
        std::int16_t mmc = ActiveSheet()->Mmc();
        form.PrintForEachMMC(mmc);
        return form.vpPrint.Lines();
    }

    static void Load(int mmc, int tenant, int group = 0)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc);
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(group);
        LoadSheetData(m, t, g);
    }

    static bool Save(int mmc, int tenant = 0, int group = 0)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc);
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(group);
        return SaveSheetData(m, t, g);
    }

    static void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    static int Count(const QString& sql, const SqlParams& params = {})
    {
        return gCustomerDb.Scalar(sql, params).toInt();
    }

    // The installed item text of the MMC with the id, as its sheet shows it.
    static QString Item(int mmc, int id)
    {
        Recordset items = OpenItemRows(std::int16_t(mmc));
        return GetTextById(items, id);
    }

    // Column col of the grid's rows first..last.
    static QStringList Column(const FlexGrid& grid, int col, int first, int last)
    {
        QStringList cells;
        for (int r = first; r <= last; ++r)
            cells << grid.TextMatrix(r, col);
        return cells;
    }

    // Writes into the test's copy of the reference database.
    static void ExecReference(const QString& sql, const SqlParams& params = {})
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        ASSERT_TRUE(reference.Execute(sql, params)) << qPrintable(reference.LastError());
    }

    // A sheet of the test's own, appended to the tree in the group: the MMC's installed rows
    // of the cleared reference tables (LineType and sheet_draw always) give way to a layout
    // of fixedRows and fixedCols of cols columns and rows rows and, for a device of 0 or
    // more, one line type of that device.
    struct OwnSheet {
        int mmc;
        int fixedRows;
        int fixedCols;
        int cols;
        int rows;
    };
    static void AddOwnSheet(const OwnSheet& sheet, int group, int device, const QStringList& cleared = {},
                            int colWidth = 1200, const QString& comboFlags = QStringLiteral("10"))
    {
        const QString all(60, QLatin1Char('1'));
        const QString versions = QStringLiteral("0000099999");
        TreeItem item;
        item.index = static_cast<std::uint8_t>(gTreeItems.size());
        item.mmc_no = static_cast<std::int16_t>(sheet.mmc);
        item.mmc_group = static_cast<std::uint8_t>(group);
        item.text = QStringLiteral("%1 Sheet").arg(sheet.mmc);
        gTreeItems.append(item);
        for (const QString& table : QStringList{QStringLiteral("LineType"), QStringLiteral("sheet_draw")} + cleared)
            ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(table), {sheet.mmc});
        if (device >= 0)
            ExecReference(QStringLiteral("INSERT INTO LineType (mmc_no, type_cnt, type_1, country, "
                                         "\"System\", \"Version\") VALUES (?, 1, ?, ?, ?, ?)"),
                          {sheet.mmc, device, all, all, versions});
        ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                     "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                     "country, \"System\", \"Version\") "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, 300, 0, ?, ?, ?)"),
                      {sheet.mmc, comboFlags, sheet.fixedCols, sheet.fixedRows, sheet.cols, sheet.rows, colWidth, all, all,
                       versions});
    }

    // The tree lists the sheets of the MMCs alone, in the group.
    static void TreeOf(const QList<int>& mmcs, int group = 1)
    {
        gTreeItems.clear();
        for (int mmc : mmcs)
            AddToTree(mmc, group);
    }

    // Appends the MMC's sheet to the tree, in the group.
    static void AddToTree(int mmc, int group = 1)
    {
        TreeItem item;
        item.index = static_cast<std::uint8_t>(gTreeItems.size());
        item.mmc_no = static_cast<std::int16_t>(mmc);
        item.mmc_group = static_cast<std::uint8_t>(group);
        item.text = QStringLiteral("%1 Sheet").arg(mmc);
        gTreeItems.append(item);
    }

    // Every row of the query in its order, cells joined by ",", Null as <null>.
    static QStringList QueryRows(const QString& sql, const SqlParams& params = {})
    {
        QStringList rows;
        Recordset rs = gCustomerDb.OpenQuery(sql, params);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }

    // Every row of the table in the given order, as QueryRows gives them.
    static QStringList Rows(const QString& table, const QString& order)
    {
        return QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Database::QuoteIdentifier(table), order));
    }

    // The texts of one grid row, column by column.
    static QStringList Row(const FlexGrid& grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }

    // Every row of the table in table order, as QueryRows gives them.
    static QStringList TableRows(const QString& table)
    {
        return QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(table)));
    }

    mdiOmbri* m_main = nullptr;
};

}  // namespace tlm::test
