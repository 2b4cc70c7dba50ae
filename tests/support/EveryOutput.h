#pragma once
// Every print-file section and every report of the Report menu, made from the open
// customer file, as text: the tests that look through all the program prints call these,
// so a range that registers a print-file writer or a report joins them.

#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "platform/PreviewDocument.h"
#include "print/PrintFile.h"
#include "print/ReportFrame.h"

#include <QBuffer>
#include <QDate>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace tlm::test {

// The print file of every MMC that has a writer and a table in the open file; `sections`
// gets their number.
inline QString EveryPrintFileSection(int* sections = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    gPrintFile = &buffer;
    int written = 0;
    for (int number = 1; number <= 9999; ++number) {
        if (!PrintFileWriterOf(number) || !gCustomerDb.TableExists(QString::number(number)))
            continue;
        SCOPED_TRACE(number);
        std::int16_t mmc = std::int16_t(number);
        QString title = QString::number(number);
        PrintFileData(mmc, title);
        ++written;
    }
    gPrintFile = nullptr;
    if (sections)
        *sections = written;
    return QString::fromLatin1(buffer.data());
}

// The lines of every report of the Report menu; `errors` gets the report's MMC and message
// of each report that could not be built.
inline QStringList EveryReport(QStringList* errors = nullptr)
{
    QStringList lines;
    for (int menu = 1; menu <= 4; ++menu) {
        for (int item = 0; item < 8; ++item) {
            const mdiOmbri::ReportTarget target = mdiOmbri::ReportMenuTarget(menu, item);
            if (target.mmc == 0)
                continue;
            SCOPED_TRACE(target.mmc);
            PreviewDocument doc;
            QString error;
            if (!BuildReport(doc, target.mmc, target.group, target.report, QDate(2004, 3, 5), &error) && errors)
                *errors << QString::number(target.mmc) + QStringLiteral(": ") + error;
            lines << doc.Lines();
        }
    }
    return lines;
}

}  // namespace tlm::test
