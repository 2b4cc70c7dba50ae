#pragma once
// The two format readers behind Workbook (Workbook.h), each in its own file.

#include "tools/import/Workbook.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tlm {

// What a reader's read of a range ended with, and for a refusal, what it names.
struct RangeRead {
    Workbook::Status status = Workbook::Status::Ok;
    Workbook::Problem problem;
    QString tooLargePart;
};

struct Workbook::Reader {
    virtual ~Reader() = default;
    virtual QStringList SheetNames() const = 0;
    virtual int MaxRows() const = 0;
    virtual int MaxCols() const = 0;
    // Reads the range's cells into *cells (range.rows lists of range.cols texts, already
    // sized and empty); the problem's sheet name is filled in by the caller.
    virtual RangeRead ReadRange(const WorkbookRange& range, QVector<QStringList>* cells,
                                const Workbook::Progress& progress) = 0;
};

// Serial number of a date and time (days since 1899-12-30, or since 1904-01-01 in the 1904
// date system, the time as the fraction of a day); false for a text that is no date.
// Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS[.fff]" and "HH:MM:SS".
bool DateTextToSerial(const QString& text, bool date1904, double* serial);

// A reader of the file, or nothing with the status (and for TooLarge, the part) set.
std::unique_ptr<Workbook::Reader> OpenXlsxReader(const QString& path, Workbook::Status* status,
                                                 QString* tooLargePart);
std::unique_ptr<Workbook::Reader> OpenXlsReader(const QString& path, Workbook::Status* status);

}  // namespace tlm
