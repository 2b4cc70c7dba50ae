// The installed rows of the sheets 110-125 (with 1101 and 1151), read the way the sheet frame,
// the loaders, the print-file writers and the rules read them: each sheet's layout and header
// texts, the line types and station lists that give it its rows, the item lists of its coded
// columns and the edit rules of every column a user may change; then the texts the print lines
// pad to fixed widths, the default texts, and the table 1101 of the templates.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tlm {
namespace {

constexpr int kCurrentVersion = 305;
constexpr int kNoValueText = 10000;

// How a column of a sheet is edited.
enum class Cell {
    Shown,    // read only
    Coded,    // an item text picked from the MMC's list of ids [first, last]
    Number,   // digits, checked against [first, last]
    Text,     // free text of at most `first` bytes
    Station,  // a station number, offered from the stations of line-type domain `first`
    Mark,     // the mark of a time or date entry: an item of ids [first, last]
    Part,     // the first part of a time or date entry (hour, or a month name after a date mark)
};

struct Column {
    int column;
    Cell cell;
    int first = 0;
    int last = 0;
};

// How the frame builds the header cells of the fixed rows.
enum class Headers {
    RunningIndex,  // cell (r, c) shows text r * Cols + c
    JoinedPairs,   // row 0, column c shows texts 2c and 2c + 1
    TwoRowPairs,   // cell (r, c) shows text 2c + r
};

struct SheetCase {
    int mmc;
    int version;
    int firstKind;
    int lastKind;
    int fixedRows;
    int fixedCols;
    int cols;
    int rows;
    bool groupCombo;
    bool stationRows;  // rows from the MMC's own line types
    Headers headers;
    std::vector<Column> columns;  // the columns not listed are read only
};

std::vector<Column> CodedRange(int from, int to, int first, int last)
{
    std::vector<Column> columns;
    for (int c = from; c <= to; ++c)
        columns.push_back({c, Cell::Coded, first, last});
    return columns;
}

std::vector<Column> Settings110(int lastColumn)
{
    std::vector<Column> columns = CodedRange(2, lastColumn, 0, 1);
    columns[2] = {4, Cell::Coded, 5, 8};
    return columns;
}

std::vector<Column> Alarms112()
{
    std::vector<Column> columns;
    for (int j = 0; j < 3; ++j) {
        const int c = 4 * j + 2;
        columns.push_back({c, Cell::Coded, 0, 2});
        columns.push_back({c + 1, Cell::Number, 0, 23});
        columns.push_back({c + 2, Cell::Number, 0, 59});
        columns.push_back({c + 3, Cell::Text, 16});
    }
    return columns;
}

std::vector<Column> Messages(int lastMessage, int entries, bool ownText)
{
    std::vector<Column> columns = {{2, Cell::Number, 0, lastMessage}};
    if (ownText)
        columns.push_back({3, Cell::Text, 16});
    for (int i = 1; i <= entries; ++i) {
        const int c = 3 * i + 1;
        columns.push_back({c, Cell::Mark, 0, 3});
        columns.push_back({c + 1, Cell::Part});
        columns.push_back({c + 2, Cell::Number, 0, 59});
    }
    return columns;
}

std::vector<Column> Options120(int cols)
{
    const std::vector<Column> all = {{2, Cell::Coded, 0, 9},   {3, Cell::Coded, 10, 19}, {4, Cell::Coded, 20, 29},
                                     {5, Cell::Coded, 30, 39}, {6, Cell::Coded, 40, 49}, {7, Cell::Number, 0, 99},
                                     {8, Cell::Coded, 50, 59}, {9, Cell::Coded, 60, 69}};
    return std::vector<Column>(all.begin(), all.begin() + (cols - 2));
}

const std::vector<SheetCase>& SheetCases()
{
    using H = Headers;
    static const std::vector<SheetCase> cases = {
        {110, 200, 30, 37, 1, 2, 18, 1, false, true, H::JoinedPairs, Settings110(17)},
        {110, 207, 30, 37, 1, 2, 18, 1, false, true, H::JoinedPairs, Settings110(17)},
        {110, 208, 30, 37, 1, 2, 19, 1, false, true, H::JoinedPairs, Settings110(18)},
        {110, kCurrentVersion, 30, 37, 1, 2, 19, 1, false, true, H::JoinedPairs, Settings110(18)},
        // 1101 is neither loaded nor saved: nothing on it takes a key.
        {1101, 200, 30, 37, 1, 2, 18, 1, false, false, H::JoinedPairs, {}},
        {1101, kCurrentVersion, 30, 37, 1, 2, 18, 1, false, false, H::JoinedPairs, {}},
        {111, kCurrentVersion, 30, 37, 1, 2, 3, 1, false, true, H::RunningIndex, {{2, Cell::Number, 1, 255}}},
        {112, kCurrentVersion, 30, 37, 2, 2, 14, 2, false, true, H::TwoRowPairs, Alarms112()},
        {114, kCurrentVersion, 30, 37, 2, 2, 8, 2, false, true, H::TwoRowPairs,
         {{2, Cell::Number, 1, 99}, {3, Cell::Number, 1, 99}, {4, Cell::Number, 1, 99},
          {5, Cell::Number, 1, 99}, {6, Cell::Number, 1, 99}, {7, Cell::Number, 1, 99}}},
        {115, kCurrentVersion, 30, 33, 2, 2, 19, 2, false, true, H::RunningIndex, Messages(15, 1, false)},
        {115, kCurrentVersion, 34, 37, 2, 2, 19, 2, false, true, H::RunningIndex, Messages(25, 5, false)},
        {1151, kCurrentVersion, 30, 33, 2, 2, 19, 2, false, true, H::RunningIndex, Messages(20, 1, true)},
        {1151, kCurrentVersion, 34, 37, 2, 2, 19, 2, false, true, H::RunningIndex, Messages(30, 5, true)},
        {117, kCurrentVersion, 30, 37, 1, 1, 2, 11, true, true, H::RunningIndex, {{1, Cell::Text, 16}}},
        {118, kCurrentVersion, 30, 37, 2, 1, 10, 7, true, true, H::RunningIndex,
         {{1, Cell::Text, 16}, {2, Cell::Station, 0}, {3, Cell::Text, 18}, {4, Cell::Station, 0},
          {5, Cell::Text, 18}, {6, Cell::Station, 0}, {7, Cell::Text, 18}, {8, Cell::Station, 0},
          {9, Cell::Text, 18}}},
        {119, kCurrentVersion, 30, 37, 1, 2, 5, 1, false, true, H::RunningIndex, CodedRange(2, 4, 0, 1)},
        {120, 200, 30, 37, 1, 2, 5, 1, false, true, H::RunningIndex, Options120(5)},
        {120, 206, 30, 37, 1, 2, 6, 1, false, true, H::RunningIndex, Options120(6)},
        {120, 210, 30, 37, 1, 2, 8, 1, false, true, H::RunningIndex, Options120(8)},
        {120, 303, 30, 37, 1, 2, 8, 1, false, true, H::RunningIndex, Options120(8)},
        {120, 304, 30, 37, 1, 2, 10, 1, false, true, H::RunningIndex, Options120(10)},
        {120, kCurrentVersion, 30, 37, 1, 2, 10, 1, false, true, H::RunningIndex, Options120(10)},
        {121, kCurrentVersion, 30, 37, 1, 2, 3, 1, false, true, H::RunningIndex, {{2, Cell::Coded, 0, 9}}},
        {122, kCurrentVersion, 30, 37, 1, 2, 3, 1, false, true, H::RunningIndex, {{2, Cell::Number, 1, 99}}},
        // 125 takes its rows from table 303, not from line types.
        {125, kCurrentVersion, 30, 37, 1, 2, 6, 1, false, false, H::RunningIndex,
         {{2, Cell::Coded, 0, 9}, {3, Cell::Coded, 20, 29}, {4, Cell::Text, 16}, {5, Cell::Text, 16}}},
    };
    return cases;
}

class Mmc110RowsTest : public ReferenceRowsFixture {
protected:
    // The first applicable row with a rule at the column, as the key filter, the lists and the
    // after-edit step pick it; its rule character, 0 when there is none.
    static int RuleAt(Recordset& rows, int column)
    {
        if (!rows.IsOpen())
            return 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (CurrentRowApplies(rows) && Flag(rows.Text(QStringLiteral("edit_flags")), column) > 0)
                return Flag(rows.Text(QStringLiteral("edit_flags")), column);
        }
        return 0;
    }

