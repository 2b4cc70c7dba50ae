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
    });
    ASSERT_FALSE(file.isEmpty());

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
