// The workbook reader: cell texts as the spreadsheet shows them from .xlsx and .xls,
// references and ranges, and files that are no workbook.

#include "tools/import/Workbook.h"

#include "ImportWorkbooks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace tlm::test {
namespace {

class WorkbookTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Writes the parts as a zip and opens it.
    void OpenParts(Workbook& book, const QVector<std::pair<QString, QByteArray>>& parts)
    {
        const QString path = PathOf(QStringLiteral("parts.xlsx"));
        ASSERT_TRUE(WriteZip(path, parts));
        ASSERT_TRUE(book.Open(path));
    }

    QTemporaryDir m_dir;
};

TEST_F(WorkbookTest, NumbersReadInTheirShortestForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.0, "12"},
        {12.5, "12.5"},
        {-7.0, "-7"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},                    // 15 significant digits, as shown
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {45352.75, "45352.75"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Workbook::FormatNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(WorkbookTest, CellReferences)
{
    const struct {
        const char* text;
        bool ok;
        int row;
        int col;
    } cases[] = {
        {"A1", true, 1, 1},
        {"a1", true, 1, 1},
        {"$B$3", true, 3, 2},
        {"B$3", true, 3, 2},
        {"AB12", true, 12, 28},
        {"XFD1048576", true, 1048576, 16384},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"A", false, 0, 0},
        {"1A", false, 0, 0},
        {" A1", false, 0, 0},
        {"A1 ", false, 0, 0},
        {"A$$1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(Workbook::ParseCellReference(QString::fromLatin1(c.text), Workbook::kMaxXlsxRows,
                                               Workbook::kMaxXlsxCols, &row, &col),
                  c.ok)
            << c.text;
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(col, c.col) << c.text;
        }
    }
}

