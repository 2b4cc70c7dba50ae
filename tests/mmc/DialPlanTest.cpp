// The dial numbering plan: the port copy built from the port groups and table 724, the
// sheet that shows it one group at a time, and the save that writes it back.

#include "mmc/DialPlanFixture.h"

#include <QGuiApplication>
#include <QClipboard>

namespace tlm::test {
namespace {

class DialPlanTest : public DialPlanFixture {};

TEST_F(DialPlanTest, CopyTakesGroupDefaultsAndTheStoredPlan)
{
    AddPlanRow(0, 1, QStringLiteral(" 201 "), QStringLiteral("   "));
    AddPlanRow(12, QVariant(), QStringLiteral("300"), QVariant());  // Null device: none
    AddPlanRow(300, 2, QStringLiteral("555"), QVariant());          // outside every group
    AddPlanRow(745, 1, QVariant(), QVariant());                     // reserved without a name
    AddPlanRow(900, 1, QStringLiteral("999"), QVariant());          // beyond the last port

    const DialPlanBuild build = BuildDialPlan();
    // Groups for no country stay out of the selector but still size the copy.
    EXPECT_EQ(build.groups, (QStringList{"CABINET-1", "INTERNAL", "STATION GROUP", "N-LCR",
                                         "CABINET-2", "RESERVED"}));
    ASSERT_EQ(build.ports.size(), kUpperPort + 1);

    struct Case {
        int port;
        int device;
        const char* t1;
        const char* t2;
        bool inGroup;
    };
    const Case cases[] = {
        {0, 1, "201", "", true},     // stored numbers trimmed, blank = none
        {1, 255, "", "", false},     // a card group gives no device and no place in the plan
        {10, 107, "", "", true},     // internal MOH
        {11, 108, "", "", true},     // internal modem
        {12, 255, "300", "", true},  // the stored row wins over the group default
        {13, 106, "", "", true},
        {14, 102, "", "", true},
        {16, 105, "", "", true},
        {300, 2, "555", "", true},
        {742, 104, "", "", true},    // named reserved port
        {744, 104, "", "", true},    // a blank name still applies
        {745, 1, "", "", true},      // its name row applies nowhere, the table gives a device
        {800, 255, "", "", false},
        {500, 255, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const DialPlanPort& port = build.ports.at(c.port);
        EXPECT_EQ(port.device, c.device);
        EXPECT_EQ(port.tenant1_no, QString::fromLatin1(c.t1));
        EXPECT_EQ(port.tenant2_no, QString::fromLatin1(c.t2));
        EXPECT_EQ(port.in_group, c.inGroup);
    }
}

TEST_F(DialPlanTest, ReservedPortWithoutNameIsNoDeviceAndEmptyPlanKeepsDefaults)
{
    const DialPlanBuild build = BuildDialPlan();
    ASSERT_EQ(build.ports.size(), kUpperPort + 1);
    EXPECT_EQ(build.ports.at(743).device, 104);
    EXPECT_EQ(build.ports.at(745).device, 255);
    EXPECT_TRUE(build.ports.at(745).in_group);
    EXPECT_EQ(build.ports.at(10).device, 107);
}

TEST_F(DialPlanTest, CopyIsRebuiltOnEverySetUpAndEmptiedWithoutGroups)
{
    gDialPlanPorts = QVector<DialPlanPort>(5000, DialPlanPort{1, QStringLiteral("77"), {}, true});
    frmChild* sheet = Open(724);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(gDialPlanPorts.size(), kUpperPort + 1);
    EXPECT_EQ(gDialPlanPorts.at(0).tenant1_no, QString());
    EXPECT_EQ(sheet->cboGroup->count(), 6);
    EXPECT_EQ(sheet->cboGroup->currentText(), QStringLiteral("CABINET-1"));

    // A system kind without port groups leaves nothing of the last file's copy.
    gSystemKind = 22;
    EXPECT_TRUE(BuildDialPlan().ports.isEmpty());
    frmChild* other = Open(724);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(gDialPlanPorts.isEmpty());
    EXPECT_EQ(other->cboGroup->count(), 0);
    EXPECT_EQ(other->grdForm->Rows(), other->grdForm->FixedRows());
}

TEST_F(DialPlanTest, CopyBuiltAgainFollowsEveryChangeOfTheNumbersAndTheGroups)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QStringLiteral("301"));
    AddPlanRow(1, 1, QStringLiteral("202"), QStringLiteral("302"));
    AddPlanRow(2, 1, QStringLiteral("203"), QVariant());
    AddPlanRow(3, 1, QStringLiteral("204"), QVariant());
    AddPlanRow(4, 1, QStringLiteral("\u0662\u0660\u0665"), QVariant());
    AddPlanRow(5, 1, QStringLiteral("206"), QVariant());
    (void)TakeDialPlanCopy();
    ASSERT_EQ(gDialPlanPorts.size(), kUpperPort + 1);
    ASSERT_EQ(gDialPlanPorts.at(1).tenant2_no, QStringLiteral("302"));