    static int Flag(const QString& flags, int column)
    {
        const QString trimmed = flags.trimmed();
        if (column >= trimmed.size() || !trimmed.at(column).isDigit())
            return 0;
        return trimmed.at(column).unicode() - '0';
    }

    static int Part(const QString& parameter, int from, int count)
    {
        return parameter.mid(from, count).trimmed().toInt();
    }
};

TEST_F(Mmc110RowsTest, EverySheetGetsItsLayoutHeadersRowsListsAndRules)
{
    for (const SheetCase& sheet : SheetCases()) {
        for (int kind = sheet.firstKind; kind <= sheet.lastKind; ++kind) {
            UseData(1, kind, sheet.version);
            const QString where =
                QStringLiteral("MMC %1 kind %2 version %3").arg(sheet.mmc).arg(kind).arg(sheet.version);

            Recordset draw = RowsOf(QStringLiteral("sheet_draw"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(draw)) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_rows")), sheet.fixedRows) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_cols")), sheet.fixedCols) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("cols")), sheet.cols) << qPrintable(where);
            EXPECT_EQ(draw.Int(QStringLiteral("rows")), sheet.rows) << qPrintable(where);
            const QString combos = draw.Text(QStringLiteral("combo_flags"));
            EXPECT_EQ(Flag(combos, 0), 1) << qPrintable(where);
            EXPECT_EQ(Flag(combos, 1), sheet.groupCombo ? 1 : 0) << qPrintable(where);
            // A merged header needs one merge character per column and per row after the mode.
            if (Flag(draw.Text(QStringLiteral("merge_flag")), 0) != 0)
                EXPECT_EQ(draw.Text(QStringLiteral("MergeCells")).size(), 1 + sheet.cols + sheet.rows)
                    << qPrintable(where);

            Recordset texts = RowsOf(QStringLiteral("mmc_text"), sheet.mmc);
            for (int r = 0; r < sheet.fixedRows; ++r) {
                for (int c = 0; c < sheet.cols; ++c) {
                    int id = r * sheet.cols + c;
                    if (sheet.headers == Headers::JoinedPairs)
                        id = 2 * c;
                    else if (sheet.headers == Headers::TwoRowPairs)
                        id = 2 * c + r;
                    EXPECT_FALSE(GetTextById(texts, id).isEmpty())
                        << qPrintable(where) << " header row " << r << " column " << c;
                }
            }
            // The second line of each setting of 110 and 1101 too: the print file joins both.
            if (sheet.headers == Headers::JoinedPairs) {
                for (int c = sheet.fixedCols; c < sheet.cols; ++c)
                    EXPECT_FALSE(GetTextById(texts, 2 * c + 1).isEmpty()) << qPrintable(where) << " column " << c;
            }
            EXPECT_FALSE(GetTextById(texts, 300).isEmpty()) << qPrintable(where);
            if (sheet.groupCombo) {
                EXPECT_FALSE(GetTextById(texts, 301).isEmpty()) << qPrintable(where);
                Recordset lists = RowsOf(QStringLiteral("excep_info"), sheet.mmc);
                ASSERT_TRUE(FirstApplicable(lists)) << qPrintable(where);
                EXPECT_EQ(lists.Int(QStringLiteral("list_kind"), -1), 1) << qPrintable(where);
            }

            if (sheet.stationRows) {
                Recordset lineType = RowsOf(QStringLiteral("LineType"), sheet.mmc);
                ASSERT_TRUE(FirstApplicable(lineType)) << qPrintable(where);
                EXPECT_GT(lineType.Int(QStringLiteral("type_cnt")), 0) << qPrintable(where);
            }

            Recordset keys = RowsOf(QStringLiteral("KeyPressEdit"), sheet.mmc);
            ASSERT_TRUE(FirstApplicable(keys)) << qPrintable(where);
            Recordset lists = RowsOf(QStringLiteral("BeforeEdit"), sheet.mmc);
            Recordset checks = RowsOf(QStringLiteral("AfterEdit"), sheet.mmc);
            Recordset items = RowsOf(QStringLiteral("item_english"), sheet.mmc);
            std::map<int, Column> byColumn;
            for (const Column& column : sheet.columns)
                byColumn[column.column] = column;

            for (int c = 0; c < sheet.cols; ++c) {
                const QString at = where + QStringLiteral(" column %1").arg(c);
                const auto found = byColumn.find(c);
                const int keyClass = RuleAt(keys, c);
                if (found == byColumn.end()) {
                    EXPECT_EQ(keyClass, 0) << qPrintable(at);
                    continue;
                }
                const Column& column = found->second;
                ASSERT_GT(keyClass, 0) << qPrintable(at);
                const int maxLength = int(keys.Int(QStringLiteral("max_len_%1").arg(c)));
                EXPECT_GT(maxLength, 0) << qPrintable(at);
                const int list = RuleAt(lists, c);
                const QString listRange = list > 0 ? lists.Text(QStringLiteral("list_param_%1").arg(c)) : QString();
                const int check = RuleAt(checks, c);
                const QString checkParameter =
                    check > 0 ? checks.Text(QStringLiteral("check_param_%1").arg(c)) : QString();

                switch (column.cell) {
                case Cell::Coded:
                case Cell::Mark: {
                    ASSERT_EQ(list, 2) << qPrintable(at);
                    EXPECT_EQ(Part(listRange, 0, 3), column.first) << qPrintable(at);
                    EXPECT_EQ(Part(listRange, 3, 3), column.last) << qPrintable(at);
                    // Every offered text turns back into its own id when saved: a text shared by
                    // two ids would store the other one, outside its column's block.
                    int offered = 0;
                    for (int id = column.first; id <= column.last; ++id) {
                        const QString text = GetTextById(items, id);
                        if (text.isEmpty())
                            continue;
                        ++offered;
                        EXPECT_EQ(GetIdByText(items, text), id) << qPrintable(at) << " \"" << qPrintable(text) << '"';
                        // A mark is one character; its list also offers the none text.
                        if (column.cell == Cell::Coded)
                            EXPECT_LE(text.size(), maxLength) << qPrintable(at);
                    }
                    EXPECT_GE(offered, 2) << qPrintable(at);
                    // A mark needs the rule run that empties its entry when it changes.
                    if (column.cell == Cell::Mark)
                        EXPECT_GT(check, 0) << qPrintable(at);
                    break;
                }
                case Cell::Number:
                    EXPECT_EQ(keyClass, 2) << qPrintable(at);
                    ASSERT_EQ(check, 2) << qPrintable(at);
                    EXPECT_EQ(Part(checkParameter, 0, 4), column.first) << qPrintable(at);
                    EXPECT_EQ(Part(checkParameter, 4, 4), column.last) << qPrintable(at);
                    EXPECT_EQ(QString::number(column.last).size(), maxLength) << qPrintable(at);
                    break;
                case Cell::Text:
                    EXPECT_EQ(maxLength, column.first) << qPrintable(at);
                    // 118 checks its texts in its own entry rule.
                    if (sheet.mmc != 118) {
                        EXPECT_EQ(check, 5) << qPrintable(at);
                        EXPECT_EQ(checkParameter.trimmed().toInt(), column.first) << qPrintable(at);
                    }
                    break;
                case Cell::Station: {
                    EXPECT_EQ(keyClass, 2) << qPrintable(at);
                    ASSERT_EQ(list, 1) << qPrintable(at);
                    EXPECT_EQ(listRange.trimmed().toInt(), column.first) << qPrintable(at);
                    Recordset domain = RowsOf(QStringLiteral("LineType"), column.first);
                    ASSERT_TRUE(FirstApplicable(domain)) << qPrintable(at);
                    EXPECT_GT(domain.Int(QStringLiteral("type_cnt")), 0) << qPrintable(at);
                    break;
                }
                case Cell::Part:
                    // The month names after a date mark come from the list rule of the column;
                    // the hour range and the rule that ties the entry together need a check.
                    EXPECT_GE(maxLength, 3) << qPrintable(at);
                    EXPECT_GT(list, 0) << qPrintable(at);
                    EXPECT_GT(check, 0) << qPrintable(at);
                    break;
                case Cell::Shown:
                    break;
                }
            }
        }
    }
}

