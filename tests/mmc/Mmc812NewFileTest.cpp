// A new file knows its country: File New for a country gives table 812 that country's code,
// so the country sheet shows it and an unchanged save keeps it, whatever the country.

#include "harness/SheetHarness.h"

namespace tlm::test {
namespace {

class Mmc812NewFileTest : public SheetHarness, public ::testing::WithParamInterface<const char*> {};

TEST_P(Mmc812NewFileTest, ShowsAndKeepsTheCountryOfTheFile)
{
    const QString country = QString::fromLatin1(GetParam());
    // Kind 30, data version 3.05.
    ASSERT_NO_FATAL_FAILURE(FileNew(country, QStringLiteral("country.tlm")));
    const QVariant code = gCustomerDb.Scalar(QStringLiteral("SELECT country_code FROM \"812\""));
    EXPECT_EQ(code.toInt(), int(gCountryId));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM \"812\"")).toInt(), 1);

    frmChild* sheet = OpenMmc(812);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 0).trimmed(), country);
    gSheetModified = false;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT country_code FROM \"812\"")).toInt(), code.toInt());
}

INSTANTIATE_TEST_SUITE_P(Countries, Mmc812NewFileTest, ::testing::Values("Argentina", "USA", "Korea"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tlm::test
