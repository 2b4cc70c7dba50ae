// The station groups of kinds 17 and 18 travel in table 6011 under message 163 (601's id on
// the other kinds): a record the system sends is stored in 6011 and goes back as the same
// bytes.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/RecordDictionary.h"

namespace tlm {
namespace {

class StationGroupRecordsTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/groups.tlm"), true));
        gCountryId = 1;
        gSystemKind = 17;
        gDbVersion = 305;
    }
};

TEST_F(StationGroupRecordsTest, Kind17GroupsDecodeInto6011AndEncodeToTheSameBytes)
{
    // Tenant, group, type, three bytes; nine words (destination and eight members, one of
    // them unset); the name in 11 bytes.
    const QByteArray first = QByteArray::fromHex("000302010523" "002a" "0020" "0021" "8000" "0022" "0023" "0024" "0025" "0026")
                             + QByteArray("SALES      ");
    const QByteArray second = QByteArray::fromHex("010500ff0000" "8000" "0027" "8000" "8000" "8000" "8000" "8000" "8000" "8000")
                              + QByteArray("           ");
    const QByteArray image = first + second;

    const auto count = [](const char* table) {
        return gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table))).toInt();
    };
    const int groups601 = count("601");
    DictionaryRow row;
    const CodecOutcome decoded = DecodeMessageImage(gCustomerDb, 163, image, &row);
    ASSERT_TRUE(decoded.Ok()) << qPrintable(decoded.detail);
    EXPECT_EQ(row.mmcNo, 6011);
    EXPECT_EQ(row.recordLength, 35);
    EXPECT_EQ(decoded.records, 2);
    EXPECT_EQ(count("6011"), 2);
    EXPECT_EQ(count("601"), groups601);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT grp_no FROM \"6011\" WHERE tenant_no = 1")).toInt(), 5);

    QByteArray back;
    const CodecOutcome encoded = EncodeMessageImage(gCustomerDb, 163, &back);
    ASSERT_TRUE(encoded.Ok()) << qPrintable(encoded.detail);
    EXPECT_EQ(back.toHex().toStdString(), image.toHex().toStdString());
}

}  // namespace
}  // namespace tlm
