#pragma once
// A main window with sheet windows of test-sized grids, the reference database writable
// for the test's own rule rows, and the sheet state put back afterwards. Used by the
// tests of the grid events, the secondary grid and the cell rules.

#include "app/mdiOmbri.h"
#include "app/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStringList>

namespace tlm::test {

class SheetEditFixture : public AppFixture {
protected:
    // Masks under which a reference row applies to the data set up here (country 0,
    // system kind 30, version 305), and one under which it never does.
    static inline const QString kAllCountries = QString(47, QLatin1Char('1'));
    static inline const QString kAllSystems = QString(37, QLatin1Char('1'));
    static inline const QString kNoSystem = QString(37, QLatin1Char('0'));
    static inline const QString kAllVersions = QStringLiteral("0000009999");

    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        ResetSheetState();
        m_main = new mdiOmbri();
        m_main->show();
        ASSERT_TRUE(m_reference.Open(gSheetInfoDb.Path())) << qPrintable(m_reference.LastError());
    }
    void TearDown() override
    {
        m_reference.Close();
        SetLegacyCodePage(LegacyCodePage::Cp1252);
        ResetSheetState();
        AppFixture::TearDown();
    }

    static void ResetSheetState()
    {
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;
        gOldCellValue.clear();
        for (auto& cabinet : gSlotCards)
            cabinet.fill(kNoCard);
        gPortDevices.fill(kNoDevice);
    }

    // A sheet window of the MMC in front, its grid of the given shape, cells empty.
    frmChild* OpenSheet(int mmc, int rows, int cols, int fixedRows = 1, int fixedCols = 1)
    {
        auto* sheet = new frmChild;
        sheet->txtMmc->setText(QString::number(mmc));
        FlexGrid& grid = *sheet->grdForm;
        grid.SetRows(rows);
        grid.SetCols(cols);
        grid.SetFixedRows(fixedRows);
        grid.SetFixedCols(fixedCols);
        grid.Clear();
        ShowInFront(m_main->MdiArea(), sheet);
        return sheet;
    }

    // Fills the group selector and chooses an entry (-1: none) without a reload.
    static void ChooseGroup(frmChild& sheet, int index, int entries = 4)
    {
        const QSignalBlocker blocker(sheet.cboGroup);
        sheet.cboGroup->clear();
        for (int i = 0; i < entries; ++i)
            sheet.cboGroup->addItem(QStringLiteral("G%1").arg(i));
        sheet.cboGroup->setCurrentIndex(index);
    }

    // A rule row of KeyPressEdit, BeforeEdit or AfterEdit with parameters from position 1.
    void AddRuleRow(const QString& table, int mmc, int byRow, const QString& flags,
                    const QStringList& parameters = {}, const QString& system = kAllSystems)
    {
        const QString prefix = table == QLatin1String("KeyPressEdit")
                                   ? QStringLiteral("max_len_")
                                   : (table == QLatin1String("BeforeEdit") ? QStringLiteral("list_param_")
                                                                           : QStringLiteral("check_param_"));
        QStringList columns{QStringLiteral("mmc_no"), QStringLiteral("by_row"), QStringLiteral("edit_flags")};
        SqlParams values{mmc, byRow, flags};
        for (int i = 0; i < parameters.size(); ++i) {
            columns << prefix + QString::number(i);
            values << (parameters.at(i).isNull() ? QVariant() : QVariant(parameters.at(i)));
        }
        columns << QStringLiteral("country") << QStringLiteral("\"System\"") << QStringLiteral("\"Version\"");
        values << kAllCountries << system << kAllVersions;
        Insert(table, columns, values);
    }

    void AddItem(int mmc, int id, const QString& text)
    {
        Insert(gItemTable,
               {QStringLiteral("mmc_no"), QStringLiteral("text_id"), QStringLiteral("text"),
                QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
               {mmc, id, text, kAllCountries, kAllSystems, kAllVersions});
    }

    void AddDevice(int id, const QString& name, int kind, const QString& system = kAllSystems)
    {
        Insert(QStringLiteral("device_define"),
               {QStringLiteral("device_id"), QStringLiteral("device_name"), QStringLiteral("kind"),
                QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
               {id, name, kind, kAllCountries, system, kAllVersions});
    }

    void Insert(const QString& table, const QStringList& columns, const SqlParams& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Database::QuoteIdentifier(table), columns.join(QLatin1Char(',')),
                                     marks.join(QLatin1Char(',')));
        ASSERT_TRUE(m_reference.Execute(sql, values)) << qPrintable(m_reference.LastError());
    }

    // Opens the editor on a cell with the text given in it.
    static void OpenEditor(FlexGrid& grid, int row, int col, const QString& editText)
    {
        grid.Select(row, col);
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
        grid.EditCell();
        grid.SetEditText(editText);
    }

    mdiOmbri* m_main = nullptr;
    Database m_reference;
};

}  // namespace tlm::test
