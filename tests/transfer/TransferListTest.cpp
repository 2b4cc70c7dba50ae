// The transfer list of a bulk run: leading ids, the chosen items' ids and their
// companions, for a table of selections in both directions; the lines the progress list
// shows; the upload position codes of the tables actually sent.

#include "support/AppFixture.h"

#include "core/Services.h"
#include "transfer/TransferList.h"

namespace tlm {
namespace {

using Ids = QVector<std::uint8_t>;

// The message id of an item: one of its own from 200 up, apart from every leading and
// companion id.
std::uint8_t Id(int mmc)
{
    // The list lives for the whole test process, so an id depends on which numbers were asked for
    // first: the first gets 200, the second 201. Keep the distinct numbers in this file to 41 at
    // most, since the forty-second would get 241, which the rows for 750 expect as a companion.
    static QVector<int> seen;
    if (!seen.contains(mmc))
        seen.push_back(mmc);
    return static_cast<std::uint8_t>(200 + seen.indexOf(mmc));
}

// An item as MakeTreeItemList gives it.
TreeItem Item(int mmc, bool chosen = true, int group = 1)
{
    TreeItem item;
    item.mmc_no = static_cast<std::int16_t>(mmc);
    item.msg_id = Id(mmc);
    item.mmc_group = static_cast<std::uint8_t>(group);
    item.text = QStringLiteral("%1 Item").arg(mmc);
    // The field holds 255 or 0 rather than a bool, and the rows with an unchosen item rely on the
    // 0.
    item.selected = chosen ? 255 : 0;
    return item;
}

// An overview item: no message id of its own.
TreeItem Overview(int mmc)
{
    TreeItem item = Item(mmc);
    // Only the id is cleared, so the item still counts as chosen. The rows with overviews thus
    // show that an id of 0 adds nothing to the list even when the item is selected.
    item.msg_id = 0;
    return item;
}

// Country, version and option 5 decide companions, lines and group 7. The base fixture sets up
// first, so these values stand whatever it leaves in the globals, and a test that needs others
// sets them itself.
class TransferListTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gCountryId = 1;
        gDbVersion = 305;
        gOption5 = false;
    }
};

