// Record maps of the MMC 82x and VoIP tables whose layout changes with the data version:
// at the last version of one layout and the first of the next, the message finds the row
// of its own layout, and no version in between is left without one. And the ids that serve
// several tables, each on its own system kinds or versions: both lookups of a message id
// find the table of the open data's kind and version.

#include "support/AppFixture.h"

#include "transfer/RecordDictionary.h"
#include "transfer/Verify.h"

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
        {244, 303, 8361, 44, 128},  {244, 304, 8362, 130, 128},  // new VoIP table from 3.04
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

TEST_F(VersionedRecordMapsTest, SharedIdsFindTheTableOfTheKindAndVersion)
{
    struct Case {
        int kind;
        int version;
        int msgId;
        int mmc;  // 0: no table under the id there
    };
    const Case cases[] = {
        // Kinds 17 and 18 keep their station groups in 6011 and their tenant record C in
        // 7261; kind 18 its DID translations in 7141, kind 17 none of its own.
        {17, 305, 163, 6011}, {18, 305, 163, 6011}, {17, 305, 169, 7261}, {18, 305, 169, 7261},
        {18, 305, 161, 7141}, {17, 305, 161, 0},    {19, 305, 163, 0},    {17, 305, 231, 0},
        // Kind 30: each id finds its own table.
        {30, 305, 163, 601},  {30, 305, 169, 726},  {30, 305, 161, 714},  {30, 305, 231, 758},
        {30, 210, 163, 601},  {34, 200, 169, 726},  {37, 305, 161, 714},  {33, 200, 231, 758},
        // By version: the base stations, and the VoIP settings.
        {30, 210, 155, 845},  {30, 299, 155, 845},  {30, 300, 155, 8455}, {30, 305, 155, 8455},
        {30, 210, 244, 8361}, {30, 303, 244, 8361}, {30, 304, 244, 8362}, {30, 305, 244, 8362},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.msgId << " on kind " << c.kind << " at " << c.version);
        gSystemKind = std::uint8_t(c.kind);
        gDbVersion = std::int16_t(c.version);
        DictionaryRow row;
        EXPECT_EQ(LookupRecordDictionary(gSheetInfoDb, c.msgId, &row) ? row.mmcNo : 0, c.mmc);
        EXPECT_EQ(GetMmcNoByMsgId(std::uint8_t(c.msgId)), c.mmc);
    }
}

}  // namespace
}  // namespace tlm
