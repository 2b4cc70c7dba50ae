// The print-file sections of MMC 800-819 and 8071, compared as exact lines, on the
// installed captions, item texts and language texts, system kind 30 unless a case says
// otherwise.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

// Each case stores a few rows in the customer database, renders one section from them and compares
// the lines with a list built by hand. Section gives the header and closing blank lines as well,
// SectionBody the lines between. Small lambdas rebuild the padding of one entry, so the expected
// lists show just the values that matter. Rows mix ordinary codes with 255, null and out-of-range
// numbers, since most cases are about how such values print. Cabinets, slots, ports and types are
// stored from zero and printed from one.
class Mmc800PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        // A fatal failure in the base SetUp merely returns from it, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The kind is a global that two cases change and don't restore; setting it here gives the
        // next test its starting value.
        gSystemKind = 30;
        // Whole sections are compared, so a row left in one of these tables would add lines and
        // fail the match.
        EmptyTables({"801", "802", "803", "804", "805", "807", "8071", "808", "809", "812"});
    }
    static QString T(int n) { return GetLangText(n); }
};

TEST_F(Mmc800PrintTest, NumbersWithoutACaseWriteOnlyTheFrame)
{
    // The stored value must not reach the print file: the section expected for 801 is the bare
    // frame.
    Insert(gCustomerDb, "801", {QStringLiteral("1234")});
    for (int mmc : {801, 810, 811, 813, 819}) {
        const QString table = QString::number(mmc);
        if (!gCustomerDb.TableExists(table))
            continue;
        // 801 already has its row. The others get a row of defaults, so that the bare frame isn't
        // just the result of an empty table.
        if (mmc != 801)
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::QuoteIdentifier(table))));
        EXPECT_EQ(Section(mmc), (QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc), "", "", ""})) << mmc;
    }
}

TEST_F(Mmc800PrintTest, AccessListTwoEntriesALine)
{
    // The second flag is 0 for 100 to 103 and null for 104; both must print "Denied".
    for (int mmc = 100; mmc <= 104; ++mmc)
        Insert(gCustomerDb, "802", {QString::number(mmc), 1, mmc == 104 ? QVariant() : QVariant(0)});
    // A blank number is skipped, although both its flags are granted.
    Insert(gCustomerDb, "802", {QStringLiteral(" "), 1, 1});
    const auto e = [](int mmc, const char* second) {
        return QString::number(mmc) + ": " + FillTo(T(8000) + "1(Allowed", 11) + ")  " + FillTo(T(8000) + "2(" + second, 11)
            + ")  ";
    };
    // The fifth entry stands alone on its line and still ends with the three-space separator.
    EXPECT_EQ(SectionBody(802), (QStringList{e(100, "Denied") + "   " + e(101, "Denied"),
                                             e(102, "Denied") + "   " + e(103, "Denied"), e(104, "Denied") + "   "}));
}

TEST_F(Mmc800PrintTest, PortTenantsFourToALinePerCard)
{
    // Port 4 holds tenant 1 and prints as tenant 2; port 9 holds 255, which counts as unset and
    // prints as tenant 1, like the zeros.
    for (int port = 0; port < 16; ++port)
        Insert(gCustomerDb, "803", {0, 2, port, port == 4 ? 1 : (port == 9 ? 255 : 0)});
    Insert(gCustomerDb, "803", {1, 0, 0, 1});
    Insert(gCustomerDb, "803", {3, 0, 0, 1});  // no fourth cabinet
    Insert(gCustomerDb, "803", {0, 9, 0, 1});  // no tenth slot
    // The closing bracket is inside the padded width here, unlike the access list, where it
    // follows the padding.
    const auto item = [](int port, int tenant) {
        return FillTo(QStringLiteral("%1(").arg(port, 2, 10, QLatin1Char('0')) + T(8000) + QString::number(tenant) + ")", 17);
    };
    QStringList expected{"(" + T(227) + "1-" + T(228) + "3)"};
    for (int line = 0; line < 4; ++line) {
        QString text;
        // p is the printed number, so p == 5 is stored port 4, and stored port 9 appears as 10
        // with tenant 1.
        for (int p = line * 4 + 1; p <= line * 4 + 4; ++p)
            text += item(p, p == 5 ? 2 : 1);
        expected << text;
    }
    expected << "(" + T(227) + "2-" + T(228) + "1)" << item(1, 2);
    EXPECT_EQ(SectionBody(803), expected);
}

