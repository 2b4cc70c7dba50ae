#pragma once
// The numbering plan sheet on a small plan of the test's own: a customer file of system
// kind 30 (port family 7, reserved names at port - 742) whose reference copy holds these
// port groups and cards instead of the installed ones:
//
//   cabinet 200 "CABINET-1"      type 250 ports 0-7   (cards: slot 0 ports 0-3, slot 1 ports 4-7)
//   cabinet 201 "INTERNAL"       type 106 ports 10-13
//   cabinet 202 "STATION GROUP"  type 102 ports 14-15
//   cabinet 203 "N-LCR"          type 105 ports 16-17
//   cabinet 204 "CABINET-2"      type 250 ports 20-23
//   cabinet 205 "RESERVED"       type 104 ports 742-745 (names: 0 "Zeta", 1 "Alpha", 2 blank,
//                                                       3 for no country)
//   cabinet 206 "ELSEWHERE"      type 250 ports 800-801, for no country (last group)

#include "core/DialPlan.h"
#include "mmc/720/Mmc720.h"
#include "rules/CellRules.h"
#include "sheet/SheetCombos.h"
#include "sheet/SheetWindowFixture.h"
#include "sheet/frmDuplicate.h"

#include <QComboBox>

namespace tlm::test {

class DialPlanFixture : public SheetWindowFixture {
protected:
    static constexpr int kUpperPort = 801;

    void SetUp() override
    {
        SheetWindowFixture::SetUp();
        m_savedStep = gSheetSetupSteps.numberingPlan;
        InstallNumberingPlanSteps();
        ASSERT_TRUE(m_reference.Open(gSheetInfoDb.Path()));
        Exec(QStringLiteral("DELETE FROM port_info WHERE syskind = 7"));
        Exec(QStringLiteral("DELETE FROM item_info WHERE mmc_no = 724"));
        const QString all(47, QLatin1Char('1'));
        const QString none(47, QLatin1Char('0'));
        AddPortInfo(200, 255, 250, 0, 7, "CABINET-1", all);
        AddPortInfo(201, 255, 106, 10, 13, "INTERNAL", all);
        AddPortInfo(202, 255, 102, 14, 15, "STATION GROUP", all);
        AddPortInfo(203, 255, 105, 16, 17, "N-LCR", all);
        AddPortInfo(204, 255, 250, 20, 23, "CABINET-2", all);
        AddPortInfo(205, 255, 104, 742, 745, "RESERVED", all);
        AddPortInfo(206, 255, 250, 800, 801, "ELSEWHERE", none);
        AddPortInfo(0, 0, 0, 0, 3, "", all);
        AddPortInfo(0, 1, 0, 4, 7, "", all);
        AddReservedName(0, QStringLiteral("Zeta"), all);
        AddReservedName(1, QStringLiteral("Alpha"), all);
        AddReservedName(2, QStringLiteral("  "), all);
        AddReservedName(3, QStringLiteral("Nowhere"), none);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        SetItems({724});
    }

    void TearDown() override
    {
        frmDuplicate::Unload();
        gDialPlanPorts.clear();
        // The step as the tests before found it (the range list installs it once a process).
        gSheetSetupSteps.numberingPlan = m_savedStep;
        m_reference.Close();
        SheetWindowFixture::TearDown();
    }

    void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(m_reference.Execute(sql, params)) << qPrintable(m_reference.LastError());
    }

    void AddPortInfo(int cabinet, int slot, int type, int start, int end, const char* name,
                     const QString& country)
    {
        Exec(QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", "
                            "system, country, \"Version\") VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {cabinet, slot, type, start, end, QString::fromLatin1(name), country,
              QStringLiteral("0000009999")});
    }

    void AddReservedName(int id, const QString& name, const QString& country)
    {
        Exec(QStringLiteral("INSERT INTO item_info (mmc_no, id, name, country, \"System\", \"Version\") "
                            "VALUES (724, ?, ?, ?, ?, ?)"),
             {id, name, country, QString(40, QLatin1Char('1')), QStringLiteral("0000009999")});
    }

    // A row of the customer's table 724 (an invalid QVariant is Null).
    static void AddPlanRow(const QVariant& port, const QVariant& device, const QVariant& t1,
                           const QVariant& t2)
    {
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)"),
            {port, device, t1, t2}))
            << qPrintable(gCustomerDb.LastError());
    }

    // Opens the sheet and shows the group of that name.
    frmChild* OpenGroup(const QString& group)
    {
        frmChild* sheet = ActiveSheet();
        if (!sheet || sheet->Mmc() != 724)
            sheet = Open(724);
        if (!sheet)
            return nullptr;
        ShowGroup(*sheet, group);
        return sheet;
    }

    static void ShowGroup(frmChild& sheet, const QString& group)
    {
        const int index = sheet.cboGroup->findText(group);
        EXPECT_GE(index, 0) << qPrintable(group);
        sheet.cboGroup->setCurrentIndex(index);
        sheet.cboGroup_Click();
    }

    // Column c of every data row, joined by "/".
    static QString Column(const FlexGrid& grid, int col)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, col);
        return cells.join(QLatin1Char('/'));
    }

    // The grid row of a port, -1 when it is not listed.
    static int RowOfPort(const FlexGrid& grid, int port)
    {
        return grid.FindRow(QString::number(port), grid.FixedRows(), 0);
    }

    Database m_reference;
    std::function<void(frmChild&)> m_savedStep;
};

}  // namespace tlm::test
