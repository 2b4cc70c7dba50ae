/*
 * Opens a spreadsheet file by its leading bytes, not by its name, and reads cells of it as text
 * through one of two readers, for .xlsx or .xls. Open must succeed before there is anything to
 * read; ResolveRange then turns a sheet name and cell references into a numeric range, which
 * ReadRange hands to the reader. The outcome of Open, ResolveRange and ReadRange is kept in a
 * shared status, so a later call overwrites an earlier result. Rows and columns count from 1,
 * sheets from 0. The date, number and cell-name conversions need no open workbook.
 */
#include "tools/import/Workbook.h"

#include "tools/import/WorkbookReader.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace tlm {

namespace {

// The first bytes of a zip file (an .xlsx) and of a compound document (an .xls).
const QByteArray kZipMagic("PK\x03\x04", 4);
const QByteArray kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

}  // namespace

// Turns "yyyy-MM-dd", "hh:mm:ss" or both, joined by T or a blank, into a day count with the time
// as its fraction. On false, *serial is left untouched.
bool DateTextToSerial(const QString& text, bool date1904, double* serial)
{
    // Both halves of the pattern are optional, so an empty text matches too and is turned away
    // separately below.
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:(?:^|[T ])(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?)?$)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return false;
    double days = 0;
    if (m.hasCaptured(1)) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return false;
        // With 30 December 1899 as day 0, 1 March 1900 comes to 61; 28 February comes to 60 and is
        // lowered to 59, leaving 60 for the day that never was.
        const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        days = static_cast<double>(epoch.daysTo(date));
        // The 1900 system counts a 29 February 1900 that never was: serials before 1 March
        // 1900 are one lower.
        if (!date1904 && date < QDate(1900, 3, 1))
            days -= 1;
    }
    if (m.hasCaptured(4)) {
        const int h = m.captured(4).toInt();
        const int mi = m.captured(5).toInt();
        const int s = m.captured(6).toInt();
        if (h > 23 || mi > 59 || s > 59)
            return false;
        double seconds = h * 3600.0 + mi * 60.0 + s;
        if (m.hasCaptured(7))
            seconds += (QStringLiteral("0.") + m.captured(7)).toDouble();
        // A time alone gives just the fraction: 18:00:00 is 64800 seconds, so 0.75.
        days += seconds / 86400.0;
    }
    *serial = days;
    return true;
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

// Any earlier workbook is closed first, so a failed Open leaves none open. NotFound stands for
// every failure to open the file for reading.
bool Workbook::Open(const QString& path)
{
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Status::NotFound;
        return false;
    }
    const QByteArray head = file.read(8);
    file.close();
    // Stays as the result when neither signature matches, as no reader is then tried.
    Status status = Status::NotWorkbook;
    if (head.startsWith(kZipMagic))
        m_reader = OpenXlsxReader(path, &status, &m_tooLargePart);
    else if (head == kCompoundMagic)
        m_reader = OpenXlsReader(path, &status);
    m_status = m_reader ? Status::Ok : status;
    return m_reader != nullptr;
}

void Workbook::Close()
{
    m_reader.reset();
    m_status = Status::Ok;
    m_tooLargePart.clear();
    m_problem = {};
}

bool Workbook::IsOpen() const
{
    return m_reader != nullptr;
}

QStringList Workbook::SheetNames() const
{
    return m_reader ? m_reader->SheetNames() : QStringList();
}

