// Record maps of the MMC 82x and VoIP tables whose layout changes with the data version:
// at the last version of one layout and the first of the next, the message finds the row
// of its own layout, and no version in between is left without one.

#include "support/AppFixture.h"

#include "transfer/RecordDictionary.h"

namespace tlm {
namespace {

class VersionedRecordMapsTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 1;
        gSystemKind = 30;
    }
};

TEST_F(VersionedRecordMapsTest, EachVersionFindsTheMapOfItsLayout)
{
    struct Case {
        int msgId;
        int version;
        int mmc;     // 0: no map at that version
        int fields;
        int length;
    };
    const Case cases[] = {
        {216, 208, 824, 5, 12},     {216, 209, 824, 6, 13},      // stn_disp joins
        {217, 219, 825, 5, 21},     {217, 220, 825, 24, 136},    // network operators join
        {203, 303, 8301, 22, 22},   {203, 304, 8301, 67, 68},    // 45 more columns, one a word
        {227, 202, 8351, 30, 33},   {227, 203, 8351, 41, 48},    // three blocks
        {214, 205, 0, 0, 0},        {214, 206, 822, 2, 3},       // table created at 2.06
        {231, 303, 8361, 44, 128},  {231, 304, 0, 0, 0},         // old VoIP layout ends
        {244, 303, 0, 0, 0},        {244, 304, 8362, 130, 128},  // new VoIP layout begins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.msgId << " at " << c.version);
        gDbVersion = std::int16_t(c.version);
        DictionaryRow row;
        const bool found = LookupRecordDictionary(gSheetInfoDb, c.msgId, &row);
        ASSERT_EQ(found, c.mmc != 0);
        if (!found)
            continue;
        EXPECT_EQ(row.mmcNo, c.mmc);
        EXPECT_EQ(row.fieldsCount, c.fields);
        EXPECT_EQ(row.recordLength, c.length);
        EXPECT_EQ(DictionaryRowProblem(row), QString());
    }
}

}  // namespace
}  // namespace tlm
