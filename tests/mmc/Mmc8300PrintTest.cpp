// The print-file sections of the VoIP tables 8311, 8321, 8341, 8351 and 8361, compared as
// exact lines, with the installed captions and item texts.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"
#include "sheet/SheetCells.h"

namespace tlm::test {
namespace {

// Writes rows straight into the customer tables, has the fixture build a table's print section,
// and compares it line by line with text assembled here. Captions and item texts are looked up in
// the installed reference data, so what is under test is their choice, the padding, the order of
// lines and the treatment of unset bytes. The tests share one customer database, so SetUp empties
// the tables they fill before each one.
class Mmc8300PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the deletes would run on a file that was not set up.
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        // 8361 is absent from the list because the last test creates that table itself.
        for (const char* table : {"999", "8311", "8321", "8341", "8351"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    static void Exec(const QString& sql) { ExecCustomer(sql); }
    static QString M(int mmc, int id) { return InstalledCaption(mmc, id); }
    static QString I(int mmc, int id) { return InstalledItem(mmc, id); }

    static QString Label(int mmc, int caption, int width)
    {
        return FillTo(M(mmc, caption), width) + QStringLiteral(": ");
    }
};

TEST_F(Mmc8300PrintTest, CardBlocksInCabinetAndSlotOrder)
{
    // Neither these cards nor the 8311 records below are inserted in cabinet and slot order, so
    // the order expected of the section cannot come from insertion.
    Exec("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 56), (1, 2, 57), (0, 5, 53)");
    // The record of cabinet 255 matches no card in 999 and must leave no block. One Null octet is
    // enough to blank a whole address, whichever octet it is.
    Exec("INSERT INTO \"8311\" (cabinet_no, slot_no, addr1_1, addr1_2, addr1_3, addr1_4, addr2_1, addr2_2, addr2_3, "
         "addr2_4, option1, card_version, option2, option3, addr4_1, addr4_2, addr4_3, addr4_4) VALUES "
         "(1, 2, 10, 0, 0, 1, 255, 255, 255, NULL, 255, 163, 255, 3, 1, 2, 3, 4), "
         "(0, 4, NULL, 0, 0, 1, 255, 255, 255, 0, 12, 35, 1, 255, NULL, 2, 3, 4), "
         "(0, 5, 1, 1, 1, 1, NULL, NULL, NULL, NULL, 5, 35, 0, 0, NULL, NULL, NULL, NULL), "
         "(255, 0, 1, 1, 1, 1, NULL, NULL, NULL, NULL, 5, 35, 0, 0, NULL, NULL, NULL, NULL)");
    const QString cab = GetLangText(227);
    const QString slot = GetLangText(228);
    // Builds one card's heading and its four lines of two fields. Only the left value is padded,
    // to 22; the right one ends its line.
    const auto block = [&](const QString& place, const QString& a1, const QString& a2, const QString& a3, const QString& option,
                           const QString& version, const QString& item16, const QString& item17, const QString& a4) {
        return QStringList{
            "(" + place + ")",
            " " + Label(8311, 2, 11) + FillTo(a1, 22) + Label(8311, 3, 11) + FillTo(a2, 22),
            " " + Label(8311, 4, 11) + FillTo(a3, 22) + Label(8311, 5, 11) + option,
            " " + Label(8311, 6, 11) + FillTo(version, 22) + Label(8311, 7, 11) + item16,
            " " + Label(8311, 8, 11) + FillTo(item17, 22) + Label(8311, 9, 11) + a4,
        };
    };
    // Places print from 1, so cabinet 0, slot 4 reads 1 and 5. The version is the upper half of
    // its byte: 35 = 2 * 16 + 3 gives V2, 163 = 10 * 16 + 3 gives V10. The card with id 53 also
    // holds 35 but shows no version. An option3 of 3 takes item 10 + 3 = 13, while 255 takes item
    // 10.
    EXPECT_TEXT(SectionBody(8311),
                block(cab + "1 - " + slot + "5", "", "255.255.255.0", "", "12", "V2", I(8311, 1), I(8311, 10), "") +
                    block(cab + "1 - " + slot + "6", "1.1.1.1", "", "", "5", "", I(8311, 0), I(8311, 10), "") +
                    block(cab + "2 - " + slot + "3", "10.0.0.1", "", "", "", "V10", I(8311, 0), I(8311, 13), "1.2.3.4"));
}

TEST_F(Mmc8300PrintTest, ListEntriesOutBeforeIn)
{
    // The In entry is inserted first but must print last, and the entry numbered 255 must not
    // print at all.
    Exec("INSERT INTO \"8321\" VALUES (1, 1, 'in', NULL, 1, 2, 3, 4, 5, 1), (0, 0, '  a ', '  ', 255, NULL, 7, 8, 9, 255), "
         "(255, 0, 'x', 'x', 1, 1, 1, 1, 1, 1)");
    // Both values of a line are padded to 15 here, so even a blank right-hand value leaves
    // trailing spaces, and a line holding one space closes each entry.
    const auto entry = [&](const QString& direction, int no, const QStringList& v) {
        const auto f = [](const QString& value) { return FillTo(value, 15); };
        return QStringList{
            "(" + M(8321, 301) + " : " + direction + M(8321, 0) + " : " + QString::number(no) + ")",
            " " + Label(8321, 1, 11) + f(v[0]) + Label(8321, 2, 11) + f(v[1]),
            " " + Label(8321, 3, 11) + f(v[2]) + Label(8321, 4, 11) + f(v[3]),
            " " + Label(8321, 5, 11) + f(v[4]) + Label(8321, 6, 11) + f(v[5]),
            " " + Label(8321, 7, 11) + f(v[6]) + Label(8321, 8, 11) + f(v[7]),
            " ",
        };
    };
    // Texts are trimmed, and 255 in a number column prints blank, but 255 in the last column still
    // prints item 0.
    EXPECT_TEXT(SectionBody(8321), entry("Out  , ", 1, {"a", "", "", "", "7", "8", "9", I(8321, 0)}) +
                                       entry("In  , ", 2, {"in", "", "1", "2", "3", "4", "5", I(8321, 1)}));
}

TEST_F(Mmc8300PrintTest, SettingsOf8341PrintTheSheetsOffsets)
{
    // The values go in by column position. The pairs 128, 0 and 255, 255 are 16-bit numbers, high
    // byte first: 128 * 256 + 0 = 32768, and 65535, which prints as a number and not as blank. The
    // 4 after the 3 prints as 5, one more than stored.
    Exec("INSERT INTO \"8341\" VALUES ('gk', 255, 255, 1, NULL, 1, 0, NULL, 255, 64, 0, 255, 1, 1, 128, 0, 255, 255, 3, 4, "
         "255, 0, 0)");
    const auto line = [&](int caption, const QString& value) { return Label(8341, caption, 22) + value; };
    EXPECT_TEXT(SectionBody(8341),
                (QStringList{line(2, "gk"), line(3, I(8341, 0)), line(4, I(8341, 6)), line(5, I(8341, 11)),
                             line(6, I(8341, 20)), line(7, I(8341, 26)), line(8, I(8341, 0)), line(9, ""),
                             line(10, I(8341, 35)), line(11, "64"), line(12, I(8341, 40)), line(13, I(8341, 30)),
                             line(14, I(8341, 31)), line(15, I(8341, 31)), line(16, "32768"), line(17, "65535"),
                             line(18, "3"), line(19, "5"), line(20, I(8341, 45))}));

    // A Null byte of a 16-bit value counts 0, and the lines after it are written.
    Exec("UPDATE \"8341\" SET row15_high = NULL, row15_low = 5, row18_number = 255");
    const QStringList body = SectionBody(8341);
    // Stops before the at() calls below, which need a valid index. Captions start at 2, so caption
    // 16 is at index 14 and caption 19 at index 17.
    ASSERT_EQ(body.size(), 19);
    EXPECT_TEXT(body.at(14), line(16, "5"));
    EXPECT_TEXT(body.at(17), line(19, ""));
}

TEST_F(Mmc8300PrintTest, SettingsOf8351And8361)
{
    // Columns not named here stay Null: number lines then print blank, while option lines fall
    // back to an item text.
    Exec("INSERT INTO \"8351\" (b0_codec_kind, b0_option_1, b0_value_5, b0_codec, b0_value_10, b0_option_16, b1_codec_kind, "
         "b0_option_19) VALUES (255, 1, 40, 50, -5, 0, 4, 1)");
    const auto line = [&](int caption, const QString& value) { return Label(8351, caption, 23) + value; };
    // Captions 10 and 14 to 17 have no line. The codec prints as its bare number 50, not as an
    // item text.
    EXPECT_TEXT(SectionBody(8351),
                (QStringList{line(2, I(8351, 2)), line(3, I(8351, 11)), line(4, I(8351, 10)), line(5, I(8351, 10)),
                             line(6, I(8351, 10)), line(7, "40"), line(8, ""), line(9, "50"), line(11, ""), line(12, "-5"),
                             line(13, ""), line(18, I(8351, 10)), line(19, ""), line(20, I(8351, 4)),
                             line(21, I(8351, 31))}));

    // 8361 is the table of files up to data version 3.03: a table of its print fields only.
    QStringList columns;
    for (int c = 0; c <= 23; ++c)
        columns << QStringLiteral("f%1").arg(c);
    // The made-up names f0 to f23 work only because the section takes its fields by position, so
    // the order of the 24 values matters.
    Exec("CREATE TABLE \"8361\" (" + columns.join(", ") + ")");
    Exec("INSERT INTO \"8361\" VALUES (1, 0, 0, 255, 10, 0, NULL, 1, '  dom ', 192, 168, 0, 1, NULL, '   ', -32768, 1, 255, "
         "0, 0, 30, 255, 0, 0)");
    const auto line61 = [&](int caption, const QString& value) {
        return " " + FillTo(M(8361, caption), 25) + ": " + value;
    };
    // Captions 3, 4 and 14 have no line. The third octet of the first address is Null, so caption
    // 6 is blank, and -32768 prints as it is stored.
    EXPECT_TEXT(SectionBody(8361),
                (QStringList{line61(2, I(8361, 1)), line61(5, I(8361, 0)), line61(6, ""), line61(7, "dom"),
                             line61(8, "192.168.0.1"), line61(9, ""), line61(10, ""), line61(11, "-32768"),
                             line61(12, I(8361, 16)), line61(13, I(8361, 20)), line61(15, I(8361, 30)), line61(16, "30"),
                             line61(17, I(8361, 30))}));
}

}  // namespace
}  // namespace tlm::test