// A station without a record shows the defaults; saving them must give the codes a cleared
// cell would give, inside the column's block of ids.
TEST_F(Mmc110RowsTest, DefaultTextsAreValuesTheirColumnsTake)
{
    for (const int version : {207, kCurrentVersion}) {
        UseData(1, 30, version);
        Recordset items = RowsOf(QStringLiteral("item_english"), 110);
        Recordset defaults = RowsOf(QStringLiteral("default_english"), 110);
        const int lastColumn = version >= 208 ? 18 : 17;
        for (int c = 2; c <= lastColumn; ++c) {
            const QString text = GetDefaultText(defaults, c, 1, 0, false);
            ASSERT_FALSE(text.isEmpty()) << version << " column " << c;
            const int id = GetIdByText(items, text);
            if (c == 4)
                EXPECT_TRUE(id >= 5 && id <= 8) << version << " column " << c << " " << id;
            else
                EXPECT_TRUE(id >= 0 && id <= 1) << version << " column " << c << " " << id;
        }
    }
    UseData(1, 30, kCurrentVersion);
    Recordset defaults = RowsOf(QStringLiteral("default_english"), 114);
    const int shown[] = {5, 5, 5, 14, 14, 14};
    for (int c = 2; c <= 7; ++c)
        EXPECT_EQ(GetDefaultText(defaults, c, 1, 0, false), QString::number(shown[c - 2])) << c;
}

