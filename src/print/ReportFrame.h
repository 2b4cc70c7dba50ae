#pragma once
// The frame every report of the Report menu is built in: the page header and footer, the
// recordsets opened for each report, the answer to an empty report table, and the line
// helpers the report bodies build their blank-aligned lines with.
//
// A report body is a function of one MMC (or a few) that writes its lines through the
// ReportBuild it is handed; the table in frmReport.cpp maps the MMC to its body. The
// frame is plain data and functions: it builds into a PreviewDocument, so every report
// can be built and checked without a window.

#include "core/PlanRows.h"
#include "platform/Database.h"
#include "platform/PreviewDocument.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace tlm {

// ---- Line helpers --------------------------------------------------------------------------

// The text followed by n - length blanks; a text of n characters or more is kept whole.
QString PadTo(const QString& text, int n);
// PadTo(text, n) appended to the line, without building the padded text apart.
void AppendPadded(QString& line, QStringView text, int n);
// The text preceded by n - length blanks; never cut.
QString PadLeftTo(const QString& text, int n);
// k as two digits: "0" before k below 10 (1 -> "01", 12 -> "12", 100 -> "100").
QString TwoDigits(int k);
// "(" + the station number padded on the left to 4 + ") ": "201" -> "( 201) ".
QString StationLabel(const QString& number);
// StationLabel(number) appended to the line.
void AppendStationLabel(QString& line, const QString& number);
// "(" + language text 8000 + (tenant + 1) + ")" for tenant 0 or 1.
QString TenantHeading(int tenant);
// Language text 500 + group, " -> ", language text 504 + number.
QString ReportHeader(int group, int number);
// The date "dd-mmm-yy" (English months) followed by "|| Page %d ".
QString ReportFooter(const QDate& date);

// ---- One report build ------------------------------------------------------------------------

// Everything one report build holds, from the first line to the end of its document.
class ReportBuild {
public:
    ReportBuild(PreviewDocument& doc, std::int16_t mmc) : m_doc(doc), m_mmc(mmc) {}

    std::int16_t Mmc() const { return m_mmc; }
    PreviewDocument& Document() { return m_doc; }

    // The frame's recordsets: the item rows and the caption rows (mmc_text) of the MMC, and
    // the report table ("SELECT * FROM " + MMC; not opened for 100 and 404).
    Recordset items;
    Recordset captions;
    Recordset table;

    // The report line and the entry counter (1 at the start).
    QString line;
    int entry = 1;

    // Emit: the report line as one line of the document. EmitText: a given text as one
    // line (the report line is left as it is).
    void Emit() { m_doc.AddText(line); }
    void EmitText(const QString& text) { m_doc.AddText(text); }
    // Several entries per line: appends the entry, emits and clears the line when the
    // counter is a multiple of perLine, then counts the entry.
    void AppendEntry(const QString& text, int perLine);
    // AppendEntry for an entry already appended to the line.
    void EndEntry(int perLine);
    // Emits the report line when it is not empty (blanks count) and clears it.
    void EmitRest();

    // Caption of the MMC by text id (caption rows), item text by id (item rows).
    QString Caption(int textId);
    QString ItemText(int textId);

    // Reads the numbering plan (table 724 of the customer database): its rows as they are
    // kept in memory in step with the file (StationPlanRows), read again only when the file
    // changed. A missing table or one that can't be read marks the build failed.
    void OpenPlan();
    // The first row of the port in the numbering plan (in table order); null when it has none.
    const PlanRow* PlanRowOf(int port);
    // Station number of the port in tenant 0 or 1 (column tenant + 2 of its 724 row)
    // exactly as stored; nothing when the port has no row or the number is Null or blank
    // after trimming.
    std::optional<QString> StationNumber(int port, int tenant);
    // Member cell of the per-tenant reports: label + "(" + the trimmed number + 4 - stored
    // length blanks + ")", or label + "(" + text 10000 + ")" when the held value is unset
    // (Null or -32768) or the port has no number in the tenant; the whole padded to 11.
    QString MemberCell(const QString& label, const QVariant& port, int tenant);

