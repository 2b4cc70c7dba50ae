/*
 * Builds one report into a preview document. BuildReport sets the header and footer, then opens
 * the station plan, the reference texts and the MMC's own table in that order, skipping the
 * remaining steps once one has failed. The body registered for the MMC then gathers text in the
 * shared line and emits it, using the caption, station number and row order lookups here. Failures
 * are held in the build object, so the document is ended and the recordsets are closed on failure
 * as well.
 */
#include "print/ReportFrame.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/TableOrder.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextTenant = 8000;
constexpr int kTextNone = 10000;

}  // namespace

// ---- Line helpers --------------------------------------------------------------------------

QString PadTo(const QString& text, int n)
{
    // Text already n long or longer comes back whole; nothing is cut to the width.
    return text.size() >= n ? text : text + QString(n - text.size(), QLatin1Char(' '));
}

void AppendPadded(QString& line, QStringView text, int n)
{
    // The end is worked out before the append changes the line's size. With 6 characters in the
    // line, text "12" and n 4, the end is 10 and the resize adds two blanks. For a longer text the
    // end is its own end, so the resize cuts nothing.
    const qsizetype end = line.size() + std::max<qsizetype>(n, text.size());
    line.append(text);
    line.resize(end, QLatin1Char(' '));
}

QString PadLeftTo(const QString& text, int n)
{
    return text.size() >= n ? text : QString(n - text.size(), QLatin1Char(' ')) + text;
}

QString TwoDigits(int k)
{
    return k < 10 ? QLatin1Char('0') + QString::number(k) : QString::number(k);
}

QString StationLabel(const QString& number)
{
    QString label;
    AppendStationLabel(label, number);
    return label;
}

void AppendStationLabel(QString& line, const QString& number)
{
    // The 3 covers the opening bracket, the closing bracket and the blank after it. Number "201"
    // gives "( 201) ".
    line.reserve(line.size() + std::max<qsizetype>(4, number.size()) + 3);
    line += QLatin1Char('(');
    if (number.size() < 4)
        line.resize(line.size() + 4 - number.size(), QLatin1Char(' '));
    line += number;
    line += QLatin1String(") ");
}

QString TenantHeading(int tenant)
{
    return QLatin1Char('(') + GetLangText(kTextTenant) + QString::number(tenant + 1)
           + QLatin1Char(')');
}

QString ReportHeader(int group, int number)
{
    return GetLangText(500 + group) + QStringLiteral(" -> ") + GetLangText(504 + number);
}

QString ReportFooter(const QDate& date)
{
    // The English locale fixes the month name whatever the system language is. The %d goes into
    // the footer as it stands.
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yy"))
           + QStringLiteral("|| Page %d ");
}

std::optional<qint64> ByteValue(const QVariant& value)
{
    // 255 stands for unset here, while 0 is an ordinary value that callers get back.
    const std::optional<qint64> number = NumberFromValue(value);
    if (!number || *number == 255)
        return std::nullopt;
    return number;
}

std::optional<qint64> WordValue(const QVariant& value)
{
    const std::optional<qint64> number = NumberFromValue(value);
    if (!number || *number == -32768)
        return std::nullopt;
    return number;
}

// ---- One report build ------------------------------------------------------------------------

void ReportBuild::AppendEntry(const QString& text, int perLine)
{
    line += text;
    EndEntry(perLine);
}

// Needs entry to start at 1: with perLine 4 the line goes out after entries 4, 8 and so on. A
// perLine of 0 or less emits nothing here, and testing it first keeps the remainder from dividing
// by zero.
void ReportBuild::EndEntry(int perLine)
{
    if (perLine > 0 && entry % perLine == 0) {
        Emit();
        line.clear();
    }
    ++entry;
}

// Writes the last line when the entries didn't fill it; without this call a body using EndEntry
// would lose them.
void ReportBuild::EmitRest()
{
    if (!line.isEmpty())
        Emit();
    line.clear();
}

