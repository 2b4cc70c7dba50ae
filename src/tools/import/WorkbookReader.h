#pragma once
// The two format readers behind Workbook (Workbook.h), each in its own file.

#include "tools/import/Workbook.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tlm {

struct Workbook::Reader {
    virtual ~Reader() = default;
    virtual QStringList SheetNames() const = 0;
    virtual int MaxRows() const = 0;
    virtual int MaxCols() const = 0;
    // Text of a cell (positions from 1); *parsed false when the sheet can't be read.
    virtual QString CellText(int sheet, int row, int col, bool* parsed) = 0;
};

// Serial number of a date and time (days since 1899-12-30, or since 1904-01-01 in the 1904
// date system, the time as the fraction of a day); false for a text that is no date.
// Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS[.fff]" and "HH:MM:SS".
bool DateTextToSerial(const QString& text, bool date1904, double* serial);

std::unique_ptr<Workbook::Reader> OpenXlsxReader(const QString& path, Workbook::Status* status);
std::unique_ptr<Workbook::Reader> OpenXlsReader(const QString& path, Workbook::Status* status);

}  // namespace tlm
