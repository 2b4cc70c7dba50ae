// The print-file lines of the system options (841) against the sheet the tree opens: each
// printed value stands under the caption of the sheet row that shows it, in the layout
// before data version 2.06 (one caption column) and in the later one (two caption columns).

#include "mmc/PrintTestFixture.h"
#include "mmc/Wireless840Fixture.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

namespace tlm::test {
namespace {

class Mmc841PrintCaptionsTest : public Wireless840Fixture {};

TEST_F(Mmc841PrintCaptionsTest, EachValuePrintsUnderItsSheetRowsCaption)
{
    Exec(QStringLiteral("INSERT INTO \"841\" (version_1, version_2, version_3, version_4, version_5, ip_1, ip_2, ip_3, "
                        "ip_4, option_14, option_15, digit_code_1, digit_code_2, option_18, option_19) VALUES "
                        "(773, 291, -32768, NULL, 21, 10, 0, 0, 1, 1, 7, ' 6583 ', '12', 1, 0)"));
    struct Case {
        int version;
        int valueCol;
        // The sheet rows of the printed values, in the print's order: versions 1-5, the
        // address, the network mode, the port count, the two digit codes, the two options.
        QList<int> rows;
    };
    const Case cases[] = {
        {205, 1, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17}},
        {305, 2, {1, 2, 3, 4, 5, 21, 27, 35, 28, 34, 41, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(841);
        ASSERT_NE(grid, nullptr);
        QStringList expected;
        for (int r : c.rows) {
            QStringList captions;
            for (int col = 0; col < c.valueCol; ++col)
                captions << grid->TextMatrix(r, col);
            expected << FillTo(QStringLiteral(" ") + captions.join(QLatin1Char(' ')), 26) + QStringLiteral(": ")
                    + grid->TextMatrix(r, c.valueCol);
        }
        EXPECT_TEXT(SectionBody(841), expected);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

}  // namespace
}  // namespace tlm::test
