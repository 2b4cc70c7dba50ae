#pragma once
// The print-file and preview steps of the MMC 100-109 sheets. PrintFileMmc100 and
// PrintDataOfMmc_100 (Mmc100.h) open what every section reads and hand each MMC to its
// steps here.

#include "platform/Database.h"
#include "print/PreviewPage.h"
#include "print/PrintSection.h"

#include <QString>

#include <utility>

namespace tlm {

// What a print-file section of the range reads: the MMC's item texts and mmc_text
// captions, and table 724 of the customer file.
struct PrintFrame100 : PrintTexts {
    PrintFrame100(PrintTexts texts, Recordset& plan) : PrintTexts(std::move(texts)), plan(plan) {}

    Recordset& plan;  // table 724, the section's
};

// The tenant-1 number of a stored target port; "" for an unset port.
QString TargetNumber(PrintFrame100& f, const QVariant& stored);
// number "-" text when both are there, the one there alone, "" when neither.
QString JoinNumberAndText(const QString& number, const QString& text);

// Preview lines of two entries each, after one blank: the first entry's label filled to
// 17 characters, the second's to 12, each followed by ": " and the value filled to 26.
class PairLines {
public:
    explicit PairLines(PreviewPage& page) : m_page(page) {}
    void Add(const QString& label, const QString& value);
    // Appends a line holding one entry.
    void Flush();

private:
    PreviewPage& m_page;
    QString m_line;
};

// 100, 103, 104: three entries a line in the print file, four in the preview.
void PrintStationSettings(PrintFrame100& f, Recordset& rows, int mmc);
void PreviewStationSettings(PreviewPage& p);
// 102: a heading line and up to nine target lines a station.
void PrintTargets(PrintFrame100& f, Recordset& rows);
void PreviewTargets(PreviewPage& p);
// 1021, 1022: a heading line and the target lines a station.
void PrintPartners(PrintFrame100& f, Recordset& rows, int mmc);
void PreviewPartners(PreviewPage& p, int mmc);
// 105: every station's list (print file), the shown station's list (preview).
void PrintSpeedDials(PrintFrame100& f, Recordset& entries);
void PreviewSpeedDials(PreviewPage& p);
// 109, 1031: one line a station.
void PrintSettings(PrintFrame100& f, Recordset& rows, int mmc);
void PreviewSettings(PreviewPage& p, int mmc);

}  // namespace tlm
