// The fourteen reports of the Report menu on a full configuration: each report built into
// a preview document as the report window builds it (BuildReport), against a bare SQLite
// read of every row of the tables the report reads (the numbering plan and its own
// tables). Prints one line per report: the median build, the median bare read, their
// ratio and the lines of the document.
//
// The configuration is the one of bench_PrintFile: the template with every table of the
// record maps filled to the sizes of a full system of 672 ports.
//
// Then the same builds, each right after a write to the numbering plan (724), which the
// reports keep in memory while it is unchanged: their first build after an edit (the write
// committed without a sync to the disk).
//
// Usage: bench_Reports [runs]   (default 10)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/PreviewDocument.h"
#include "print/ReportFrame.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Reports: %s %s\n", what, qPrintable(detail));
    return false;
}

// The tables a report reads besides its own: the numbering plan always, and the second
// table of the two reports that join two.
std::vector<std::string> TablesOf(std::int32_t mmc)
{
    std::vector<std::string> tables{"724", std::to_string(mmc)};
    if (mmc == 100)
        tables.push_back("301");
    if (mmc == 404)
        tables.push_back("405");
    return tables;
}

struct Report {
    mdiOmbri::ReportTarget target;
    std::vector<double> build;
    std::vector<double> bare;
    std::size_t rows = 0;
    int lines = 0;
    QString error;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!OpenFullSystem(env, &boxes, &error))
        return Fail(qPrintable(error)), 1;
    const QString file = gCustomerDb.Path();

    // The Report menu's items, as the main window maps them for this system kind.
    std::vector<Report> reports;
    for (int menu = 1; menu <= 4; ++menu)
        for (int item = 0; item < 8; ++item) {
            const mdiOmbri::ReportTarget target = mdiOmbri::ReportMenuTarget(menu, item);
            if (target.mmc != 0)
                reports.push_back({target, {}, {}, 0, 0, {}});
        }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open", file), 1;

    const QDate date(2004, 3, 5);
    for (Report& report : reports) {
        const std::vector<std::string> tables = TablesOf(report.target.mmc);
        for (int run = 0; run < runs; ++run) {
            PreviewDocument doc;
            QElapsedTimer timer;
            timer.start();
            const bool built = BuildReport(doc, report.target.mmc, report.target.group,
                                           report.target.report, date, &error);
            report.build.push_back(Microseconds(timer));
            if (!built)
                report.error = error;
            report.lines = int(doc.Lines().size());

            timer.restart();
            report.rows = BareRead(db, tables).rows;
            report.bare.push_back(Microseconds(timer));
        }
    }
    sqlite3_close(db);

    // The same builds, each right after a write to 724 (a row written back as it is), so that
    // the report reads the numbering plan again as it does the first time after an edit. The
    // write is committed without a sync to the disk, as bench_NumberingPlan's change is: the
    // wait for the disk would leave the processor's caches cold for the build that follows.
    std::vector<std::vector<double>> afterEdit(reports.size());
    const QString touch = QStringLiteral("UPDATE \"724\" SET port_no = port_no WHERE rowid = (SELECT min(rowid) FROM \"724\")");
    if (!gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF")))
        return Fail("cannot leave the sync out:", gCustomerDb.LastError()), 1;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Report& report = reports[i];
        for (int run = 0; run < runs; ++run) {
            if (!gCustomerDb.Execute(touch))
                return Fail("cannot write 724:", gCustomerDb.LastError()), 1;
            PreviewDocument doc;
            QElapsedTimer timer;
            timer.start();
            BuildReport(doc, report.target.mmc, report.target.group, report.target.report, date, &error);
            afterEdit[i].push_back(Microseconds(timer));
        }
    }
    if (!gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = FULL")))
        return Fail("cannot sync again:", gCustomerDb.LastError()), 1;

    std::printf("the %zu reports of the Report menu on a full configuration (kind %d), %d runs, load %s\n",
                reports.size(), int(gSystemKind), runs, MachineLoad().c_str());
    std::printf("  %-6s %-5s %12s %12s %12s %12s %8s %8s %7s\n", "mmc", "g/n", "min us", "build us",
                "max us", "bare us", "ratio", "rows", "lines");
    double total = 0;
    double totalBare = 0;
    for (const Report& report : reports) {
        const Spread build = SpreadOf(report.build);
        const double buildUs = build.median;
        const double bareUs = Median(report.bare);
        total += buildUs;
        totalBare += bareUs;
        std::printf("  %-6d %d/%-3d %12.1f %12.1f %12.1f %12.1f %8.1f %8zu %7d%s%s\n", int(report.target.mmc),
                    int(report.target.group), int(report.target.report), build.min, buildUs, build.max, bareUs,
                    buildUs / std::max(1.0, bareUs), report.rows, report.lines,
                    report.error.isEmpty() ? "" : "  FAILED: ", qPrintable(report.error));
    }
    std::printf("  %-12s %12s %12.1f %12s %12.1f %8.1f\n", "all", "", total, "", totalBare,
                total / std::max(1.0, totalBare));
    int over = 0;
    for (const Report& report : reports)
        over += SpreadOf(report.build).median > 3 * Median(report.bare) ? 1 : 0;
    std::printf("  over 3x: %d of %zu\n", over, reports.size());
    std::printf("each build right after a write to 724 (the row written read again), %d runs\n", runs);
    std::printf("  %-6s %12s %12s %12s %12s %8s\n", "mmc", "min us", "build us", "max us", "bare us", "ratio");
    double totalAfterEdit = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Spread build = SpreadOf(afterEdit[i]);
        const double bareUs = Median(reports[i].bare);
        totalAfterEdit += build.median;
        std::printf("  %-6d %12.1f %12.1f %12.1f %12.1f %8.1f\n", int(reports[i].target.mmc), build.min, build.median,
                    build.max, bareUs, build.median / std::max(1.0, bareUs));
    }
    std::printf("  %-6s %12s %12.1f %12s %12.1f %8.1f\n", "all", "", totalAfterEdit, "", totalBare,
                totalAfterEdit / std::max(1.0, totalBare));
    int overAfterEdit = 0;
    for (std::size_t i = 0; i < reports.size(); ++i)
        overAfterEdit += SpreadOf(afterEdit[i]).median > 3 * Median(reports[i].bare) ? 1 : 0;
    std::printf("  over 3x after a write: %d of %zu\n", overAfterEdit, reports.size());
    if (!boxes.isEmpty())
        std::printf("  message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    gCustomerDb.Close();
    return 0;
}
