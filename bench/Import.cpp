// The workbook import: the preview of a range of a large sheet, and the writing of rows into
// the tables of a customer file.
//
// Preview: a workbook of one sheet of `rows` rows (default 1,000,000) of ten cells, A to J:
// numbers, shared texts and inline texts, written here with minizip. Each run opens the
// workbook as the Import button does (the sheet list, the range A1:J20) and reads the
// range; prints the median and the slowest run, and the peak of the process's resident
// memory during a run above what it held before. Goal: under 0.5 s and 50 MB.
//
// Writing: 1000 preview rows written into a copy of the template by the import writer, into
// 104 (station names), 105 (speed dials), 705 (system speed dials) and 707 (authorisation
// codes); a numbering plan of 1000 stations. Prints the median per table.
//
// Usage: bench_Import [runs] [rows]   (default 5 runs, 1000000 rows)

#include "BenchSupport.h"
#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "tools/import/ImportWriter.h"
#include "tools/import/Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Import: %s %s\n", what, qPrintable(detail));
    return false;
}

// A memory figure of the process in kB from /proc ("VmHWM:" the resident memory's
// high-water mark, "VmRSS:" the resident memory now); -1 when it can't be read.
long StatusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long PeakResidentKb() { return StatusKb("VmHWM:"); }
long ResidentKb() { return StatusKb("VmRSS:"); }

// Starts a new high-water mark at the present resident memory.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool WritePart(zipFile zip, const char* name, const QByteArray& text)
{
    return zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) == ZIP_OK
           && zipWriteInFileInZip(zip, text.constData(), unsigned(text.size())) == ZIP_OK
           && zipCloseFileInZip(zip) == ZIP_OK;
}

// A workbook of one sheet "Data" of `rows` rows, A to J, streamed into the zip in chunks.
bool WriteLargeWorkbook(const QString& path, int rows, qint64* sheetBytes)
{
    constexpr int kStrings = 1000;
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), 0);
    if (!zip)
        return false;
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "</Relationships>";
    QByteArray strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; i < kStrings; ++i)
        strings += "<si><t>Station " + QByteArray::number(i) + "</t></si>";
    strings += "</sst>";
    bool ok = WritePart(zip, "_rels/.rels", rels) && WritePart(zip, "xl/workbook.xml", workbook)
              && WritePart(zip, "xl/_rels/workbook.xml.rels", workbookRels)
              && WritePart(zip, "xl/sharedStrings.xml", strings);
    ok = ok && zipOpenNewFileInZip64(zip, "xl/worksheets/sheet1.xml", nullptr, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, 1, 1) == ZIP_OK;
    *sheetBytes = 0;
    QByteArray chunk = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; ok && r <= rows; ++r) {
        const QByteArray row = QByteArray::number(r);
        chunk += "<row r=\"" + row + "\">";
        for (char col = 'A'; col <= 'J'; ++col) {
            const QByteArray cell = QByteArray(1, col) + row;
            if (col == 'B')
                chunk += "<c r=\"" + cell + "\" t=\"s\"><v>" + QByteArray::number(r % kStrings) + "</v></c>";
            else if (col == 'C')
                chunk += "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>Name " + row + "</t></is></c>";
            else
                chunk += "<c r=\"" + cell + "\"><v>" + QByteArray::number(2000 + r + (col - 'A')) + "</v></c>";
        }
        chunk += "</row>";
        if (chunk.size() > (1 << 20) || r == rows) {
            if (r == rows)
                chunk += "</sheetData></worksheet>";
            ok = zipWriteInFileInZip(zip, chunk.constData(), unsigned(chunk.size())) == ZIP_OK;
            *sheetBytes += chunk.size();
            chunk.clear();
        }
    }
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// One preview as the Import button reads it; false when the read failed.
bool Preview(const QString& path, QVector<QStringList>* cells)
{
    Workbook book;
    WorkbookRange range;
    return book.Open(path) && book.ResolveRange(QStringLiteral("Data"), QStringLiteral("A1"), QStringLiteral("J20"), &range)
           && book.ReadRange(range, cells);
}

// A copy of the template with a numbering plan of `stations` stations (201, 202, ...),
// open as gCustomerDb.
bool PrepareCustomerFile(const QString& path, int stations)
{
    QFile::remove(path);
    if (!CopyTemplateFile(TemplatePath(true), path) || !gCustomerDb.Open(path))
        return false;
    if (!gCustomerDb.BeginTransaction())
        return false;
    for (int i = 0; i < stations; ++i) {
        if (!gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, 1, ?, '')"),
                                 {i, QString::number(201 + i)}))
            return false;
    }
    return gCustomerDb.Commit();
}