TEST_F(Mmc800PrintTest, IoPortsFourLinesAPortOfZeroToFour)
{
    Insert(gCustomerDb, "804", {1, 1, 2, 7, 1, 0, 12, 1, 300});
    // Unset values in every column: some print a default ("None", 8, "No Parity", 1, "Off"), the
    // others a blank. The row is inserted after port 1 but must print before it.
    Insert(gCustomerDb, "804", {0, 255, 255, 255, 255, 255, 255, 255, -32768});
    // Stored port 5 is past the last printed port, 4, so it adds no lines.
    Insert(gCustomerDb, "804", {5, 1, 0, 0, 0, 0, 0, 0, 0});
    const auto l2 = [](const QString& code2, const QString& n3, const QString& code4) {
        return " " + FillTo("Setting 2", 10) + ": " + FillTo(code2, 10) + FillTo("Setting 3", 12) + ": " + n3 + "     "
            + FillTo("Setting 4", 13) + ": " + code4;
    };
    const auto l3 = [](const QString& n5, const QString& n6, const QString& code7) {
        return " " + FillTo("Setting 5", 10) + ": " + FillTo(n5, 10) + FillTo("Setting 6", 12) + ": " + FillTo(n6, 6)
            + FillTo("Setting 7", 13) + ": " + code7;
    };
    // An unset second setting prints nothing: its list has no text for it (id 46, the text
    // the unset code would take, is one of the third setting's items).
    EXPECT_EQ(SectionBody(804), (QStringList{"(I/O Port: 1   Port Use: None)", l2("", "8", "No Parity"),
                                             l3("1", "", "Off"), " Setting 8: ",
                                             "(I/O Port: 2   Port Use: SMDR)", l2("9600", "7", "Odd"),
                                             l3("0", "12", "On"), " Setting 8: 300"}));
}

// A stored code beyond its column's own item ids prints nothing, not the text of another
// column's list.
TEST_F(Mmc800PrintTest, IoPortsPrintNoTextForACodeBeyondItsColumn)
{
    // The use, second, fourth and seventh columns hold codes outside their own lists; the plain
    // numbers beside them are valid and still print.
    Insert(gCustomerDb, "804", {0, 3, 3, 7, 4, 0, 12, 2, 300});
    const QStringList body = SectionBody(804);
    // Fatal on purpose, because the at() calls below need all four lines to exist.
    ASSERT_EQ(body.size(), 4);
    EXPECT_EQ(body.at(0), QStringLiteral("(I/O Port: 1   Port Use: )"));
    EXPECT_EQ(body.at(1), " " + FillTo("Setting 2", 10) + ": " + FillTo("", 10) + FillTo("Setting 3", 12) + ": 7     "
                              + FillTo("Setting 4", 13) + ": ");
    EXPECT_TRUE(body.at(2).endsWith(FillTo("Setting 7", 13) + ": ")) << qPrintable(body.at(2));
}