TEST_F(TransferListTest, IdsForASelection)
{
    // These ids lead the list even with nothing chosen. Download has 130 in addition, between 118
    // and 141.
    const Ids upPrefix{144, 145, 118, 141, 18};
    const Ids downPrefix{144, 145, 118, 130, 141, 18};
    struct Case {
        const char* name;
        std::uint8_t mode;
        QVector<TreeItem> items;
        Ids after;  // the ids after the leading ones
        // Rows that give no version run at 305. The rows for 750 use 201 and 202, the two sides of
        // the point where 241 starts to go ahead of it.
        std::int16_t version = 305;
    };
    // On upload a companion goes ahead of the item that brings it and is listed once: 105 and 705
    // share one 111. On download 163, 18 and 57 follow their item, and drop out when a related
    // item is chosen too: 607 alone gives 163, but 601 with 607 doesn't.
    const Case cases[] = {
        {"upload, nothing chosen", 1, {Item(100, false), Item(105, false)}, {}},
        {"download, nothing chosen", 2, {Item(100, false), Item(301, false)}, {}},
        {"upload 105 and 705: one 111", 1, {Item(105), Item(705)}, {111, Id(105), Id(705)}},
        {"upload 705 alone", 1, {Item(705)}, {111, Id(705)}},
        {"upload 606 alone: its companion only", 1, {Item(606)}, {111}},
        {"upload 105 then 606", 1, {Item(105), Item(606)}, {111, Id(105)}},
        {"upload 308 then 7361", 1, {Item(308), Item(7361)}, {122, 189, Id(308)}},
        {"upload 7361 alone", 1, {Item(7361)}, {122}},
        {"upload 748 then 408", 1, {Item(748), Item(408)}, {189, 122, Id(408)}},
        {"upload 425 and 427", 1, {Item(425), Item(427)}, {71, Id(425)}},
        {"upload 723 then 722", 1, {Item(723), Item(722)}, {117, Id(722)}},
        {"upload 750 at 201", 1, {Item(750)}, {Id(750)}, 201},
        {"upload 750 at 202", 1, {Item(750)}, {241, Id(750)}, 202},
        {"upload of an unchosen 105: no 111", 1, {Item(105, false), Item(100)}, {Id(100)}},
        {"download 601 then 607", 2, {Item(601), Item(607)}, {Id(601), Id(607)}},
        {"download 607 alone", 2, {Item(607)}, {Id(607), 163}},
        {"download 607 and 741", 2, {Item(607), Item(741)}, {Id(607), 163, Id(741)}},
        {"download 301 without 217", 2, {Item(301)}, {Id(301), 18}},
        {"download 217 then 310", 2, {Item(217), Item(310)}, {Id(217), Id(310)}},
        {"download 416", 2, {Item(416)}, {Id(416), 57}},
        {"download 411 then 416", 2, {Item(411), Item(416)}, {Id(411), Id(416)}},
        {"download 750 at 202", 2, {Item(750)}, {241, Id(750)}, 202},
        {"download 750 at 201", 2, {Item(750)}, {Id(750)}, 201},
        {"group 7 without option 5", 2, {Item(100, true, 7), Item(101)}, {Id(101)}},
        {"download of an overview: nothing to request", 2, {Overview(108), Item(101)}, {Id(101)}},
        {"upload of an overview: nothing to send", 1, {Item(101), Overview(1081)}, {Id(101)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDbVersion = c.version;
        // Mode 1 is checked against the upload ids and anything else against the download ones, so
        // a new row must carry 1 or 2.
        const Ids expected = (c.mode == 1 ? upPrefix : downPrefix) + c.after;
        EXPECT_EQ(TransferIds(BuildTransferList(c.mode, c.items)), expected);
    }
}

TEST_F(TransferListTest, GroupSevenTravelsWithOptionFive)
{
    // The counterpart of the row "group 7 without option 5", where the same item is left out.
    gOption5 = true;
    const Ids ids = TransferIds(BuildUploadList({Item(100, true, 7)}));
    // Five leading upload ids and the item make 6. The assertion also ends the test before last()
    // could run on an empty list.
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(ids.last(), Id(100));
}

TEST_F(TransferListTest, LinesOfTheEntries)
{
    gDbVersion = 305;
    // Ten lines come of this: six leading ones, the fixed text for 241 ahead of 750, the two
    // items' own texts, and the line of 57 after 416.
    const QVector<TransferEntry> list = BuildDownloadList({Item(750), Item(416)});
    const QStringList lines = [&] {
        QStringList out;
        for (const TransferEntry& e : list)
            out << e.line;
        return out;
    }();
    EXPECT_EQ(lines, (QStringList{Lang(4200), Lang(4205), Lang(4128), Lang(4164), Lang(4196), Lang(4027),
                                  QStringLiteral("899 : DECT Information"), QStringLiteral("750 Item"),
                                  QStringLiteral("416 Item"), Lang(4061)}));

    // The line of 18 and of the companions follows the country.
    struct Case {
        std::uint8_t country;
        int line18, line122, line189, line57;
    };
    // The lines are picked one by one, not as a set per country: country 3 shares 4140 with
    // country 1 but 4349 with country 0.
    for (const Case& c : {Case{0, 4300, 4340, 4349, 4364}, Case{1, 4027, 4140, 4149, 4061},
                          Case{3, 4500, 4140, 4349, 4512}, Case{21, 4300, 4340, 4349, 4512},
                          Case{24, 4300, 4140, 4349, 4512}}) {
        SCOPED_TRACE(c.country);
        gCountryId = c.country;
        const QVector<TransferEntry> up = BuildUploadList({Item(308)});
        // Five leading entries, then 122, 189 and the item itself make 8, which puts 18 at index 4
        // and the two companions at 5 and 6.
        ASSERT_EQ(up.size(), 8);
        EXPECT_EQ(up[4].line, Lang(c.line18));
        EXPECT_EQ(up[5].line, Lang(c.line122));
        EXPECT_EQ(up[6].line, Lang(c.line189));
        const QVector<TransferEntry> down = BuildDownloadList({Item(416)});
        // 411 isn't chosen, so 57 follows 416 and is the last entry.
        EXPECT_EQ(down.last().line, Lang(c.line57));
    }
}

TEST_F(TransferListTest, PositionCodesGoToTheTablesSent)
{
    const std::uint8_t F = UPLOAD_FIRST, M = UPLOAD_MIDDLE, L = UPLOAD_LAST;
    struct Case {
        const char* name;
        QVector<bool> sent;
        Ids codes;
    };
    // Codes go by the tables with data, not by place: when the fifth is empty, the fourth gets L
    // and the fifth 0. A single table is both first and last, and L wins.
    const Case cases[] = {
        {"all five sent", {true, true, true, true, true}, {F, M, M, M, L}},
        {"the last one empty", {true, true, true, true, false}, {F, M, M, L, 0}},
        {"the first one empty", {false, true, true, true, true}, {0, F, M, M, L}},
        {"two sent", {true, false, false, true, false}, {F, 0, 0, L, 0}},
        {"only one sent: it closes the upload", {false, true, false}, {0, L, 0}},
        {"none sent", {false, false}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UploadPositionCodes(c.sent), c.codes);
    }
}

}  // namespace
}  // namespace tlm
