// The print file: sections of MMCs written into a buffer, the file dialog's open and close.

#include "support/AppFixture.h"

#include "app/AppPaths.h"
#include "app/CustomerFiles.h"
#include "app/mduDefine.h"
#include "print/PrintFile.h"

#include <QBuffer>

namespace tlm::test {
namespace {

class PrintFileTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/print.tlm"), true));
        m_buffer.open(QIODevice::WriteOnly);
        gPrintFile = &m_buffer;
        gPrintFileFailed = false;
    }

    void TearDown() override
    {
        gPrintFile = nullptr;
        gPrintFileFailed = false;
        AppFixture::TearDown();
    }

    QBuffer m_buffer;
};

TEST_F(PrintFileTest, EmptyTableWritesTitleNoDataTextAndTwoLineEnds)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    std::int16_t mmc = 724;
    QString title = QStringLiteral("724 STATION NUMBER");
    ASSERT_TRUE(PrintFileData(mmc, title));
    const QByteArray expected = "[ 724 STATION NUMBER ]\r\n" + ToLegacyBytes(Lang(2247)) + "\r\n\r\n";
    EXPECT_EQ(m_buffer.data(), expected);
}

}  // namespace
}  // namespace tlm::test
