// The voice-over-IP sheets on-line against the simulated system: each sheet shape opened from
// the tree reads its table from the system, and one edit saved goes back into the system's
// table; 8301's question answered Yes ends the link after sending.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include "core/mduLogic.h"
#include "sheet/mduSheet.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc8300OnLineTest : public OnLineSheetFixture {
protected:
    void TearDown() override
    {
        gMessageBoxHook = nullptr;
        OnLineSheetFixture::TearDown();
    }
};

TEST_F(Mmc8300OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    const QString file = LinkToSystem({
        "DELETE FROM \"8341\"",
        "INSERT INTO \"8341\" (row1_text, row15_high, row15_low) VALUES ('gk', 7, 208)",
        "DELETE FROM \"8321\"",
        "INSERT INTO \"8321\" (table_no, in_out, col1_text, col8_code) VALUES (0, 0, 'a', 1)",
        "DELETE FROM \"8362\"",
        "INSERT INTO \"8362\" (item, byte_100, byte_101) VALUES (0, 0, 30)",
        "DELETE FROM \"8301\"",
        "INSERT INTO \"8301\" (addr1_1, addr1_2, addr1_3, addr1_4, row4_code) VALUES (10, 0, 0, 1, 1)",
    });
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {8341, 15, 1, "2000", {{15, "5000"}}, "SELECT row15_high || ',' || row15_low FROM \"8341\"", "19,136"},
        {8321, 1, 1, "a", {{1, "b"}}, "SELECT col1_text FROM \"8321\" WHERE in_out = 0 AND table_no = 0", "b"},
        {8362, 10, 1, "30", {{10, "300"}}, "SELECT byte_100 || ',' || byte_101 FROM \"8362\" WHERE item = 0", "1,44"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);

    // 8301: Yes to the question marks the record; the link ends once the table is sent.
    gMessageBoxHook = [](const MessageBoxRequest& request) {
        return request.text == GetLangText(2330) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    SendEdit(file, {8301, 1, 1, "10.0.0.1", {{1, "10.0.0.2"}}, "SELECT addr1_4 || ',' || reset_flag FROM \"8301\"",
                    "2,1"});
    EXPECT_FALSE(gOnLine);
}

}  // namespace
}  // namespace tlm::test
