// A new file knows its country: File New for a country gives table 812 that country's code,
// so the country sheet shows it and an unchanged save keeps it, whatever the country.

#include "harness/SheetHarness.h"

namespace tlm::test {
namespace {

class Mmc812NewFileTest : public SheetHarness, public ::testing::WithParamInterface<const char*> {
protected:
    // Makes the file through the File New dialog for the country, kind 30, data version 3.05.
    void MakeFileFor(const QString& country)
    {
        gDbPath = QDir(UserDir()).filePath(QStringLiteral("country.tlm"));
        frmNewPW dialog;
        const int entry = dialog.cboCountry->findText(country);
        ASSERT_GE(entry, 0) << qPrintable(country);
        dialog.cboCountry->setCurrentIndex(entry);
        dialog.cboSystem->setCurrentIndex(0);
        dialog.txtPassword->setText(QStringLiteral("1234"));
        dialog.txtConfirm->setText(QStringLiteral("1234"));
        AnswerBoxes({QMessageBox::No});
        QTimer::singleShot(0, [] {
            if (auto* upgrade = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget())) {
                upgrade->cboVersion->setEditText(QStringLiteral("CPU1.53"));
                upgrade->cmdButtons_Click(0);
            }
        });
        dialog.cmdOk_Click();
        ASSERT_TRUE(gCustomerDb.IsOpen()) << "File New made no file";
    }
};

TEST_P(Mmc812NewFileTest, ShowsAndKeepsTheCountryOfTheFile)
{
    const QString country = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(MakeFileFor(country));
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
