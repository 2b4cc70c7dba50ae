// The CLIP translation report: one line per entry with a number, the stored entry number.

#include "ReportRowsFixture.h"

namespace tlm::test {
namespace {

const QVariant kNull;

class ReportClipTest : public ReportRowsFixture {
protected:
    void SetUp() override
    {
        ReportRowsFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this test's own setup
        // has to stop by itself.
        if (HasFatalFailure())
            return;
        Caption(728, 1, QStringLiteral("Number"));
        Caption(728, 2, QStringLiteral("Name"));
    }
};

TEST_F(ReportClipTest, EntriesWithANumber)
{
    const QString table = QStringLiteral("728");
    // Rows go in out of order and must come back by entry number. Entry 1 has a blank number,
    // entry 2 a Null one, and -32768 counts as no entry.
    Row(table, {12, QStringLiteral(" 77 "), kNull});
    Row(table, {1, QStringLiteral("  "), QStringLiteral("Blank")});
    Row(table, {0, QStringLiteral("5551"), QStringLiteral(" Office ")});
    Row(table, {2, kNull, QStringLiteral("None")});
    Row(table, {-32768, QStringLiteral("1"), QStringLiteral("Gone")});
    Row(table, {10000, QStringLiteral("9"), QStringLiteral(" ")});
    // The entry is padded to four places; 10000 has five digits, stays whole and moves the rest of
    // its line one place right.
    const QStringList expected{
        QStringLiteral("(0   ) Number: 5551                    Name: Office"),
        QStringLiteral("(12  ) Number: 77                      Name: "),
        QStringLiteral("(10000) Number: 9                       Name: "),
    };
    EXPECT_EQ(Report(728, 3, 13), expected);
}

TEST_F(ReportClipTest, RowsWithoutEntryOrNumberPrintNothing)
{
    // Either gap alone drops a row, and no no-data line takes its place.
    Row(QStringLiteral("728"), {0, kNull, QStringLiteral("Name")});
    Row(QStringLiteral("728"), {-32768, QStringLiteral("5"), kNull});
    EXPECT_TRUE(Report(728, 3, 13).isEmpty());
}

}  // namespace
}  // namespace tlm::test