    // Each number changed in the file after the copy was built, and what the next copy holds.
    struct Case {
        int port;
        const char* column;
        QVariant stored;
        QString copied;
    };
    const Case cases[] = {
        {0, "tenant1_no", QStringLiteral(" 201 "), QStringLiteral("201")},  // the same once trimmed
        {0, "tenant2_no", QStringLiteral("3010"), QStringLiteral("3010")},  // longer
        {1, "tenant1_no", QStringLiteral("20"), QStringLiteral("20")},      // shorter
        {1, "tenant2_no", QVariant(), QString()},                            // Null
        {2, "tenant1_no", QStringLiteral("   "), QString()},                 // blank
        {3, "tenant1_no", QStringLiteral("\u0662\u0660\u0664"), QStringLiteral("\u0662\u0660\u0664")},  // not ASCII
        {4, "tenant1_no", QStringLiteral("205"), QStringLiteral("205")},     // was not ASCII
        {5, "tenant1_no", QStringLiteral("2O6"), QStringLiteral("2O6")},     // one character
    };
    for (const Case& c : cases)
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET %1 = ? WHERE port_no = ?")
                                            .arg(QString::fromLatin1(c.column)),
                                        {c.stored, c.port}));
    // A port group of another type in the reference file: its ports take the new default.
    Exec(QStringLiteral("UPDATE port_info SET type = 103 WHERE syskind = 7 AND cabinet = 202"));

    (void)TakeDialPlanCopy();
    ASSERT_EQ(gDialPlanPorts.size(), kUpperPort + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " " << c.column);
        const DialPlanPort& port = gDialPlanPorts.at(c.port);
        EXPECT_EQ(qstrcmp(c.column, "tenant1_no") == 0 ? port.tenant1_no : port.tenant2_no, c.copied);
    }
    EXPECT_EQ(gDialPlanPorts.at(0).tenant2_no, QStringLiteral("3010"));
    EXPECT_EQ(gDialPlanPorts.at(2).tenant2_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(14).device, 103);
    EXPECT_EQ(gDialPlanPorts.at(15).device, 103);
    EXPECT_EQ(gDialPlanPorts.at(16).device, 105);
}