QString ReportBuild::Caption(int textId)
{
    return GetTextById(captions, textId);
}

QString ReportBuild::ItemText(int textId)
{
    return GetTextById(items, textId);
}

void ReportBuild::OpenPlan()
{
    m_plan = StationPlanRows();
    // The index holds positions in m_plan, so it must be dropped whenever the plan is replaced.
    m_portRows.clear();
    m_portRowsMade = false;
    if (m_plan.isEmpty()) {
        // No rows kept: the table is empty, missing or could not be read; reading it says which.
        const Recordset plan = OpenCustomer(QStringLiteral("724"));
        // An empty table 724 is no failure: the report goes on and station lookups find nothing.
        // Rows here with none kept mean the plan could not be read.
        if (!m_failed && !plan.IsEmpty())
            Fail(QStringLiteral("table 724 can't be read"));
    }
}

const PlanRow* ReportBuild::PlanRowOf(int port)
{
    // The index is made at the first lookup. A flag is tested rather than an empty index, so a
    // plan without usable ports isn't walked again each time.
    if (!m_portRowsMade) {
        m_portRowsMade = true;
        m_portRows.reserve(m_plan.size());
        for (int row = 0; row < m_plan.size(); ++row) {
            const std::optional<qint64> number = NumberFromValue(m_plan.at(row).port);
            // The first row of a port is the one a search from the top finds.
            if (number && !m_portRows.contains(*number))
                m_portRows.insert(*number, row);
        }
    }
    const auto found = m_portRows.constFind(port);
    return found == m_portRows.constEnd() ? nullptr : &m_plan.at(*found);
}

std::optional<QString> ReportBuild::StationNumber(int port, int tenant)
{
    // Also guards the index into numbers below, which is used for tenants 0 and 1.
    if (tenant < 0 || tenant > 1)
        return std::nullopt;
    const PlanRow* row = PlanRowOf(port);
    if (!row)
        return std::nullopt;
    const QVariant& value = row->numbers[tenant];
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString number = value.toString();
    if (TrimBlanks(number).isEmpty())
        return std::nullopt;
    // Returned as stored, blanks included; callers trim it where they need to.
    return number;
}

QString ReportBuild::MemberCell(const QString& label, const QVariant& port, int tenant)
{
    QString cell = label + QLatin1Char('(');
    const std::optional<qint64> held = WordValue(port);
    const std::optional<QString> number =
        held ? StationNumber(int(*held), tenant) : std::optional<QString>();
    if (number) {
        cell += TrimBlanks(*number);
        if (number->size() < 4)
            cell += QString(4 - number->size(), QLatin1Char(' '));
    } else {
        cell += GetLangText(kTextNone);
    }
    cell += QLatin1Char(')');
    // Label "01" with number "201" gives "01(201 )", 8 characters, and three blanks fill it to 11.
    return PadTo(cell, 11);
}

QVector<int> ReportBuild::TableRows(const QString& orderBy, const QString& where, qint64 value)
{
    const int orderColumn = table.FieldIndex(orderBy);
    const int whereColumn = where.isEmpty() ? -1 : table.FieldIndex(where);
    if (orderColumn < 0 || (!where.isEmpty() && whereColumn < 0)) {
        Fail(QStringLiteral("table %1: no such column: %2").arg(m_mmc).arg(orderColumn < 0 ? orderBy : where));
        return {};
    }
    // The order is kept for the last column asked for, so calls that differ only in the filter,
    // such as one per tenant, sort once.
    if (orderColumn != m_orderColumn) {
        m_order = RowsInOrderOf(table, {orderColumn});
        m_orderColumn = orderColumn;
    }
    if (whereColumn < 0)
        return m_order;
    const QVariant wanted(value);
    QVector<int> rows;
    // Walking m_order keeps the filtered rows in the sorted order. It also moves the table, so
    // callers must set the position themselves before reading a row. A Null in the filter column
    // matches no value.
    for (const int row : std::as_const(m_order)) {
        table.SetAbsolutePosition(row);
        if (!table.IsNull(whereColumn) && CompareStoredValues(table.Value(whereColumn), wanted) == 0)
            rows.append(row);
    }
    return rows;
}

