#pragma once
// The world of the selector and set-up tests: a customer file made from the template, a
// writable copy of the reference database for the rows a test needs, the main window with
// one bare sheet window in front, and recording loaders and savers for the MMCs a test
// drives.

#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/StandInMainFrame.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetCombos.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <set>

namespace tlm::test {

// One call of a recording loader or saver.
struct SheetCall {
    std::int16_t mmc;
    std::int16_t tenant;
    std::int16_t group;
    bool operator==(const SheetCall& o) const
    {
        return mmc == o.mmc && tenant == o.tenant && group == o.group;
    }
};

inline void PrintTo(const SheetCall& c, std::ostream* os)
{
    *os << "{" << c.mmc << ", " << c.tenant << ", " << c.group << "}";
}

class SelectorFixture : public AppFixture {
protected:
    // Masks under which a reference row applies to any open data.
    static QString AllCountries() { return QString(47, QLatin1Char('1')); }
    static QString AllSystems() { return QString(40, QLatin1Char('1')); }
    static QString AllVersions() { return QStringLiteral("0000099999"); }

    void SetUp() override
    {
        // The ranges' set-up steps, put back afterwards for the tests that open real sheets.
        m_setupSteps = gSheetSetupSteps;
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The reference rows of a test go into the test's own copy of SheetInfo.mdb.
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        m_main = std::make_unique<StandInMainFrame>();
        m_main->Window()->show();
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/site.tlm"), true));
        // The open data every test starts from (the file's own header aside).
        gCountryId = 0;
        gSystemKind = 1;
        gDbVersion = 305;
        gCurItemIndex.clear();
        m_sheet = AddSheetInFront(m_main->MdiArea());
        ASSERT_EQ(ActiveSheet(), m_sheet);
        ResetSheetState();
    }

    void TearDown() override
    {
        for (std::int16_t mmc : m_registered)
            UnregisterSheetMmc(mmc);
        gSheetSetupSteps = m_setupSteps;
        gPortBitTable.clear();
        ResetSheetState();
        gOption25 = false;
        gWbsType = 0;
        gLinkState = 1;
        m_main.reset();
        AppFixture::TearDown();
    }

    static void ResetSheetState()
    {
        gSheetModified = false;
        gSheetSent = false;
        gCellValid = true;
        gOldCellValue.clear();
    }