TEST_F(Mmc800PrintTest, OptionRecordByKind)
{
    QVariantList record;
    // Columns 0 to 63 repeat 0 to 7 and columns 64 to 79 count from 0 to 15, so a printed number
    // hints at the column it came from.
    for (int c = 0; c < 80; ++c)
        record << (c < 64 ? QVariant(c % 8) : QVariant(c - 64));
    // Three unset cells with different results: column 1 prints 0, column 66 leaves empty brackets
    // and column 73 leaves "Tone Kind" blank.
    record[1] = 255;
    record[66] = 255;
    record[73] = QVariant();
    Insert(gCustomerDb, "805", record);
    const auto numbers = [] {
        QString line = " N : ";
        for (int k = 0; k <= 7; ++k)
            line += FillTo(QString::number(k) + "(" + (k == 2 ? QString() : QString::number(k)), 3) + ")   ";
        return line;
    }();
    const QString groups = "ABCDEFG";
    QStringList expected;
    for (int g = 0; g <= 6; ++g) {
        expected << QStringLiteral("(A%1)").arg(g + 1);
        QString line;
        // Seven of the eight values in a group are printed; the one holding 7 never appears.
        for (int i = 0; i <= 6; ++i)
            line += FillTo(QStringLiteral("A%1").arg(i + 1), 4) + ":" + FillTo(QString::number(g == 0 && i == 1 ? 0 : i), 6);
        expected << line;
    }
    expected << numbers
             << FillTo("Ring Count", 12) + ":8   " + FillTo("Tone Kind", 12) + ": " + "   " + FillTo("Alarm Kind", 12)
                    + ":10   " + FillTo("Retry", 12) + ":11   ";
    EXPECT_EQ(SectionBody(805), expected);

    // The same record under the small kinds gives four single options and the N line. For kind 17,
    // B2 reads column 0 and prints 0; its own column 9 would give 1.
    const struct {
        int kind;
        QStringList lines;
    } cases[] = {
        {17, {"(   B) B2  : 0", "(   B) B3  : 0", "(   C) C2  : 3", "(   C) C3  : 4", numbers}},
        {18, {"(   B) B   : 0", "(   B) B4  : 2", "(   D) D2  : 6", "(   D) D   : 0", numbers}},
    };
    for (const auto& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_EQ(SectionBody(805), c.lines) << c.kind;
    }
}