Recordset ReportBuild::OpenCustomer(const QString& table, const QString& where,
                                    const SqlParams& params, const QString& orderBy)
{
    gSql = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty())
        gSql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        gSql += QStringLiteral(" ORDER BY ") + orderBy;
    Recordset rs;
    if (!gCustomerDb.IsOpen()) {
        Fail(QStringLiteral("no database file is open"));
        return rs;
    }
    rs = gCustomerDb.OpenTable(table, where, params, orderBy);
    // The error text is taken before TableExists makes another call on the same database.
    if (!rs.IsOpen()) {
        // Whether the table is there is asked only when the read failed.
        const QString error = gCustomerDb.LastError();
        if (!gCustomerDb.TableExists(table))
            Fail(QStringLiteral("table %1 is missing").arg(table));
        else
            Fail(QStringLiteral("table %1: %2").arg(table, error));
        rs.Close();
    }
    return rs;
}

void ReportBuild::Fail(const QString& reason)
{
    // The first reason is kept, as later failures may only follow from it.
    if (!m_failed) {
        m_failed = true;
        m_error = reason;
    }
}

// ---- The frame -------------------------------------------------------------------------------

bool BuildReport(PreviewDocument& doc, std::int32_t mmc, int group, int number,
                 const QDate& date, QString* error)
{
    const StationNumberScope stationNumbers;
    doc.SetHeader(ReportHeader(group, number));
    doc.SetFooter(ReportFooter(date));
    doc.StartDoc();

    const auto mmcNo = static_cast<std::int16_t>(mmc);
    ReportBuild build(doc, mmcNo);
    const ReportBody body = ReportBodyOf(mmc);
    // Recorded as a failure instead of returning, so that EndDoc below is still reached.
    if (!body)
        build.Fail(QStringLiteral("MMC %1 has no report").arg(mmc));

    if (!build.Failed())
        build.OpenPlan();
    if (!build.Failed()) {
        const QString itemTable = gItemTable;
        if (!gSheetInfoDb.IsOpen() || !gSheetInfoDb.TableExists(itemTable)
            || !gSheetInfoDb.TableExists(QStringLiteral("mmc_text"))) {
            build.Fail(QStringLiteral("the reference texts can't be read"));
        } else {
            build.items = gSheetInfoDb.OpenTable(itemTable, QStringLiteral("mmc_no = ?"),
                                                 {int(mmcNo)});
            build.captions = gSheetInfoDb.OpenTable(QStringLiteral("mmc_text"),
                                                    QStringLiteral("mmc_no = ?"), {int(mmcNo)});
            if (!build.items.IsOpen() || !build.captions.IsOpen())
                build.Fail(gSheetInfoDb.LastError());
        }
    }

    bool runBody = !build.Failed();
    // MMCs 100 and 404 run their body with no report table opened here.
    if (runBody && mmcNo != 100 && mmcNo != 404) {
        build.table = build.OpenCustomer(QString::number(mmcNo));
        if (build.Failed()) {
            runBody = false;
        } else if (build.table.IsEmpty()) {
            // An empty table counts as success: the document holds this one text and the body
            // isn't run.
            build.EmitText(GetLangText(kTextNoData));
            build.table.Close();
            runBody = false;
        } else {
            build.table.MoveLast();
            build.table.MoveFirst();
        }
    }
    if (runBody) {
        build.line.clear();
        // EndEntry counts from 1; starting at 0 would emit a line after the very first entry.
        build.entry = 1;
        body(build);
    }

    doc.EndDoc();
    build.table.Close();
    build.items.Close();
    build.captions.Close();
    if (error)
        *error = build.Error();
    return !build.Failed();
}

}  // namespace tlm
