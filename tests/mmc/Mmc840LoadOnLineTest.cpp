// The wireless sheets on-line against the simulated system: opened from the tree, each reads
// its table from the system before it fills.

#include "mmc/OnLineSheetFixture.h"

#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc840LoadOnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc840LoadOnLineTest, SheetsShowTheSystemsTables)
{
    Watchdog watchdog(std::chrono::seconds(300));
    const QString file = LinkToSystem({
        QStringLiteral("DELETE FROM \"848\""),
        QStringLiteral("INSERT INTO \"848\" VALUES (0, 2, 10, 0, 0, 1)"),
        QStringLiteral("DELETE FROM \"841\""),
        QStringLiteral("INSERT INTO \"841\" (version_1, ip_1, ip_2, ip_3, ip_4) VALUES (773, 172, 16, 0, 9)"),
        // The devices of the numbering plan travel in the card configuration (9991): a port
        // the system's configuration doesn't place has no device, so no row on the sheet.
        QStringLiteral("DELETE FROM \"724\""),
        QStringLiteral("INSERT INTO \"724\" VALUES (10, 50, '201', NULL), (11, 39, '202', NULL), (12, 39, '203', NULL)"),
        QStringLiteral("DELETE FROM \"9991\" WHERE port_no IN (10, 11, 12)"),
        QStringLiteral("INSERT INTO \"9991\" VALUES (10, 50, 0, 1, 0), (11, 39, 0, 1, 1)"),
        QStringLiteral("DELETE FROM \"840\""),
        QStringLiteral("INSERT INTO \"840\" (port_no, ip_1, ip_2, ip_3, ip_4) VALUES (10, 10, 1, 2, 3)"),
    });
    ASSERT_FALSE(file.isEmpty());

    frmChild* ports = OpenSheet(840);
    ASSERT_NE(ports, nullptr);
    ASSERT_EQ(ports->grdForm->Rows(), 3);
    EXPECT_EQ(ports->grdForm->TextMatrix(1, 0), QStringLiteral("10"));
    EXPECT_EQ(ports->grdForm->TextMatrix(1, 1), QStringLiteral("201"));
    EXPECT_EQ(ports->grdForm->TextMatrix(1, 2), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(ports->grdForm->TextMatrix(2, 1), QStringLiteral("202"));
    EXPECT_EQ(ports->grdForm->TextMatrix(2, 2), QString());

    frmChild* sheet = OpenSheet(848);
    ASSERT_NE(sheet, nullptr);
    Recordset items = OpenItemRows(848);
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), GetTextById(items, 2));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 2), QStringLiteral("10.0.0.1"));

    sheet = OpenSheet(841);
    ASSERT_NE(sheet, nullptr);
    const int valueCol = gDbVersion >= 206 ? 2 : 1;
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, valueCol), gDbVersion >= 206 ? QStringLiteral("V3.05") : QStringLiteral("V7.73"));
    EXPECT_EQ(sheet->grdForm->TextMatrix(gDbVersion >= 206 ? 21 : 11, valueCol), QStringLiteral("172.16.0.9"));
}

}  // namespace
}  // namespace tlm::test