TEST_F(Mmc800PrintTest, TypeValuesThreeEntriesALineAndTheFxBlock)
{
    // Values print one higher than stored: 2 gives "3" and 0 gives "1", while 255 and null print
    // blank instead of 256 or a default.
    Insert(gCustomerDb, "807", {2, 2, 0, 255, 1, 1, 1, 1, 1, 1, QVariant()});
    Insert(gCustomerDb, "807", {2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});  // a second row of the type: not printed
    // Type 11 is the FX row for kind 30. Its first eight values, 0 to 7, print as 1 to 8; the last
    // two are left out.
    Insert(gCustomerDb, "807", {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto e = [](const QString& label, const QString& value) { return FillTo(label, 16) + ": " + FillTo(value, 5); };
    const auto v = [&e](int j, const char* value) { return e(QStringLiteral("Value %1").arg(j), QLatin1String(value)); };
    const auto fx = [&e](int j) { return e(QStringLiteral("FX Value %1").arg(j), QString::number(j)); };
    EXPECT_EQ(SectionBody(807), (QStringList{"(Type 3)", " " + v(1, "3") + v(2, "1") + v(3, ""),
                                             " " + v(4, "2") + v(5, "2") + v(6, "2"), " " + v(7, "2") + v(8, "2") + v(9, "2"),
                                             " " + v(10, ""), "(FX)", " " + fx(1) + fx(2) + fx(3), " " + fx(4) + fx(5) + fx(6),
                                             " " + fx(7) + fx(8)}));

    // Kinds 17 and 18: types 0-2 without value_1 (three lines of three), the FX row is type 3
    // and its values come from value_2 to value_9.
    gSystemKind = 18;
    // With types 0 to 2 in use, the FX row moves to type 3, so the stored row is renumbered to be
    // found there.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"807\" SET type = 3 WHERE type = 11")));
    // FX value j now comes from value_2 onwards: value_2 holds 1 and prints as 2, hence j + 1.
    const auto fx18 = [&e](int j) { return e(QStringLiteral("FX Value %1").arg(j), QString::number(j + 1)); };
    EXPECT_EQ(SectionBody(807), (QStringList{"(Type 3)", " " + v(2, "1") + v(3, "") + v(4, "2"),
                                             " " + v(5, "2") + v(6, "2") + v(7, "2"), " " + v(8, "2") + v(9, "2") + v(10, ""),
                                             "(FX)", " " + fx18(1) + fx18(2) + fx18(3), " " + fx18(4) + fx18(5) + fx18(6),
                                             " " + fx18(7) + fx18(8)}));

    // 8071: type 13 is a type, 14 the FX row; only the FX row printed alone.
    Insert(gCustomerDb, "8071", {14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(SectionBody(8071).first(), QStringLiteral("(FX)"));
    Insert(gCustomerDb, "8071", {13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // "(Type 14)" is stored type 13 counted from one, not the FX row stored as 14. It comes first
    // although it was inserted last.
    EXPECT_EQ(SectionBody(8071).first(), QStringLiteral("(Type 14)"));
}

TEST_F(Mmc800PrintTest, CardSettingsSortedByCabinetAndSlot)
{
    // Inserted ahead of cabinet 0 so that the expected order proves the sort. The next row's 255
    // and null print as code 0, "Normal" and "Single", while an unset cabinet or slot drops the
    // whole row.
    Insert(gCustomerDb, "808", {1, 10, 1, 1});
    Insert(gCustomerDb, "808", {0, 3, 255, QVariant()});
    Insert(gCustomerDb, "808", {255, 3, 1, 1});
    Insert(gCustomerDb, "808", {0, QVariant(), 1, 1});
    const auto line = [](int cabinet, const char* slot, const char* one, const char* two) {
        return T(227) + QString::number(cabinet) + " - " + T(228) + slot + " : Line Level: " + one + "   Ring Mode: " + two;
    };
    EXPECT_EQ(SectionBody(808), (QStringList{line(1, "04", "Normal", "Single"), line(2, "11", "Boost", "Double")}));
}

// A stored code beyond a setting's own two items prints nothing, not the other setting's text.
TEST_F(Mmc800PrintTest, CardSettingsPrintNoTextForACodeBeyondTheirItems)
{
    // The second setting's texts are items 2 and 3, so looking up code 3 directly for the first
    // setting would print "Double".
    Insert(gCustomerDb, "808", {0, 4, 3, 0});
    // The largest 32-bit integer: adding the second setting's item offset of 2 before checking the
    // range would overflow.
    Insert(gCustomerDb, "808", {0, 5, 0, 2147483647});
    const auto line = [](const char* slot, const char* one, const char* two) {
        return T(227) + "1 - " + T(228) + slot + " : Line Level: " + one + "   Ring Mode: " + two;
    };
    EXPECT_EQ(SectionBody(808), (QStringList{line("05", "", "Single"), line("06", "Normal", "")}));
}

TEST_F(Mmc800PrintTest, SingleSettingAndCountry)
{
    // Unset counts as code 1 here, so 255 prints "Enable" and just a stored 0 prints "Disable".
    Insert(gCustomerDb, "809", {255});
    EXPECT_EQ(SectionBody(809), QStringList{" Enable"});
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"809\" SET setting_code = 0")));
    EXPECT_EQ(SectionBody(809), QStringList{" Disable"});
    // With no row in the table, text 2247 stands directly below the header.
    EXPECT_EQ(Section(812), (QStringList{"[ MMC 812 ]", T(2247), "", ""}));
    Insert(gCustomerDb, "812", {QVariant()});
    // A null country prints item 1, whose text is read from the installed items so that the test
    // doesn't fix its wording.
    Recordset items = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT text FROM item_english WHERE mmc_no = 812 AND text_id = 1"));
    ASSERT_TRUE(items.IsOpen() && !items.Eof());
    EXPECT_EQ(SectionBody(812), QStringList{" " + items.Text(0)});
}

}  // namespace
}  // namespace tlm::test