TEST_F(DialPlanTest, CardGroupShowsSlotPositionAndDeviceName)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QStringLiteral("301"));
    AddPlanRow(1, 255, QStringLiteral("202"), QVariant());  // no device: not listed
    AddPlanRow(5, 2, QVariant(), QStringLiteral("305"));
    AddPlanRow(6, 77, QVariant(), QVariant());  // a device without a name row
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    EXPECT_EQ(Column(grid, 0), QStringLiteral("0/5/6"));
    EXPECT_EQ(Column(grid, 1), QStringLiteral("1/2/77"));
    EXPECT_EQ(Column(grid, 2), QStringLiteral("1/2/2"));
    EXPECT_EQ(Column(grid, 3), QStringLiteral("1/2/3"));
    EXPECT_EQ(Column(grid, 4), QStringLiteral("SLT/DLI/"));
    EXPECT_EQ(Column(grid, 5), QStringLiteral("201//"));
    EXPECT_EQ(Column(grid, 6), QStringLiteral("301/305/"));
    EXPECT_EQ(grid.TextMatrix(0, 3), Lang(9226));
    EXPECT_EQ(grid.ColWidth(2), 1100);
    EXPECT_EQ(grid.ColWidth(3), 1300);
}

TEST_F(DialPlanTest, VirtualGroupsShowRunningNumbersAndTheirNames)
{
    AddPlanRow(16, 105, QStringLiteral("9"), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("INTERNAL"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    EXPECT_EQ(Column(grid, 0), QStringLiteral("10/11/12/13"));
    EXPECT_EQ(Column(grid, 2), QStringLiteral("///"));
    EXPECT_EQ(Column(grid, 3), QStringLiteral("1/2/3/4"));
    EXPECT_EQ(Column(grid, 4), QStringLiteral("Internal MOH/Internal MODEM/INTERNAL/INTERNAL"));
    EXPECT_EQ(grid.TextMatrix(0, 3), Lang(8277));
    EXPECT_EQ(grid.ColWidth(2), 0);
    EXPECT_EQ(grid.ColWidth(3), 600);

    ShowGroup(*sheet, QStringLiteral("N-LCR"));
    EXPECT_EQ(Column(grid, 0), QStringLiteral("16/17"));
    EXPECT_EQ(Column(grid, 4), QStringLiteral("N-LCR/N-LCR"));
    EXPECT_EQ(Column(grid, 5), QStringLiteral("9/"));

    // Back on a card group the slot column comes back.
    ShowGroup(*sheet, QStringLiteral("CABINET-2"));
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
    EXPECT_EQ(grid.ColWidth(2), 1100);
    EXPECT_EQ(grid.TextMatrix(0, 3), Lang(9226));
}

TEST_F(DialPlanTest, ReservedGroupIsSortedByNameWithSlotAndNumberHidden)
{
    AddPlanRow(745, 104, QStringLiteral("41"), QVariant());  // stored reserved, name applies nowhere
    frmChild* sheet = OpenGroup(QStringLiteral("RESERVED"));
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    EXPECT_EQ(Column(grid, 4), QStringLiteral("Alpha/Reserved/Reserved/Zeta"));
    EXPECT_EQ(Column(grid, 0), QStringLiteral("743/744/745/742"));
    EXPECT_EQ(Column(grid, 5), QStringLiteral("//41/"));
    EXPECT_EQ(grid.ColWidth(2), 0);
    EXPECT_EQ(grid.ColWidth(3), 0);
    EXPECT_EQ(grid.CellAlignmentAt(1, 4), FlexGrid::AlignLeftCenter);
}

// Every row of table 724, port -> (device, tenant 1, tenant 2), with Null shown as "<null>".
QMap<int, QStringList> StoredPlan(int* rows = nullptr)
{
    QMap<int, QStringList> plan;
    Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"724\" ORDER BY port_no"));
    if (rows)
        *rows = rs.RecordCount();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int c = 1; c <= 3; ++c)
            values << (rs.IsNull(c) ? QStringLiteral("<null>") : rs.Text(c));
        plan.insert(int(rs.Int(0)), values);
    }
    return plan;
}

