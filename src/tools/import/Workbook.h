#pragma once
// Workbook: reads the cells of a spreadsheet file for the import, as text.
//
// Two formats: .xlsx (a zip of XML parts, read with minizip and QXmlStreamReader) and the
// legacy .xls of BIFF8, Excel 97 onwards (records in a compound document, read by our own
// code; older and encrypted .xls files are refused). The format is told by the file's
// first bytes, not by its name. The file is only parsed: nothing in it is run, and it is
// never written.
//
// A cell reads as the spreadsheet shows its value:
//  - text as it stands;
//  - numbers in their shortest form with up to 15 significant digits ("12", "12.5",
//    "0.1", "1E+20");
//  - booleans "True" and "False";
//  - dates and times as their serial numbers (days since the workbook's epoch, the time as
//    the fraction of a day);
//  - a formula as its cached value ("" when the file holds none);
//  - an error value as its code ("#N/A");
//  - an empty cell as "".
//
// Rows and columns count from 1, as in the spreadsheet ("B3" is row 3, column 2).

#include <QString>
#include <QStringList>

#include <memory>

namespace tlm {

// The cells of a range: the sheet and the rectangle, all positions from 1.
struct WorkbookRange {
    int sheet = -1;   // index into SheetNames()
    int top = 0;
    int left = 0;
    int rows = 0;
    int cols = 0;
};

class Workbook {
public:
    enum class Status {
        Ok,
        NotFound,       // the file can't be opened
        NotWorkbook,    // the file is no workbook this reader knows, or is damaged
        BadReference,   // a cell reference, range or sheet name that doesn't exist
    };

    // Largest sheet the formats hold.
    static constexpr int kMaxXlsxRows = 1048576;
    static constexpr int kMaxXlsxCols = 16384;
    static constexpr int kMaxXlsRows = 65536;
    static constexpr int kMaxXlsCols = 256;

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Opens the file and reads its list of worksheets (chart sheets are not listed).
    // False with Status NotFound or NotWorkbook.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const;
    Status LastStatus() const { return m_status; }

    QStringList SheetNames() const;
    // Index of the worksheet of that name, compared without regard to case; -1 when none.
    int SheetIndex(const QString& name) const;

    // The range spanned by two references on the named sheet. Each reference is a cell
    // ("B3", "$B$3") or a rectangle of two cells ("B3:D9"); letters in either case. The
    // range is the smallest rectangle holding both. False with Status BadReference when
    // the sheet doesn't exist or a reference isn't one of these forms or lies beyond the
    // last row or column of the format.
    bool ResolveRange(const QString& sheetName, const QString& start, const QString& end,
                      WorkbookRange* range);

    // Text of a cell; "" for an empty cell and for a position outside the sheet. The first
    // read of a sheet parses it: a sheet that can't be parsed reads as empty and sets
    // Status NotWorkbook.
    QString CellText(int sheet, int row, int col);

    // The text of a number as a cell shows it: whole numbers below 1E+15 without a point,
    // otherwise 15 significant digits without trailing zeros, in exponent form ("1E+20",
    // "1E-05") below 0.0001 and from 1E+15.
    static QString FormatNumber(double value);
    // A cell reference ("AB12", "$ab$12") to its row and column; false for anything else,
    // for column 0 or row 0, and beyond maxRows / maxCols.
    static bool ParseCellReference(const QString& text, int maxRows, int maxCols, int* row,
                                   int* col);

    struct Reader;

private:
    std::unique_ptr<Reader> m_reader;
    Status m_status = Status::Ok;
};

}  // namespace tlm
