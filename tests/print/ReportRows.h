#pragma once
// Rows the report tests add to a table: values missing at the end are Null. And the widest
// of a report's lines on the report window's page.

#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/PreviewDocument.h"
#include "print/frmReport.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QVariantList>

namespace tlm::test {

inline void InsertPaddedRow(Database& db, const QString& table, QVariantList values)
{
    const int columns = int(db.ColumnNames(table).size());
    ASSERT_LE(values.size(), columns) << qPrintable(table);
    while (values.size() < columns)
        values << QVariant();
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                               .arg(Database::QuoteIdentifier(table), marks.join(QLatin1Char(','))),
                           SqlParams(values.begin(), values.end())))
        << qPrintable(db.LastError());
}

// A port of the customer file's numbering plan (a null QVariant for no number).
inline void InsertPlanPort(int port, const QVariant& tenant1, const QVariant& tenant2 = {}, int device = 1)
{
    InsertPaddedRow(gCustomerDb, QStringLiteral("724"), {port, device, tenant1, tenant2});
}

// The widest of the lines as printed (trailing blanks take no room) against the width of
// the report window's page between its margins, both in the printer's pixels and the
// document's body font.
struct ReportPageFit {
    double widest = 0;
    double page = 0;
    QString line;
    bool Fits() const { return widest <= page; }
};

inline ReportPageFit WidestOnReportPage(const QStringList& lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    SetReportPageMargins(printer);
    const QFontMetricsF metrics(PreviewDocument().BodyFont(), &printer);
    ReportPageFit fit;
    fit.page = printer.width();
    for (const QString& line : lines) {
        QString shown = line;
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        const double width = metrics.horizontalAdvance(shown);
        if (width > fit.widest) {
            fit.widest = width;
            fit.line = shown;
        }
    }
    return fit;
}

}  // namespace tlm::test