TEST_F(DialPlanTest, SaveWritesTheChangedNumbersOnlyBlankAsNullDevicesKept)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QStringLiteral("301"));
    AddPlanRow(300, 2, QStringLiteral("555"), QVariant());  // outside every group
    AddPlanRow(900, 1, QStringLiteral("999"), QVariant());  // beyond the copy: left alone
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);

    gDialPlanPorts[0].device = 2;  // the device of a stored row is not the saver's to change
    gDialPlanPorts[0].tenant2_no = QStringLiteral("  ");
    gDialPlanPorts[14].tenant1_no = QStringLiteral("600");
    std::int16_t mmc = 724, tenant = 0, group = 0;
    ASSERT_TRUE(SaveSheetMmc720(mmc, tenant, group));

    // The ports whose numbers the copy left as taken get no row.
    int rows = 0;
    const QMap<int, QStringList> plan = StoredPlan(&rows);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(plan.value(0), (QStringList{"1", "201", "<null>"}));
    EXPECT_EQ(plan.value(14), (QStringList{"102", "600", "<null>"}));   // new row: group default
    EXPECT_FALSE(plan.contains(10));
    EXPECT_FALSE(plan.contains(3));
    EXPECT_EQ(plan.value(300), (QStringList{"2", "555", "<null>"}));
    EXPECT_EQ(plan.value(900), (QStringList{"1", "999", "<null>"}));

    // A second save changes nothing and adds no row.
    ASSERT_TRUE(SaveSheetMmc720(mmc, tenant, group));
    int again = 0;
    EXPECT_EQ(StoredPlan(&again), plan);
    EXPECT_EQ(again, rows);
}

TEST_F(DialPlanTest, SaveThroughTheSheetKeepsEditsOfEveryGroup)
{
    frmChild* sheet = OpenGroup(QStringLiteral("INTERNAL"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    gOldCellValue.clear();
    grid.SetTextMatrix(RowOfPort(grid, 12), 5, QStringLiteral("412"));
    gCellValid = true;
    CheckAfterEdit(724, RowOfPort(grid, 12), 5);
    EXPECT_EQ(gDialPlanPorts.at(12).tenant1_no, QStringLiteral("412"));

    // Another group is shown without rebuilding the copy; the edit comes back with it.
    gSheetModified = false;
    ShowGroup(*sheet, QStringLiteral("STATION GROUP"));
    ShowGroup(*sheet, QStringLiteral("INTERNAL"));
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 12), 5), QStringLiteral("412"));

    sheet->ExcutetbrChildFunction(1);
    EXPECT_EQ(StoredPlan().value(12), (QStringList{"106", "412", "<null>"}));
}

TEST_F(DialPlanTest, OnlyTheNumbersOfTheTwoTenantsAreEditable)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QStringLiteral("301"));
    AddPlanRow(1, 31, QStringLiteral("202"), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    struct Case {
        int port;
        int col;
        bool editable;
    };
    const Case cases[] = {
        // Device, slot, position and name are never saved: they are read-only.
        {0, 1, false}, {0, 2, false}, {0, 3, false}, {0, 4, false},
        {0, 5, true},  {0, 6, true},
        // A port of device 31 keeps its numbers.
        {1, 4, false}, {1, 5, false}, {1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " column " << c.col);
        const int row = RowOfPort(grid, c.port);
        ASSERT_GE(row, 0);
        // Entered with the mouse, and as the current cell changes.
        grid.Select(row, c.col);
        sheet->grdForm_Click();
        EXPECT_EQ(grid.Editable() != FlexGrid::EditNone, c.editable);
        grid.SetEditable(c.editable ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
        sheet->grdForm_RowColChange();
        EXPECT_EQ(grid.Editable() != FlexGrid::EditNone, c.editable);
    }
}

TEST_F(DialPlanTest, CutClearsTheNumberInTheCopy)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QStringLiteral("301"));
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(RowOfPort(grid, 0), 6);
    sheet->ExcutetbrChildFunction(5);
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 0), 6), QString());
    EXPECT_EQ(gDialPlanPorts.at(0).tenant2_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(0).tenant1_no, QStringLiteral("201"));
}

}  // namespace
}  // namespace tlm::test