// The ids the loaders and print files show for an unset value, by country.
TEST_F(Mmc110RowsTest, UnsetCodesHaveTheirTexts)
{
    struct Case {
        int mmc;
        int country;
        std::vector<int> present;
        std::vector<int> absent;
    };
    const Case cases[] = {
        {110, 1, {0, 5}, {}},
        {1101, 1, {0, 5}, {}},
        {112, 1, {0}, {}},
        {119, 1, {0}, {}},
        {120, 1, {0, 10, 20, 31, 40, 50, 60}, {}},
        {121, 1, {0, 1}, {8}},
        // Country 18 shows id 8 for an unset station; the print file still prints id 1.
        {121, 18, {0, 1, 8}, {}},
        {125, 1, {0, 20}, {}},
    };
    for (const Case& c : cases) {
        UseData(c.country, 30, kCurrentVersion);
        Recordset items = RowsOf(QStringLiteral("item_english"), c.mmc);
        for (const int id : c.present)
            EXPECT_FALSE(GetTextById(items, id).isEmpty()) << c.mmc << " country " << c.country << " id " << id;
        for (const int id : c.absent)
            EXPECT_TRUE(GetTextById(items, id).isEmpty()) << c.mmc << " country " << c.country << " id " << id;
    }
}

// The print lines and the preview pad texts to fixed widths: a wider text pushes the rest of
// the line out of its columns.
TEST_F(Mmc110RowsTest, TextsFitTheFieldsTheyArePaddedTo)
{
    UseData(1, 34, kCurrentVersion);
    const auto text = [this](const char* table, int mmc, int id) {
        Recordset rows = RowsOf(QString::fromLatin1(table), mmc);
        return GetTextById(rows, id);
    };
    for (const int mmc : {110, 1101}) {
        for (int k = 1; k <= (mmc == 110 ? 17 : 16); ++k) {
            const QString first = text("mmc_text", mmc, 2 * k + 2);
            const QString second = text("mmc_text", mmc, 2 * k + 3);
            EXPECT_LE((first + QLatin1Char('_') + second).size(), 20) << mmc << " setting " << k;
            EXPECT_LE((first + QLatin1Char(' ') + second).size(), 16) << mmc << " setting " << k;
        }
        for (const int id : {0, 1, 5, 6, 7, 8})
            EXPECT_LE(text("item_english", mmc, id).size(), 27 - 16 - 2) << mmc << " " << id;
    }
    // 112: the type text is padded to 5 in the preview, "Type(" + text + ")" to 15 in the file.
    for (const int id : {0, 1, 2})
        EXPECT_LE(text("item_english", 112, id).size(), 5) << id;
    EXPECT_LE(text("mmc_text", 112, 13).size() + 7, 15);
    // 119 prints the first three characters of each heading: they tell the settings apart.
    QStringList prefixes;
    for (const int id : {2, 3, 4}) {
        const QString prefix = text("mmc_text", 119, id).left(3);
        EXPECT_FALSE(prefixes.contains(prefix)) << qPrintable(prefix);
        prefixes << prefix;
    }
    for (const int id : {0, 1})
        EXPECT_LE(text("item_english", 119, id).size() + 5, 20) << id;
    // 120: caption, " : " and item text in 35 characters.
    for (int j = 1; j <= 2; ++j) {
        for (int id = 10 * j; id < 10 * j + 10; ++id)
            EXPECT_LE((text("mmc_text", 120, j + 2) + QStringLiteral(" : ") + text("item_english", 120, id)).size(), 35)
                << id;
    }
    // 121 in 17 characters of the file and 15 of the preview.
    for (const int country : {1, 18}) {
        UseData(country, 34, kCurrentVersion);
        for (int id = 0; id <= 9; ++id)
            EXPECT_LE(text("item_english", 121, id).size(), 15) << country << " " << id;
    }
    UseData(1, 34, kCurrentVersion);
    // 125: item texts of the first line in 23, headings of the preview in 9 and 16.
    for (const int id : {0, 1, 20, 21})
        EXPECT_LE(text("item_english", 125, id).size(), 23) << id;
    EXPECT_LE(text("mmc_text", 125, 2).size(), 9);
    EXPECT_LE(text("mmc_text", 125, 3).size(), 16);
    EXPECT_LE(text("mmc_text", 125, 4).size(), 9);
    EXPECT_LE(text("mmc_text", 125, 5).size(), 16);
    EXPECT_LE(text("mmc_text", 125, 4).size() + 3 + 16, 31);
}