    // A reference row with its own masks written in the named columns.
    void AddRefNamed(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QStringList marks;
        QStringList quoted;
        for (const QString& column : columns) {
            quoted << Database::QuoteIdentifier(column);
            marks << QStringLiteral("?");
        }
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(Database::QuoteIdentifier(table),
                                                  quoted.join(QLatin1Char(',')),
                                                  marks.join(QLatin1Char(','))),
                                         SqlParams(values.begin(), values.end())))
            << qPrintable(gSheetInfoDb.LastError());
    }
    void AddCustomer(const QString& table, const QVariantList& values)
    {
        InsertRow(gCustomerDb, table, values);
    }
    void Customer(const QString& sql)
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql)) << qPrintable(gCustomerDb.LastError());
    }

    // An excep_info row of the MMC.
    void AddException(int mmc, int kind, const QString& range)
    {
        AddRefNamed(QStringLiteral("excep_info"),
                    {QStringLiteral("mmc_no"), QStringLiteral("list_kind"), QStringLiteral("list_range"),
                     QStringLiteral("country"), QStringLiteral("System"), QStringLiteral("Version")},
                    {mmc, kind, range, AllCountries(), AllSystems(), AllVersions()});
    }
    // A LineType row of the MMC with these device types.
    void AddLineType(int mmc, const QVector<int>& types)
    {
        QStringList columns{QStringLiteral("mmc_no"), QStringLiteral("type_cnt")};
        QVariantList values{mmc, int(types.size())};
        for (int i = 0; i < types.size(); ++i) {
            columns << QStringLiteral("type_%1").arg(i + 1);
            values << types.at(i);
        }
        columns << QStringLiteral("country") << QStringLiteral("System") << QStringLiteral("Version");
        values << AllCountries() << AllSystems() << AllVersions();
        // The test's row stands for the id in place of any installed one.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {mmc}));
        AddRefNamed(QStringLiteral("LineType"), columns, values);
    }
    // An item text of the language in use.
    void AddItemText(int mmc, int textId, const QString& text)
    {
        AddRefNamed(gItemTable,
                    {QStringLiteral("mmc_no"), QStringLiteral("text_id"), QStringLiteral("text"),
                     QStringLiteral("country"), QStringLiteral("System"), QStringLiteral("Version")},
                    {mmc, textId, text, AllCountries(), AllSystems(), AllVersions()});
    }
    // A port of the numbering plan (a null QVariant for no number).
    void AddPort(int port, int device, const QVariant& tenant1, const QVariant& tenant2)
    {
        AddCustomer(QStringLiteral("724"), {port, device, tenant1, tenant2});
    }
    // A card of table 999.
    void AddCard(int cabinet, int slot, const QVariant& card)
    {
        AddCustomer(QStringLiteral("999"), {cabinet, slot, card, 0, 0, 0});
    }

    // Loader and saver of the MMC that record their calls; the saver answers `saveResult`.
    void Record(std::int16_t mmc)
    {
        m_registered.insert(mmc);
        RegisterSheetMmc(
            mmc,
            [this](std::int16_t& m, std::int16_t& t, std::int16_t& g) {
                m_loads.push_back({m, t, g});
                // One data row, so the sheet counts as loaded.
                FlexGrid* grid = m_sheet->grdForm;
                if (grid->Rows() <= grid->FixedRows())
                    grid->SetRows(grid->FixedRows() + 1);
            },
            [this](std::int16_t& m, std::int16_t& t, std::int16_t& g) {
                m_saves.push_back({m, t, g});
                return m_saveResult;
            });
    }

    // The sheet shows this MMC with these group entries (nothing reloaded).
    void ShowMmc(int mmc)
    {
        m_sheet->txtMmc->setText(QString::number(mmc));
    }
    void SetEntries(QComboBox* box, const QStringList& entries, int selected)
    {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(selected);
    }
    // The user picks an entry: the list index changes, then the Click handler runs.
    void PickGroup(int index)
    {
        {
            const QSignalBlocker block(m_sheet->cboGroup);
            m_sheet->cboGroup->setCurrentIndex(index);
        }
        m_sheet->cboGroup_Click();
    }
    void PickTenant(int index)
    {
        {
            const QSignalBlocker block(m_sheet->cboTenant);
            m_sheet->cboTenant->setCurrentIndex(index);
        }
        m_sheet->cboTenant_Click();
    }
    void Fill(int mmc, int tenant = 0, int group = 0)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc);
        std::int16_t t = static_cast<std::int16_t>(tenant);
        m_group = static_cast<std::int16_t>(group);
        FillSheetCombos(m, t, m_group);
    }
    QStringList GroupEntries() const
    {
        QStringList entries;
        for (int i = 0; i < m_sheet->cboGroup->count(); ++i)
            entries << m_sheet->cboGroup->itemText(i);
        return entries;
    }
    static QStringList Numbers(int first, int last)
    {
        QStringList list;
        for (int v = first; v <= last; ++v)
            list << QString::number(v);
        return list;
    }

    std::unique_ptr<StandInMainFrame> m_main;
    frmChild* m_sheet = nullptr;
    QVector<SheetCall> m_loads;
    QVector<SheetCall> m_saves;
    bool m_saveResult = true;
    std::int16_t m_group = 0;  // the group index after Fill

private:
    static void InsertRow(Database& db, const QString& table, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(Database::QuoteIdentifier(table), marks.join(QLatin1Char(','))),
                               SqlParams(values.begin(), values.end())))
            << qPrintable(db.LastError());
    }

    std::set<std::int16_t> m_registered;
    SheetSetupSteps m_setupSteps;
};

}  // namespace tlm::test