TEST_F(WorkbookTest, XlsxValuesOfEveryKind)
{
    const QString path = PathOf(QStringLiteral("values.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(workbook, "Values");
    workbook_add_worksheet(workbook, "Second sheet");
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm");
    worksheet_write_string(ws, 0, 0, "text", nullptr);
    worksheet_write_number(ws, 0, 1, 12.0, nullptr);
    worksheet_write_number(ws, 0, 2, 12.5, nullptr);
    worksheet_write_boolean(ws, 0, 3, 1, nullptr);
    worksheet_write_boolean(ws, 0, 4, 0, nullptr);
    lxw_datetime when = {2024, 3, 1, 18, 0, 0};
    worksheet_write_datetime(ws, 1, 0, &when, dateFormat);
    worksheet_write_formula_num(ws, 1, 1, "=B1*2", nullptr, 24);
    worksheet_write_formula_str(ws, 1, 2, "=A1&\"s\"", nullptr, "texts");
    worksheet_write_string(ws, 1, 3, "Zo\xC3\xAB", nullptr);
    worksheet_write_string(ws, 2, 0, "0123", nullptr);
    worksheet_write_string(ws, 2, 1, "  padded  ", nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    Workbook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("Values"), QStringLiteral("Second sheet")}));
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {1, 1, "text"},   {1, 2, "12"},        {1, 3, "12.5"},  {1, 4, "True"},
        {1, 5, "False"},  {2, 1, "45352.75"},  {2, 2, "24"},    {2, 3, "texts"},
        {2, 4, "Zo\xC3\xAB"}, {3, 1, "0123"},  {3, 2, "  padded  "},
        {3, 3, ""},       {9, 9, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(book.CellText(0, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(book.CellText(1, 1, 1), QString());
    EXPECT_EQ(book.CellText(2, 1, 1), QString());  // no such sheet
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
}

TEST_F(WorkbookTest, XlsxInlineStringsOfAConstantMemoryWorkbook)
{
    const QString path = PathOf(QStringLiteral("inline.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = nullptr;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(ws, 0, 0, "inline", nullptr);
    worksheet_write_number(ws, 0, 1, 7, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    Workbook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("inline"));
    EXPECT_EQ(book.CellText(0, 1, 2), QStringLiteral("7"));
}

TEST_F(WorkbookTest, XlsxFormsOtherWritersUse)
{
    // Cells without positions follow the one before; rich text joins its runs without the
    // phonetic guide; error values, string results and ISO dates.
    const QByteArray sheet =
        "<row r=\"2\"><c t=\"s\"><v>0</v></c><c><v>5</v></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c>"
        "<c t=\"str\"><f>A2</f><v>from formula</v></c></row>"
        "<row><c t=\"inlineStr\"><is><r><t>in</t></r><r><t xml:space=\"preserve\">line </t></r></is></c>"
        "<c t=\"d\"><v>2024-03-01T18:00:00</v></c><c t=\"s\"><v>7</v></c><c t=\"b\"><v>1</v></c></row>";
    const QByteArray strings =
        "<si><r><t>Ka</t></r><r><t>mi</t></r><rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>";
    Workbook book;
    OpenParts(book, MinimalXlsxParts(sheet, strings));
    EXPECT_EQ(book.SheetNames(), QStringList{QStringLiteral("Data")});
    EXPECT_EQ(book.CellText(0, 2, 1), QStringLiteral("Kami"));
    EXPECT_EQ(book.CellText(0, 2, 2), QStringLiteral("5"));
    EXPECT_EQ(book.CellText(0, 2, 5), QStringLiteral("#N/A"));
    EXPECT_EQ(book.CellText(0, 2, 6), QStringLiteral("from formula"));
    EXPECT_EQ(book.CellText(0, 3, 1), QStringLiteral("inline "));
    EXPECT_EQ(book.CellText(0, 3, 2), QStringLiteral("45352.75"));
    EXPECT_EQ(book.CellText(0, 3, 3), QString());  // a string index beyond the table
    EXPECT_EQ(book.CellText(0, 3, 4), QStringLiteral("True"));
}

TEST_F(WorkbookTest, XlsxChartSheetsAreNotListed)
{
    auto parts = MinimalXlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    for (auto& [name, content] : parts) {
        if (name == QLatin1String("xl/workbook.xml"))
            content.replace("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>",
                            "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId9\"/>"
                            "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>");
        if (name == QLatin1String("xl/_rels/workbook.xml.rels"))
            content.replace("</Relationships>",
                            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>");
    }
    Workbook book;
    OpenParts(book, parts);
    EXPECT_EQ(book.SheetNames(), QStringList{QStringLiteral("Data")});
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("1"));
}

TEST_F(WorkbookTest, XlsValuesOfEveryKind)
{
    Workbook book;
    ASSERT_TRUE(book.Open(XlsFixture(QStringLiteral("cells.xls"))));
    EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("Values"), QStringLiteral("Second sheet")}));
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {1, 1, "text"},
        {1, 2, "12"},
        {1, 3, "12.5"},
        {1, 4, "-7"},
        {1, 5, "0.1"},
        {2, 1, "123456789012345"},
        {2, 2, "1E+20"},
        {2, 3, "Zo\xC3\xAB \xEC\x95\x88\xEB\x85\x95"},
        {2, 4, "  padded  "},
        {3, 1, "45352"},
        {3, 2, "45352.75"},
        {3, 3, "1"},  // the library reads a boolean as its number
        {4, 1, "0123"},
        {6, 6, "far"},
        {6, 7, ""},
        {7, 1, ""},
        {65536, 256, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(book.CellText(0, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(book.CellText(1, 1, 1), QStringLiteral("second"));
    EXPECT_EQ(book.CellText(0, 1, 1), QStringLiteral("text"));  // back to the first sheet
    EXPECT_EQ(book.LastStatus(), Workbook::Status::Ok);
}

TEST_F(WorkbookTest, RangesOfTwoReferences)
{
    Workbook book;
    ASSERT_TRUE(book.Open(XlsFixture(QStringLiteral("cells.xls"))));
    const struct {
        const char* sheet;
        const char* start;
        const char* end;
        bool ok;
        int top, left, rows, cols;
    } cases[] = {
        {"Values", "A1", "C4", true, 1, 1, 4, 3},
        {"values", "C4", "A1", true, 1, 1, 4, 3},      // sheet name in any case, corners swapped
        {"Values", "$B$2", "b2", true, 2, 2, 1, 1},
        {"Values", "A1:B2", "D1", true, 1, 1, 2, 4},
        {"Second sheet", "A1", "A1", true, 1, 1, 1, 1},
        {"Values", "IV65536", "IV65536", true, 65536, 256, 1, 1},
        {"Values", "IW1", "IW1", false, 0, 0, 0, 0},    // beyond the 256 columns of .xls
        {"Values", "A", "B2", false, 0, 0, 0, 0},
        {"Values", "A1:B2:C3", "A1", false, 0, 0, 0, 0},
        {"Values", "A1", "", false, 0, 0, 0, 0},
        {"Missing", "A1", "B2", false, 0, 0, 0, 0},
        {"", "A1", "B2", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WorkbookRange range;
        const bool ok = book.ResolveRange(QString::fromLatin1(c.sheet), QString::fromLatin1(c.start),
                                          QString::fromLatin1(c.end), &range);
        EXPECT_EQ(ok, c.ok) << c.sheet << " " << c.start << " " << c.end;
        if (!ok) {
            EXPECT_EQ(book.LastStatus(), Workbook::Status::BadReference) << c.start;
            continue;
        }
        EXPECT_EQ(range.top, c.top) << c.start;
        EXPECT_EQ(range.left, c.left) << c.start;
        EXPECT_EQ(range.rows, c.rows) << c.start;
        EXPECT_EQ(range.cols, c.cols) << c.start;
    }
}

TEST_F(WorkbookTest, FilesThatAreNoWorkbook)
{
    const QString text = PathOf(QStringLiteral("notes.xlsx"));
    const QString badZip = PathOf(QStringLiteral("cut.xlsx"));
    const QString otherZip = PathOf(QStringLiteral("other.xlsx"));
    const QString badXls = PathOf(QStringLiteral("cut.xls"));
    const QString empty = PathOf(QStringLiteral("empty.xls"));
    const QString brokenXml = PathOf(QStringLiteral("broken.xlsx"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Number,Name\r\n101,Reception\r\n");
    }
    ASSERT_TRUE(WriteXlsx(badZip, {{QStringLiteral("S"), {{QStringLiteral("x")}}}}));
    {
        QFile f(badZip);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 2);
    }
    ASSERT_TRUE(WriteZip(otherZip, {{QStringLiteral("readme.txt"), "hello"}}));
    {
        QFile in(XlsFixture(QStringLiteral("cells.xls")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(badXls);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(1500));
    }
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto parts = MinimalXlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c>");  // row never closed
    ASSERT_TRUE(WriteZip(brokenXml, parts));

    for (const QString& path : {text, badZip, otherZip, badXls, empty}) {
        Workbook book;
        EXPECT_FALSE(book.Open(path)) << path.toStdString();
        EXPECT_EQ(book.LastStatus(), Workbook::Status::NotWorkbook) << path.toStdString();
        EXPECT_TRUE(book.SheetNames().isEmpty());
        EXPECT_EQ(book.CellText(0, 1, 1), QString());
    }
    Workbook missing;
    EXPECT_FALSE(missing.Open(PathOf(QStringLiteral("nowhere.xlsx"))));
    EXPECT_EQ(missing.LastStatus(), Workbook::Status::NotFound);

    // A sheet part that isn't well-formed opens (its list is fine) and fails when read.
    Workbook broken;
    ASSERT_TRUE(broken.Open(brokenXml));
    EXPECT_EQ(broken.CellText(0, 1, 1), QString());
    EXPECT_EQ(broken.LastStatus(), Workbook::Status::NotWorkbook);
}

}  // namespace
}  // namespace tlm::test
