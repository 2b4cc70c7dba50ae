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
// codes); a numbering plan of 1000 stations. Prints the median per table. Then the same
// rows written by a bare client into the same prepared file: the rows the import left in
// the table, each added by one prepared INSERT, and as many prepared UPDATEs by rowid as the
// import wrote rows beyond them (a key met again), in one transaction; prints min, median
// and max of both sides and the ratio of the medians per table.
//
// Both sides end in a synced commit of a few milliseconds: the processor time of the
// process is printed beside the wall time, and the import's runs and the bare client's
// alternate.
//
// Usage: bench_Import [runs] [rows]   (default 15 runs, 1000000 rows)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "tools/import/ImportWriter.h"
#include "tools/import/Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>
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

// The rows of a table in table order, every column.
QVector<SqlParams> TableRows(std::int16_t mmc)
{
    QVector<SqlParams> rows;
    gCustomerDb.ReadRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc), {},
                         [&rows](const QueryRow& row) {
                             SqlParams values;
                             for (int i = 0; i < row.FieldCount(); ++i)
                                 values << row.Value(i);
                             rows << values;
                         });
    return rows;
}

// The bare client's write of `rows` into table mmc of the file: one prepared INSERT a row,
// then `updates` prepared UPDATEs by rowid (the rows in turn), in one transaction. The
// microseconds from BEGIN to the end of COMMIT; -1 when a step failed.
double BareWrite(const QString& file, std::int16_t mmc, const QVector<SqlParams>& rows, int updates, double* cpuUs)
{
    if (rows.isEmpty())
        return -1;
    sqlite3* db = nullptr;
    if (sqlite3_open(qPrintable(file), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const int columns = int(rows.first().size());
    QByteArray insert = "INSERT INTO \"" + QByteArray::number(mmc) + "\" VALUES (?";
    QByteArray update = "UPDATE \"" + QByteArray::number(mmc) + "\" SET ";
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(db, ("SELECT * FROM \"" + QByteArray::number(mmc) + "\"").constData(), -1, &names, nullptr);
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            insert += ",?";
        update += QByteArray(c > 0 ? "," : "") + "\"" + QByteArray(sqlite3_column_name(names, c)) + "\" = ?";
    }
    sqlite3_finalize(names);
    insert += ")";
    update += " WHERE rowid = ?";

    QElapsedTimer timer;
    const double cpuBefore = ProcessorUs();
    timer.start();
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* change = nullptr;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, insert.constData(), -1, &add, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, update.constData(), -1, &change, nullptr) == SQLITE_OK;
    QVector<qint64> rowids;
    for (const SqlParams& row : rows) {
        for (int c = 0; ok && c < columns; ++c)
            ok = BindStatementValue(add, c + 1, row[c]) == SQLITE_OK;
        ok = ok && sqlite3_step(add) == SQLITE_DONE;
        sqlite3_reset(add);
        rowids << sqlite3_last_insert_rowid(db);
    }
    for (int u = 0; ok && u < updates; ++u) {
        const int r = u % int(rows.size());
        for (int c = 0; ok && c < columns; ++c)
            ok = BindStatementValue(change, c + 1, rows[r][c]) == SQLITE_OK;
        ok = ok && sqlite3_bind_int64(change, columns + 1, rowids[r]) == SQLITE_OK
             && sqlite3_step(change) == SQLITE_DONE;
        sqlite3_reset(change);
    }
    sqlite3_finalize(add);
    sqlite3_finalize(change);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double us = Microseconds(timer);
    *cpuUs = ProcessorUs() - cpuBefore;
    sqlite3_close(db);
    return ok ? us : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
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

    std::vector<double> times, previewCpu;
    long peakKb = 0;
    QVector<QStringList> cells;
    for (int run = 0; run < runs; ++run) {
        cells.clear();
        cells.squeeze();
        const long before = ResidentKb();
        ResetPeak();
        QElapsedTimer timer;
        const double cpuBefore = ProcessorUs();
        timer.start();
        if (!Preview(workbook, &cells))
            return Fail("the preview failed"), 1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        previewCpu.push_back((ProcessorUs() - cpuBefore) / 1000);
        peakKb = std::max(peakKb, PeakResidentKb() - before);
    }
    const Spread previewWall = SpreadOf(times);
    const Spread previewProcessor = SpreadOf(previewCpu);
    std::printf("preview A1:J20, %d runs, load %s: wall min/median/max %.1f / %.1f / %.1f ms, processor "
                "%.1f / %.1f / %.1f ms, peak memory above the start %.1f MB (goal: under 500 ms and 50 MB)\n",
                runs, MachineLoad().c_str(), previewWall.min, previewWall.median, previewWall.max,
                previewProcessor.min, previewProcessor.median, previewProcessor.max, double(peakKb) / 1024);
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
    struct Figures {
        std::int16_t mmc;
        std::vector<double> import, importCpu;
        std::vector<double> bare, bareCpu;
    };
    std::vector<Figures> figures;
    for (const Target& target : targets) {
        Figures f{target.mmc, {}, {}, {}, {}};
        int written = 0;
        int skipped = 0;
        // The import's write into a fresh file; false when it failed.
        const auto importOnce = [&](bool timed) {
            gCustomerDb.Close();
            if (!PrepareCustomerFile(customer, kWritten))
                return Fail("cannot make the customer file", customer);
            ImportRun job;
            job.rows = target.mmc == 705 || target.mmc == 707 ? &keyed : &preview;
            job.fieldColumns = target.fields;
            job.ask = [](const QString&, bool) { return kAnswerYesToAll; };
            QElapsedTimer timer;
            const double cpuBefore = ProcessorUs();
            timer.start();
            if (!WriteImportTable(target.mmc, job))
                return Fail("the write failed", QString::number(target.mmc));
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const double cpuMs = (ProcessorUs() - cpuBefore) / 1000;
            if (timed) {
                f.import.push_back(ms);
                f.importCpu.push_back(cpuMs);
            }
            written = job.written;
            skipped = int(job.skipped.size());
            return true;
        };
        // Once untimed: the rows the import leaves are what the bare client writes.
        if (!importOnce(false))
            return 1;
        const QVector<SqlParams> rowsLeft = TableRows(target.mmc);
        const int inserts = std::min(written, int(rowsLeft.size()));
        for (int run = 0; run < runs; ++run) {
            if (!importOnce(true))
                return 1;
            gCustomerDb.Close();
            if (!PrepareCustomerFile(customer, kWritten))
                return Fail("cannot make the customer file", customer), 1;
            gCustomerDb.Close();
            double cpuUs = 0;
            const double us = BareWrite(customer, target.mmc, rowsLeft.mid(0, inserts), written - inserts, &cpuUs);
            if (us < 0)
                return Fail("the bare write failed", QString::number(target.mmc)), 1;
            f.bare.push_back(us / 1000);
            f.bareCpu.push_back(cpuUs / 1000);
        }
        std::printf("  %-4d median %8.1f ms  (%d rows written, %d skipped)\n", int(target.mmc), Median(f.import),
                    written, skipped);
        figures.push_back(f);
    }
    std::printf("the writing against a bare client's prepared INSERT/UPDATE of the same rows in one "
                "transaction, in turns, %d runs, load %s:\n", runs, MachineLoad().c_str());
    std::printf("  %-4s %-9s %26s %26s %7s\n", "", "", "import min/median/max ms", "bare min/median/max ms", "ratio");
    for (const Figures& f : figures) {
        for (int processor = 0; processor < 2; ++processor) {
            const Spread i = SpreadOf(processor ? f.importCpu : f.import);
            const Spread b = SpreadOf(processor ? f.bareCpu : f.bare);
            const double ratio = i.median / std::max(1e-6, b.median);
            std::printf("  %-4d %-9s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %7.2f (goal 2: %s)\n", int(f.mmc),
                        processor ? "processor" : "wall", i.min, i.median, i.max, b.min, b.median, b.max, ratio,
                        ratio <= 2 ? "met" : "NOT met");
        }
    }
    gCustomerDb.Close();
    if (!boxes.isEmpty())
        std::printf("  message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    return 0;
}