    // The positions of the report table's rows (read whole in table order) in the order
    // "SELECT * FROM <MMC> [WHERE <where> = value] ORDER BY <orderBy>" gives them: ties in
    // table order; with `where`, only the rows whose stored value is a number equal to
    // value, as SQLite compares a whole-number column with a whole number. A column the
    // table lacks marks the build failed and gives nothing.
    QVector<int> TableRows(const QString& orderBy, const QString& where = {}, qint64 value = 0);

    // Opens rows of a table of the customer database ("SELECT * FROM table [WHERE where]
    // [ORDER BY orderBy]", values bound to the ? of where). On failure (a missing table, a
    // database error) the build is marked failed with the reason and the recordset is
    // closed.
    Recordset OpenCustomer(const QString& table, const QString& where = {},
                           const SqlParams& params = {}, const QString& orderBy = {});
    // The build failed (a missing table, a database error); what failed.
    bool Failed() const { return m_failed; }
    QString Error() const { return m_error; }
    void Fail(const QString& reason);

private:
    PreviewDocument& m_doc;
    std::int16_t m_mmc;
    // The rows of table 724 (OpenPlan) and the row of each port_no in them, made on the
    // first lookup.
    QVector<PlanRow> m_plan;
    QHash<qint64, int> m_portRows;
    bool m_portRowsMade = false;
    // The report table's rows in the order of column m_orderColumn (TableRows), made once.
    QVector<int> m_order;
    int m_orderColumn = -1;
    bool m_failed = false;
    QString m_error;
};

// A byte value as a number, nothing when it is Null or 255 (or not a number).
std::optional<qint64> ByteValue(const QVariant& value);
// A 16-bit value as a number, nothing when it is Null or -32768 (or not a number).
std::optional<qint64> WordValue(const QVariant& value);

// ---- Bodies and their dispatch -------------------------------------------------------------------

// A report body: runs after the frame has opened its recordsets and, for every MMC but
// 100 and 404, found the report table not empty. It closes the report table and every
// recordset it opened itself.
using ReportBody = void (*)(ReportBuild& build);

struct ReportBodyRow {
    std::int32_t mmc;
    ReportBody body;
};

// The body of the MMC from the table in frmReport.cpp; null when none is built.
ReportBody ReportBodyOf(std::int32_t mmc);

// The report bodies, each in the file of its reports.
void ReportExtensionList(ReportBuild& build);        // 104
void ReportExtensionDetails(ReportBuild& build);     // 100 (with 301)
void ReportPickupGroups(ReportBuild& build);         // 302
void ReportTrunkList(ReportBuild& build);            // 404 (with 405)
void ReportStationGroups(ReportBuild& build);        // 601, 6011
void ReportInternalPageZones(ReportBuild& build);    // 604
void ReportExternalPageZones(ReportBuild& build);    // 605
void ReportHolidaySchedule(ReportBuild& build);      // 512
void ReportDidTranslation(ReportBuild& build);       // 714, 7141
void ReportKeyProgramming(ReportBuild& build);       // 722
void ReportSpeedDial(ReportBuild& build);            // 606
void ReportAuthorisationCodes(ReportBuild& build);   // 707
void ReportAccountCodes(ReportBuild& build);         // 708
void ReportClipTranslation(ReportBuild& build);      // 728

// ---- The frame -------------------------------------------------------------------------------

// Builds the report of the MMC into the document, anew: header and footer, the frame's
// recordsets, the empty-table line (text 2247) or the body, the end of the document.
// False when a table could not be read or the MMC has no body; the document then holds
// what was built up to the failure, and *error (when given) says what failed.
bool BuildReport(PreviewDocument& doc, std::int32_t mmc, int group, int number,
                 const QDate& date, QString* error = nullptr);

}  // namespace tlm
