#pragma once
// The steps the print-file writers of the MMC ranges share. A writer's section goes into
// the open print file (print/PrintFile.h) one step after the other; the first step that
// fails (a write, a query that can't be opened) throws PrintStop, which the writer catches
// to end the section there: the lines written so far stay.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace tlm {

// Thrown by a failing step; ends the section of the MMC.
struct PrintStop {};

// Writes the text into the print file as it stands.
void PrintText(const QString& text);
// Writes the text and a line end.
void PrintLine(const QString& text);
// Opens the query (kept in gSql).
Recordset PrintOpen(Database& db, const QString& sql, const SqlParams& params = {});
// The quoted name of an MMC's customer table.
QString PrintTable(int mmc);

// What every section reads of the reference database: the MMC's item texts (gItemTable)
// and its mmc_text captions.
struct PrintTexts {
    Recordset items;
    Recordset captions;
};
PrintTexts OpenPrintTexts(int mmc);

// The frame of a range's print-file writer: opens the MMC's texts and table 724 (plan),
// moves rows to its first record, sets the entry counter gPrintI to 1 and runs the body. A failing step ends the section there;
// the lines written stay.
using PrintSectionBody = std::function<void(PrintTexts& texts, Recordset& plan)>;
void RunPrintSection(Recordset& rows, int mmc, const PrintSectionBody& body);

// Adds an entry to a line of entries and writes the line after every n-th entry (gPrintI
// counts the entries of the section).
void AddPrintEntry(QString& line, const QString& entry, int n);

// ---- Station labels -----------------------------------------------------------------

// The trimmed tenant-1 number of the port in plan (table 724, moved to the port's row); ""
// when it has no row for the port or the number is Null or blank.
QString TenantOneNumber(Recordset& plan, qint64 port);
// "(" + the number right-aligned in four characters + ")".
QString StationTag(const QString& number);
// The tenant heading of a print-file line: "(" + language text 8000 + the tenant number
// (tenantIndex + 1) + ") ".
QString TenantTag(int tenantIndex);
// Walks the rows of a per-port table (port_no in column 0) in their order, as many as they
// count at the start, calling print with each row's tenant-1 number (plan: table 724); rows
// whose port has none are passed over.
void ForEachPrintedPort(Recordset& plan, Recordset& rows, const std::function<void(const QString& number)>& print);
// The rows of a per-port table (port_no in column 0) read in one query ordered by port_no
// and then by what each port's rows are walked in, grouped by port: for each port in that
// order, the positions of the rows that "port_no = port" selects, in the query's order.
struct PortRows {
    qint64 port = 0;
    QVector<int> positions;
};
QVector<PortRows> RowsByPort(Recordset& rows);
// The settings of the record rows stands on as label pairs: for each position k from 1 to
// its last whose first label (captions id 2k + 2) is not blank, the two labels (2k + 2,
// 2k + 3) joined by "_" and filled to 20, " : " and value(k). An odd k starts a line of 7
// blanks, an even k goes at character 40 and ends it; a line left open is written at the end.
// heads are the label pair heads of LabelPairHeads, read once for every record of the table.
void PrintLabelPairs(const QStringList& heads, Recordset& rows, const std::function<QString(int k)>& value);
// The head of each position k below fieldCount: its two labels joined, filled to 20 and " : ";
// empty where the first label is blank (and for position 0, the key).
QStringList LabelPairHeads(Recordset& captions, int fieldCount);

}  // namespace tlm