// The mark lists of the program message sheets: "/" marks a date, and the entry that stands for
// no entry must read as the text the saver takes for none.
TEST_F(Mmc110RowsTest, ProgramMessageMarks)
{
    Database lang;
    ASSERT_TRUE(lang.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb")));
    Recordset none = lang.OpenQuery(QStringLiteral("SELECT english FROM lang_table WHERE lang_id = ?"),
                                    {qlonglong(kNoValueText)});
    ASSERT_TRUE(none.IsOpen() && !none.Eof());
    for (const int mmc : {115, 1151}) {
        for (const int kind : {31, 35}) {
            UseData(1, kind, kCurrentVersion);
            Recordset items = RowsOf(QStringLiteral("item_english"), mmc);
            QStringList marks;
            for (int id = 0; id <= 3; ++id)
                marks << GetTextById(items, id);
            EXPECT_TRUE(marks.contains(QStringLiteral("/"))) << mmc << " " << kind;
            EXPECT_TRUE(marks.contains(none.Text(0).trimmed())) << mmc << " " << kind;
            // An entry keeps one mark character.
            for (const QString& mark : marks) {
                if (mark != none.Text(0).trimmed())
                    EXPECT_EQ(mark.size(), 1) << mmc << " \"" << qPrintable(mark) << '"';
            }
        }
    }
}

// The default texts of the tenants' messages fill a message of table 715 (16 bytes).
TEST_F(Mmc110RowsTest, DefaultMessagesOfTheMessageList)
{
    for (const int kind : {30, 34}) {
        UseData(1, kind, kCurrentVersion);
        Recordset defaults = RowsOf(QStringLiteral("default_english"), 715);
        const int last = kind == 30 ? 15 : 25;
        for (int m = 1; m <= last; ++m) {
            const QString text = GetDefaultText(defaults, m, 1, 0, false);
            EXPECT_FALSE(text.isEmpty()) << kind << " message " << m;
            EXPECT_EQ(CutToByteLength(text, 16), text) << kind << " message " << m;
        }
    }
}

TEST_F(Mmc110RowsTest, PrintLabelTexts)
{
    Database lang;
    ASSERT_TRUE(lang.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb")));
    for (const int id : {8004, 8125, 8126, 8127, 8257, 8258, 8317, 8490, 8676, kNoValueText}) {
        Recordset row = lang.OpenQuery(QStringLiteral("SELECT english FROM lang_table WHERE lang_id = ?"),
                                       {qlonglong(id)});
        ASSERT_TRUE(row.IsOpen());
        ASSERT_FALSE(row.Eof()) << id;
        EXPECT_FALSE(row.Text(0).trimmed().isEmpty()) << id;
        row.MoveNext();
        EXPECT_TRUE(row.Eof()) << "text " << id << " is installed twice";
    }
}

// 1101 keeps the columns of the first layout of 110 in every template: no version step
// rebuilds it, so a converted file and a new one hold the same table. It sits in the tree
// and the print list without a message id.
TEST_F(Mmc110RowsTest, Table1101KeepsTheColumnsOfTheFirstLayoutOf110)
{
    const auto columns = [](const char* path, const char* table) {
        QStringList names;
        Database db;
        if (!db.OpenImmutable(QString::fromLatin1(path)))
            return names;
        Recordset info = db.OpenQuery(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table)));
        for (; info.IsOpen() && !info.Eof(); info.MoveNext())
            names << info.Text(0);
        return names;
    };
    const QStringList first = columns(TLM_DATA_DIR "/TLMK70P_org.mdb", "110");
    ASSERT_EQ(first.size(), 17);
    EXPECT_EQ(columns(TLM_DATA_DIR "/TLMK70P_org.mdb", "1101"), first);
    EXPECT_EQ(columns(TLM_DATA_DIR "/TLMK70P.mdb", "1101"), first);
    EXPECT_EQ(columns(TLM_DATA_DIR "/TLMK70P.mdb", "110").size(), 18);

    Recordset tree = m_db.OpenQuery(QStringLiteral("SELECT * FROM TREE_TEXT WHERE mmc_no = 1101"));
    ASSERT_TRUE(tree.IsOpen());
    ASSERT_FALSE(tree.Eof());
    EXPECT_EQ(tree.Int(QStringLiteral("msg_id"), -1), 0);
    EXPECT_EQ(tree.Int(QStringLiteral("flag")) & 3, 3);
}

}  // namespace
}  // namespace tlm
