// Opening the numbering plan sheet (MMC 724) of a file whose 672 ports are all numbered:
// layout, set-up (group list and port copy), load and grid fill of the sheet, without
// painting, against a bare SQLite read of the same table rows into memory. Prints the
// median of each and their ratio. Then writing the print file of MMC 722-729 and 7261 of
// the same file, against a bare SQLite read of every row of those tables.
//
// Usage: bench_NumberingPlan [runs]   (default 200)

#include "BenchSupport.h"
#include "app/AppPaths.h"
#include "app/CustomerFiles.h"
#include "app/MainState.h"
#include "app/ReferenceDatabases.h"
#include "app/Services.h"
#include "app/mdiOmbri.h"
#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "app/mduStartUp.h"
#include "mmc/720/DialPlan.h"
#include "mmc/720/Mmc720.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "print/PrintFile.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"

#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

constexpr int kPorts = 672;
constexpr int kPortsPerCard = 16;

double MedianMicroseconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    times.reserve(runs);
    work();  // warm-up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_NumberingPlan: %s %s\n", what, qPrintable(detail));
    return false;
}

// The installation copy gets one card group of all 672 ports in place of the port groups
// of family 7 (system kinds 30-33).
bool PrepareInstallation(const QString& folder, QString*)
{
    Database reference;
    if (!reference.Open(folder + QStringLiteral("/DB_K70P/SheetInfo.mdb")))
        return Fail("cannot open the reference copy");
    const QString country(47, QLatin1Char('1'));
    const QString version = QStringLiteral("0000009999");
    const QString insert = QStringLiteral(
        "INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", system, country, "
        "\"Version\") VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?)");
    bool ok = reference.Execute(QStringLiteral("DELETE FROM port_info WHERE syskind = 7"));
    ok = ok && reference.Execute(insert, {200, 255, 250, 0, kPorts - 1, QStringLiteral("CABINET-1"),
                                          country, version});
    for (int slot = 0; ok && slot < kPorts / kPortsPerCard; ++slot)
        ok = reference.Execute(insert, {slot / 14, slot % 14, 0, slot * kPortsPerCard,
                                        slot * kPortsPerCard + kPortsPerCard - 1, QString(),
                                        country, version});
    return ok || Fail("cannot write port groups", reference.LastError());
}

bool NumberAllPorts()
{
    if (!gCustomerDb.BeginTransaction())
        return Fail("no transaction");
    const QString insert = QStringLiteral(
        "INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)");
    for (int port = 0; port < kPorts; ++port) {
        if (!gCustomerDb.Execute(insert, {port, 1 + port % 2, QString::number(2000 + port),
                                          QString::number(3000 + port)}))
            return Fail("cannot number", gCustomerDb.LastError());
    }
    return gCustomerDb.Commit() || Fail("cannot commit");
}

struct PlanRow {
    int port;
    int device;
    std::string tenant1;
    std::string tenant2;
};

// The same rows read with SQLite alone.
std::vector<PlanRow> BareRead(sqlite3* db)
{
    std::vector<PlanRow> rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT port_no, device, tenant1_no, tenant2_no FROM \"724\" ORDER BY port_no",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [stmt](int col) {
            const unsigned char* value = sqlite3_column_text(stmt, col);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        rows.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1), text(2), text(3)});
    }
    sqlite3_finalize(stmt);
    return rows;
}

const std::int16_t kPrintedMmcs[] = {722, 723, 724, 725, 726, 7261, 727, 728, 729};

// Every row of the printed tables, read with SQLite alone; the number of values read.
std::size_t BareReadPrinted(sqlite3* db)
{
    std::size_t values = 0;
    for (std::int16_t mmc : kPrintedMmcs) {
        const std::string sql = "SELECT * FROM \"" + std::to_string(mmc) + "\"";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            continue;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int col = 0; col < columns; ++col)
                values += sqlite3_column_text(stmt, col) ? 1 : 0;
        sqlite3_finalize(stmt);
    }
    return values;
}

// The print file of the printed MMCs into memory; its size in bytes, -1 on a failed write.
qint64 WritePrintFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    gPrintFile = &buffer;
    bool ok = true;
    for (std::int16_t mmc : kPrintedMmcs) {
        std::int16_t number = mmc;
        QString title = QString::number(mmc);
        ok = PrintFileData(number, title) && ok;
    }
    gPrintFile = nullptr;
    return ok ? buffer.size() : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes, &PrepareInstallation))
        return Fail("cannot start", error), 1;
    // The main window first: it starts without an open file.
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
    const QString file = env.UserFile(QStringLiteral("bench.tlm"));
    if (!CopyTemplateDatabase(file, true) || !NumberAllPorts())
        return 1;
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    gTreeItems.clear();
    TreeItem item;
    item.index = 0;
    item.mmc_no = 724;
    item.mmc_group = 1;
    item.text = QStringLiteral("724 Dial numbering plan");
    gTreeItems.append(item);
    // The range call list must have run before the first sheet is set up.
    RegisterSheetRanges();
    gCurItemIndex = QStringLiteral("0");
    OpenMmcSheet();
    QCoreApplication::processEvents();
    frmChild* sheet = ActiveSheet();
    if (!sheet || sheet->grdForm->Rows() - sheet->grdForm->FixedRows() != kPorts)
        return Fail("the sheet does not list every port"), 1;

    const double sheetUs = MedianMicroseconds(runs, [] {
        std::int16_t mmc = 724, tenant = 0, group = 0;
        RedrawSheetLayout(mmc, tenant, group);
    });
    if (sheet->grdForm->Rows() - sheet->grdForm->FixedRows() != kPorts)
        return Fail("the sheet lost rows"), 1;
    // Its parts: the port copy alone, the loader alone (grid fill from the copy).
    const double copyUs = MedianMicroseconds(runs, [] { (void)BuildDialPlan(); });
    const double loadUs = MedianMicroseconds(runs, [] {
        std::int16_t mmc = 724, tenant = 0, group = 0;
        LoadSheetMmc720(mmc, tenant, group);
    });

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open the file with SQLite"), 1;
    std::size_t count = 0;
    const double bareUs = MedianMicroseconds(runs, [db, &count] { count = BareRead(db).size(); });
    sqlite3_close(db);
    if (count != std::size_t(kPorts))
        return Fail("the bare read missed rows"), 1;

    qint64 printBytes = 0;
    const double printUs = MedianMicroseconds(runs, [&printBytes] { printBytes = WritePrintFile(); });
    if (printBytes < 0)
        return Fail("the print file could not be written"), 1;
    sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr);
    std::size_t values = 0;
    const double barePrintUs = MedianMicroseconds(runs, [db, &values] { values = BareReadPrinted(db); });
    sqlite3_close(db);

    std::printf("MMC 724 sheet, %d numbered ports, %d runs\n", kPorts, runs);
    std::printf("  sheet layout + set-up + load + grid fill: median %10.1f us\n", sheetUs);
    std::printf("  bare SQLite read of the same rows:        median %10.1f us\n", bareUs);
    std::printf("    of which the port copy:                median %10.1f us\n", copyUs);
    std::printf("    of which the loader (grid fill):       median %10.1f us\n", loadUs);
    std::printf("  ratio: %.2f\n", sheetUs / bareUs);
    std::printf("Print file of MMC 722-729 and 7261 (%lld bytes)\n", static_cast<long long>(printBytes));
    std::printf("  print-file writers:                      median %10.1f us\n", printUs);
    std::printf("  bare SQLite read of every row (%zu values): median %8.1f us\n", values, barePrintUs);
    std::printf("  ratio: %.2f\n", printUs / barePrintUs);

    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return 0;
}