int Workbook::SheetIndex(const QString& name) const
{
    const QStringList names = SheetNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Takes "B7" or "$B$7" in either letter case, without blanks around it. *row and *col are set only
// on success.
bool Workbook::ParseCellReference(const QString& text, int maxRows, int maxCols, int* row, int* col)
{
    static const QRegularExpression form(QStringLiteral(R"(^\$?([A-Za-z]{1,3})\$?(\d{1,7})$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // Letters are base-26 digits from A = 1 to Z = 26, so "AB" is 1 * 26 + 2 = 28. Three letters
    // and seven digits at most keep both numbers within an int.
    int c = 0;
    for (QChar ch : m.captured(1))
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    const int r = m.captured(2).toInt();
    if (r < 1 || r > maxRows || c < 1 || c > maxCols)
        return false;
    *row = r;
    *col = c;
    return true;
}

bool Workbook::ResolveRange(const QString& sheetName, const QString& start, const QString& end,
                            WorkbookRange* range)
{
    // Set ahead of the checks so that every early return reports it.
    m_status = Status::BadReference;
    if (!m_reader)
        return false;
    const int sheet = SheetIndex(sheetName);
    if (sheet < 0)
        return false;
    // Start beyond the opposite bounds, so the first cell parsed replaces all four. The result is
    // the box around all cells named, in any order: "C5" and "A2" give top 2, left 1, 4 rows, 3
    // columns.
    int top = kMaxXlsxRows + 1, left = kMaxXlsxCols + 1, bottom = 0, right = 0;
    for (const QString& reference : {start, end}) {
        const QStringList cells = reference.split(QLatin1Char(':'));
        if (cells.size() > 2)
            return false;
        for (const QString& cell : cells) {
            int row = 0, col = 0;
            if (!ParseCellReference(cell, m_reader->MaxRows(), m_reader->MaxCols(), &row, &col))
                return false;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
    }
    range->sheet = sheet;
    range->top = top;
    range->left = left;
    range->rows = bottom - top + 1;
    range->cols = right - left + 1;
    m_status = Status::Ok;
    return true;
}

bool Workbook::ReadRange(const WorkbookRange& range, QVector<QStringList>* cells, const Progress& progress)
{
    cells->clear();
    m_problem = {};
    m_tooLargePart.clear();
    // The size is subtracted from the maximum, not added to the position, so a huge range can't
    // overflow the sum.
    if (!m_reader || range.sheet < 0 || range.sheet >= m_reader->SheetNames().size() || range.top < 1
        || range.left < 1 || range.rows < 1 || range.cols < 1 || range.top > m_reader->MaxRows() - range.rows + 1
        || range.left > m_reader->MaxCols() - range.cols + 1) {
        m_status = Status::BadReference;
        return false;
    }
    // The grid has its full size before the reader runs, so a cell the reader doesn't set stays an
    // empty string.
    cells->fill(QStringList(), range.rows);
    for (QStringList& row : *cells) {
        row.reserve(range.cols);
        for (int k = 0; k < range.cols; ++k)
            row << QString();
    }
    RangeRead read = m_reader->ReadRange(range, cells, progress);
    m_status = read.status;
    // A failed read hands back no partial rows.
    if (m_status != Status::Ok) {
        cells->clear();
        m_problem = read.problem;
        if (m_status == Status::BadCell)
            m_problem.sheet = m_reader->SheetNames().at(range.sheet);
        m_tooLargePart = read.tooLargePart;
        return false;
    }
    return true;
}

// An empty result can mean an empty cell, a position outside the sheet or a failed read. Only
// positions that pass the check reach ReadRange and change the status.
QString Workbook::CellText(int sheet, int row, int col)
{
    if (!m_reader || sheet < 0 || sheet >= m_reader->SheetNames().size() || row < 1 || col < 1
        || row > m_reader->MaxRows() || col > m_reader->MaxCols())
        return {};
    QVector<QStringList> cells;
    if (!ReadRange({sheet, row, col, 1, 1}, &cells))
        return {};
    return cells[0][0];
}

QString Workbook::ColumnLetters(int col)
{
    QString letters;
    // There is no zero digit, hence the - 1: 28 gives B (27 % 26 = 1), then 27 / 26 = 1 gives A,
    // so "AB". Zero or less gives "".
    for (; col > 0; col = (col - 1) / 26)
        letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}

QString Workbook::CellName(int row, int col)
{
    return ColumnLetters(col) + QString::number(row);
}

QString Workbook::FormatNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers below 1e15 fit a qint64 exactly and print without point or exponent.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

}  // namespace tlm
