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
//
// A range is read in one pass over its sheet: an .xlsx sheet part is parsed as it streams
// out of the zip up to the range's last row, and past it only its row numbers are looked at
// (rows must come in order to the sheet's end, or a row of the range could come after it);
// only the shared texts the range's cells point to are kept. The file is read exactly or
// refused: a row or cell position the format can't hold, rows out of order, a cell that
// points to a shared text the workbook doesn't hold, or a cell text longer than a cell
// holds (kMaxCellChars) refuse the read and name the cell (CellRefusal()); nothing is
// guessed. A part of an .xlsx larger than the bounds below is refused before anything is
// read from it, and so is one that holds a single run of text or markup longer than
// kMaxXmlTokenBytes: the memory of a read stays bounded whatever the file holds.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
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
        TooLarge,       // a part of the workbook is beyond the bounds of the import
        BadCell,        // a cell or row of the sheet can't be read exactly (Problem())
        Cancelled,      // the progress callback stopped the read
    };

    // What is wrong with the cell or row a BadCell status names.
    enum class CellProblem {
        None,
        RowNumber,      // a row number that isn't one (0, a text, beyond the last row)
        RowOrder,       // a row that comes after a row of a higher number
        CellPosition,   // a cell reference that isn't one, lies in another row, or goes back
        SharedText,     // a cell that points to a shared text the workbook doesn't hold
        TextLength,     // a cell whose text is longer than kMaxCellChars
    };
    struct Problem {
        CellProblem what = CellProblem::None;
        QString sheet;  // the sheet's name
        QString cell;   // the cell ("B7"), or the row ("7") for a problem of a whole row
        qint64 index = -1;   // SharedText: the text number the cell points to
    };

    // Largest sheet the formats hold.
    static constexpr int kMaxXlsxRows = 1048576;
    static constexpr int kMaxXlsxCols = 16384;
    static constexpr int kMaxXlsRows = 65536;
    static constexpr int kMaxXlsCols = 256;
    // Longest text a cell holds, in characters (UTF-16 units), as in the spreadsheet.
    static constexpr int kMaxCellChars = 32767;

    // Largest parts of an .xlsx the import reads (as the zip gives their sizes, and as
    // they stream out of it): a worksheet, the shared texts, and every other part (the
    // workbook and the relationships). A million rows of ten cells fit in the first.
    static constexpr qint64 kMaxSheetPartBytes = 1024LL * 1024 * 1024;
    static constexpr qint64 kMaxStringsPartBytes = 512LL * 1024 * 1024;
    static constexpr qint64 kMaxOtherPartBytes = 16LL * 1024 * 1024;
    // Longest run of one text, comment or tag in a streamed part, in bytes: room for a cell
    // of kMaxCellChars characters written as character references.
    static constexpr qint64 kMaxXmlTokenBytes = 4LL * 1024 * 1024;

    // Told now and then while a range is read: how far the read is (done of total, in
    // bytes of the sheet); returns false to stop the read (Status Cancelled).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Opens the file and reads its list of worksheets (chart sheets are not listed).
    // False with Status NotFound, NotWorkbook or TooLarge (TooLargePart() names it).
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const;
    Status LastStatus() const { return m_status; }
    // The part a TooLarge status names.
    QString TooLargePart() const { return m_tooLargePart; }
    // The cell a BadCell status names.
    const Problem& CellRefusal() const { return m_problem; }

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

    // The texts of the range's cells, row by row: (*cells)[i][k] is the cell in row
    // range.top + i and column range.left + k ("" for an empty cell). False with Status
    // NotWorkbook (the sheet can't be parsed), BadCell, TooLarge or Cancelled; *cells is
    // then left empty.
    bool ReadRange(const WorkbookRange& range, QVector<QStringList>* cells, const Progress& progress = {});

    // Text of one cell (a range of one); "" for an empty cell and for a position outside
    // the sheet, and when the read fails (see ReadRange for the status).
    QString CellText(int sheet, int row, int col);

    // The text of a number as a cell shows it: whole numbers below 1E+15 without a point,
    // otherwise 15 significant digits without trailing zeros, in exponent form ("1E+20",
    // "1E-05") below 0.0001 and from 1E+15.
    static QString FormatNumber(double value);
    // A cell reference ("AB12", "$ab$12") to its row and column; false for anything else,
    // for column 0 or row 0, and beyond maxRows / maxCols.
    static bool ParseCellReference(const QString& text, int maxRows, int maxCols, int* row,
                                   int* col);
    // The letters of a column as a spreadsheet shows them (1 "A", 28 "AB").
    static QString ColumnLetters(int col);
    // A cell's reference as a spreadsheet shows it ("AB12").
    static QString CellName(int row, int col);

    struct Reader;

private:
    std::unique_ptr<Reader> m_reader;
    Status m_status = Status::Ok;
    QString m_tooLargePart;
    Problem m_problem;
};

}  // namespace tlm
