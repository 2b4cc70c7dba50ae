#pragma once
// A main window with sheet windows of test-sized grids, the reference database writable
// for the test's own rule rows, and the sheet state put back afterwards. Used by the
// tests of the grid events, the secondary grid and the cell rules.

#include "core/DialPlan.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/frmCellSelection.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/StandInMainFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStringList>
#include <QTest>

#include <memory>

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
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        ASSERT_TRUE(m_reference.Open(gSheetInfoDb.Path())) << qPrintable(m_reference.LastError());
    }
    void TearDown() override
    {
        m_reference.Close();
        SetLegacyCodePage(LegacyCodePage::Cp1252);
        ResetSheetState();
        m_main.reset();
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
        gDialPlanPorts.clear();
    }

    // A sheet window of the MMC in front, its grid of the given shape, cells empty.
    frmChild* OpenSheet(int mmc, int rows, int cols, int fixedRows = 1, int fixedCols = 1)
    {
        auto* sheet = new frmChild;
        // As the opener does: the main window usable again before the sheet shows.
        HideWaitMessage();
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

    // Fills the tenant selector with `entries` tenants and chooses one (-1: none).
    static void ChooseTenant(frmChild& sheet, int index, int entries = 2)
    {
        const QSignalBlocker blocker(sheet.cboTenant);
        sheet.cboTenant->clear();
        for (int i = 0; i < entries; ++i)
            sheet.cboTenant->addItem(QString::number(i + 1));
        sheet.cboTenant->setCurrentIndex(index);
    }

    // Fills the group selector with these texts and chooses one (-1: none).
    static void ChooseGroupText(frmChild& sheet, const QStringList& texts, int index)
    {
        const QSignalBlocker blocker(sheet.cboGroup);
        sheet.cboGroup->clear();
        sheet.cboGroup->addItems(texts);
        sheet.cboGroup->setCurrentIndex(index);
    }

    // Writes rows of cell texts into the grid, the first list into row firstRow, each list
    // from column 0 (a null QString leaves its cell as it is).
    static void FillRows(FlexGrid& grid, int firstRow, const QVector<QStringList>& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c) {
                if (!rows.at(r).at(c).isNull())
                    grid.SetTextMatrix(firstRow + r, c, rows.at(r).at(c));
            }
        }
    }

    // The texts of one grid row.
    static QStringList RowTexts(const FlexGrid& grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid.Cols(); ++c)
            texts << grid.TextMatrix(row, c);
        return texts;
    }

    // One edit of a cell as the grid's events make it: the cell becomes the current cell,
    // its trimmed text before the edit is gOldCellValue, it gets the new text and the
    // after-edit event runs. Returns the verdict (gCellValid).
    static bool EditCell(frmChild& sheet, int row, int col, const QString& text)
    {
        FlexGrid& grid = *sheet.grdForm;
        grid.Select(row, col);
        gOldCellValue = grid.TextMatrix(row, col).trimmed();
        grid.SetTextMatrix(row, col, text);
        sheet.grdForm_AfterEdit(row, col);
        return gCellValid;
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

    // Removes the installed item rows of the MMC, so that a test's own rows are the only ones.
    void RemoveItems(int mmc)
    {
        ASSERT_TRUE(m_reference.Execute(
            QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(Database::QuoteIdentifier(gItemTable)), {mmc}))
            << qPrintable(m_reference.LastError());
    }

    // Removes the installed rule rows of the MMC from KeyPressEdit, BeforeEdit or AfterEdit,
    // so that a test's own rows are the only ones.
    void ClearRuleRows(const QString& table, int mmc)
    {
        ASSERT_TRUE(m_reference.Execute(
            QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(Database::QuoteIdentifier(table)), {mmc}))
            << qPrintable(m_reference.LastError());
    }

    // Removes the installed LineType rows of the domain, so that a test's own row is the one.
    void RemoveLineTypes(int id)
    {
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {id}))
            << qPrintable(m_reference.LastError());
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

    // A LineType row: the value domain `id` and its device types.
    void AddLineType(int id, const QVector<int>& types, const QString& system = kAllSystems)
    {
        QStringList columns{QStringLiteral("mmc_no"), QStringLiteral("type_cnt")};
        SqlParams values{id, int(types.size())};
        for (int i = 0; i < types.size(); ++i) {
            columns << QStringLiteral("type_%1").arg(i + 1);
            values << types.at(i);
        }
        columns << QStringLiteral("country") << QStringLiteral("\"System\"") << QStringLiteral("\"Version\"");
        values << kAllCountries << system << kAllVersions;
        Insert(QStringLiteral("LineType"), columns, values);
    }

    // A port group of port_info: family (syskind), cabinet, slot, group type and ports.
    void AddPortGroup(int family, int cabinet, int slot, int type, int start, int end)
    {
        Insert(QStringLiteral("port_info"),
               {QStringLiteral("syskind"), QStringLiteral("cabinet"), QStringLiteral("slot"),
                QStringLiteral("type"), QStringLiteral("start"), QStringLiteral("\"end\""),
                QStringLiteral("system"), QStringLiteral("country"), QStringLiteral("\"Version\"")},
               {family, cabinet, slot, type, start, end, QStringLiteral("GROUP"), kAllCountries,
                kAllVersions});
    }

    // An item_info row (the key features of 7223 and the like).
    void AddItemInfo(int mmc, int id, const QString& name)
    {
        Insert(QStringLiteral("item_info"),
               {QStringLiteral("mmc_no"), QStringLiteral("id"), QStringLiteral("name"),
                QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
               {mmc, id, name, kAllCountries, kAllSystems, kAllVersions});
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

    std::unique_ptr<StandInMainFrame> m_main;
    Database m_reference;
};

// Answers the value pop-up: records the entries offered, then picks `pick` ("" leaves the
// list without a pick).
class PopupAnswer {
public:
    explicit PopupAnswer(const QString& pick = {})
        : m_watcher([this, pick](QWidget* modal) {
              auto* form = qobject_cast<frmCellSelection*>(modal);
              ASSERT_NE(form, nullptr);
              for (int i = 0; i < form->lstCellItem->count(); ++i)
                  m_offered << form->lstCellItem->item(i)->text();
              const auto found = form->lstCellItem->findItems(pick, Qt::MatchExactly);
              if (pick.isEmpty() || found.isEmpty()) {
                  QTest::keyClick(form->lstCellItem, Qt::Key_Escape);
                  return;
              }
              form->lstCellItem->setCurrentItem(found.first());
              QTest::keyClick(form->lstCellItem, Qt::Key_Space);
          })
    {
    }
    const QStringList& Offered() const { return m_offered; }
    int Shown() const { return int(m_watcher.Seen().size()); }

private:
    QStringList m_offered;
    ModalWatcher m_watcher;
};

}  // namespace tlm::test