struct Target {
    std::int16_t mmc;
    QVector<int> fields;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int rows = argc > 2 ? std::max(20, QString::fromLocal8Bit(argv[2]).toInt()) : 1000000;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail(qPrintable(error)), 1;

    // ---- The preview of A1:J20 -------------------------------------------------------------
    const QString workbook = env.UserFile(QStringLiteral("large.xlsx"));
    qint64 sheetBytes = 0;
    QElapsedTimer made;
    made.start();
    if (!WriteLargeWorkbook(workbook, rows, &sheetBytes))
        return Fail("cannot write the workbook", workbook), 1;
    std::printf("workbook: %d rows of 10 cells, sheet part %.1f MB, file %.1f MB (written in %.1f s)\n", rows,
                double(sheetBytes) / 1e6, double(QFile(workbook).size()) / 1e6, double(made.elapsed()) / 1000);

    std::vector<double> times;
    long peakKb = 0;
    QVector<QStringList> cells;
    for (int run = 0; run < runs; ++run) {
        cells.clear();
        cells.squeeze();
        const long before = ResidentKb();
        ResetPeak();
        QElapsedTimer timer;
        timer.start();
        if (!Preview(workbook, &cells))
            return Fail("the preview failed"), 1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        peakKb = std::max(peakKb, PeakResidentKb() - before);
    }
    std::printf("preview A1:J20: median %.1f ms, slowest %.1f ms, peak memory above the start %.1f MB "
                "(goal: under 500 ms and 50 MB)\n",
                Median(times), *std::max_element(times.begin(), times.end()), double(peakKb) / 1024);
    std::printf("  A1 \"%s\", B20 \"%s\", C20 \"%s\", J20 \"%s\"\n", qPrintable(cells[0][0]), qPrintable(cells[19][1]),
                qPrintable(cells[19][2]), qPrintable(cells[19][9]));
    QFile::remove(workbook);

    // ---- Writing 1000 rows -----------------------------------------------------------------
    constexpr int kWritten = 1000;
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    FlexGrid preview;
    preview.SetFixedCols(0);
    preview.SetRows(kWritten + 1);
    preview.SetCols(5);
    preview.SetFixedRows(1);
    for (int r = 1; r <= kWritten; ++r) {
        preview.SetTextMatrix(r, 0, QString::number(200 + r));
        preview.SetTextMatrix(r, 1, QStringLiteral("Name %1").arg(r));
        preview.SetTextMatrix(r, 2, QString::number((r - 1) % 10));
        preview.SetTextMatrix(r, 3, QString::number(201 + (r % 50)));
        preview.SetTextMatrix(r, 4, QStringLiteral("0107%1").arg(r, 6, 10, QLatin1Char('0')));
    }
    // 705 and 707 take their keys from column 1 of their own preview.
    FlexGrid keyed;
    keyed.SetFixedCols(0);
    keyed.SetRows(kWritten + 1);
    keyed.SetCols(3);
    keyed.SetFixedRows(1);
    for (int r = 1; r <= kWritten; ++r) {
        keyed.SetTextMatrix(r, 0, QString::number(r % 2 ? 500 + r % 200 : 100000 + r));
        keyed.SetTextMatrix(r, 1, QStringLiteral("Name %1").arg(r));
        keyed.SetTextMatrix(r, 2, QStringLiteral("0107%1").arg(r, 6, 10, QLatin1Char('0')));
    }
    const std::vector<Target> targets = {
        {104, {0, 1}}, {105, {0, 2, 1, 3, 4}}, {705, {0, 1, -1, 2}}, {707, {0, -1}}};
    const QString customer = env.UserFile(QStringLiteral("customer.tlm"));
    std::printf("writing %d preview rows into a customer file of %d stations:\n", kWritten, kWritten);
    for (const Target& target : targets) {
        std::vector<double> writes;
        int written = 0;
        int skipped = 0;
        for (int run = 0; run < runs; ++run) {
            gCustomerDb.Close();
            if (!PrepareCustomerFile(customer, kWritten))
                return Fail("cannot make the customer file", customer), 1;
            ImportRun job;
            job.rows = target.mmc == 705 || target.mmc == 707 ? &keyed : &preview;
            job.fieldColumns = target.fields;
            job.ask = [](const QString&, bool) { return kAnswerYesToAll; };
            QElapsedTimer timer;
            timer.start();
            if (!WriteImportTable(target.mmc, job))
                return Fail("the write failed", QString::number(target.mmc)), 1;
            writes.push_back(double(timer.nsecsElapsed()) / 1e6);
            written = job.written;
            skipped = int(job.skipped.size());
        }
        std::printf("  %-4d median %8.1f ms  (%d rows written, %d skipped)\n", int(target.mmc), Median(writes),
                    written, skipped);
    }
    gCustomerDb.Close();
    if (!boxes.isEmpty())
        std::printf("  message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    return 0;
}
