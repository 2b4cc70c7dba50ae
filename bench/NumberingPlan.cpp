// Opening the numbering plan sheet (MMC 724) of a file whose ports are all numbered:
// layout, set-up (group list and port copy), load and grid fill of the sheet, without
// painting, against a bare SQLite read of the same table rows into memory. Prints the
// median of each and their ratio, for each port count asked. The opening is timed twice:
// with the file as it was at the previous opening (the port copy is taken as it was
// built), and with one number of table 724 changed before each opening (the port copy is
// brought up to date with the row written). Then writing the print file of MMC 722-729 and
// 7261 of the same file, against a bare SQLite read of every row of those tables.
//
// The installation copy gets port groups of its own for each count: one card group of
// all the ports in place of the groups of family 7 (system kinds 30-33), with cards of 16
// ports, so that the sheet lists exactly the ports table 724 has rows for.
//
// Usage: bench_NumberingPlan [runs] [ports ...]   (default 200 runs; 96 336 672 1344 ports)

#include "BenchSupport.h"
#include "app/mdiOmbri.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/DialPlan.h"
#include "core/MainState.h"
#include "core/ReferenceDatabases.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "mmc/720/Mmc720.h"
#include "mmc/RangeList.h"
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

constexpr int kPortsPerCard = 16;
constexpr int kSlotsPerCabinet = 14;
constexpr int kMaxPorts = 16 * 14 * 8;

double MedianMicroseconds(int runs, const std::function<void()>& work,
                          const std::function<void()>& before = {})
{
    std::vector<double> times;
    times.reserve(runs);
    if (before)
        before();
    work();  // warm-up
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return Median(times);
}

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_NumberingPlan: %s %s\n", what, qPrintable(detail));
    return false;
}

QString SheetInfoCopy(const QString& folder)
{
    return folder + QStringLiteral("/DB_K70P/SheetInfo.mdb");
}

// The port groups of family 7 in the installation copy: one card group of all the ports,
// and the cards of 16 ports that hold them. The reference databases must be closed.
bool SetPortGroups(const QString& folder, int ports)
{
    Database reference;
    if (!reference.Open(SheetInfoCopy(folder)))
        return Fail("cannot open the reference copy");
    const QString country(47, QLatin1Char('1'));
    const QString version = QStringLiteral("0000009999");
    const QString insert = QStringLiteral(
        "INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", system, country, "
        "\"Version\") VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?)");
    bool ok = reference.BeginTransaction();
    ok = ok && reference.Execute(QStringLiteral("DELETE FROM port_info WHERE syskind = 7"));
    ok = ok && reference.Execute(insert, {200, 255, 250, 0, ports - 1, QStringLiteral("CABINET-1"),
                                          country, version});
    for (int slot = 0; ok && slot < ports / kPortsPerCard; ++slot)
        ok = reference.Execute(insert, {slot / kSlotsPerCabinet, slot % kSlotsPerCabinet, 0,
                                        slot * kPortsPerCard, slot * kPortsPerCard + kPortsPerCard - 1,
                                        QString(), country, version});
    ok = ok && reference.Commit();
    return ok || Fail("cannot write port groups", reference.LastError());
}

bool NumberAllPorts(int ports)
{
    if (!gCustomerDb.BeginTransaction())
        return Fail("no transaction");
    const QString insert = QStringLiteral(
        "INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)");
    for (int port = 0; port < ports; ++port) {
        if (!gCustomerDb.Execute(insert, {port, 1 + port % 2, QString::number(20000 + port),
                                          QString::number(30000 + port)}))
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

void RedrawPlanSheet()
{
    std::int16_t mmc = 724, tenant = 0, group = 0;
    RedrawSheetLayout(mmc, tenant, group);
}

int ListedPorts()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? sheet->grdForm->Rows() - sheet->grdForm->FixedRows() : -1;
}

// Statements SQLite starts on a connection while the trace is on.
struct StatementCount {
    explicit StatementCount(sqlite3* db) : m_db(db)
    {
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCount::Count, this);
    }
    ~StatementCount()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    static int Count(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCount*>(self)->count;
        return 0;
    }
    sqlite3* m_db;
    int count = 0;
};

struct Figures {
    int ports = 0;
    double opening = 0;
    double changedOpening = 0;
    double bare = 0;
};

// The figures of one port count; false when something failed.
bool MeasureAt(const QString& folder, const QString& file, int ports, int runs, Figures* figures)
{
    CloseRunTimeDatabases();
    QString error;
    if (!SetPortGroups(folder, ports))
        return false;
    if (!OpenRunTimeDatabases(&error))
        return Fail("cannot open the reference databases", error);
    QFile::remove(file);
    if (!CopyTemplateDatabase(file, true) || !NumberAllPorts(ports))
        return false;
    gCurItemIndex = QStringLiteral("0");
    OpenMmcSheet();
    QCoreApplication::processEvents();
    if (ListedPorts() != ports)
        return Fail("the sheet does not list every port", QString::number(ListedPorts()));

    const double sheetUs = MedianMicroseconds(runs, RedrawPlanSheet);
    if (ListedPorts() != ports)
        return Fail("the sheet lost rows");
    // The same opening after a number of the file changed: the port copy takes the row written.
    // The change is committed without a sync to the disk, whose wait would leave the
    // processor's caches cold for the opening that follows.
    bool flip = false;
    bool changed = gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    const QString change = QStringLiteral("UPDATE \"724\" SET tenant2_no = ? WHERE port_no = 0");
    const double changedUs = MedianMicroseconds(runs, RedrawPlanSheet, [&] {
        flip = !flip;
        changed = gCustomerDb.Execute(change, {flip ? QStringLiteral("39999") : QStringLiteral("30000")})
                  && changed;
    });
    if (!changed || !gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = FULL")))
        return Fail("cannot change table 724", gCustomerDb.LastError());
    frmChild* sheet = ActiveSheet();
    if (ListedPorts() != ports || sheet->grdForm->TextMatrix(sheet->grdForm->FixedRows(), 6)
                                      != (flip ? QStringLiteral("39999") : QStringLiteral("30000")))
        return Fail("the sheet does not show the changed number");
    // Its parts: the port copy alone, the loader alone (grid fill from the copy).
    const double copyUs = MedianMicroseconds(runs, [] { (void)BuildDialPlan(); });
    const double loadUs = MedianMicroseconds(runs, [] {
        std::int16_t mmc = 724, tenant = 0, group = 0;
        LoadSheetMmc720(mmc, tenant, group);
    });
    int referenceStatements = 0, fileStatements = 0;
    {
        StatementCount reference(gSheetInfoDb.Handle());
        StatementCount language(gLangDb.Handle());
        StatementCount customer(gCustomerDb.Handle());
        RedrawPlanSheet();
        referenceStatements = reference.count + language.count;
        fileStatements = customer.count;
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open the file with SQLite");
    std::size_t count = 0;
    const double bareUs = MedianMicroseconds(runs, [db, &count] { count = BareRead(db).size(); });
    sqlite3_close(db);
    if (count != std::size_t(ports))
        return Fail("the bare read does not read the rows the sheet lists");

    qint64 printBytes = 0;
    const double printUs = MedianMicroseconds(runs, [&printBytes] { printBytes = WritePrintFile(); });
    if (printBytes < 0)
        return Fail("the print file could not be written");
    sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr);
    std::size_t values = 0;
    const double barePrintUs = MedianMicroseconds(runs, [db, &values] { values = BareReadPrinted(db); });
    sqlite3_close(db);

    std::printf("MMC 724 sheet, %d numbered ports, %d runs\n", ports, runs);
    std::printf("  sheet layout + set-up + load + grid fill: median %10.1f us\n", sheetUs);
    std::printf("  the same after a number of 724 changed:  median %10.1f us\n", changedUs);
    std::printf("  bare SQLite read of the same rows:        median %10.1f us\n", bareUs);
    std::printf("    the port copy built:                   median %10.1f us\n", copyUs);
    std::printf("    the loader (grid fill):                median %10.1f us\n", loadUs);
    std::printf("    statements per opening: %d reference, %d on the file\n", referenceStatements,
                fileStatements);
    std::printf("  ratio: %.2f (after a change: %.2f)\n", sheetUs / bareUs, changedUs / bareUs);
    std::printf("Print file of MMC 722-729 and 7261 (%lld bytes)\n", static_cast<long long>(printBytes));
    std::printf("  print-file writers:                      median %10.1f us\n", printUs);
    std::printf("  bare SQLite read of every row (%zu values): median %8.1f us\n", values, barePrintUs);
    std::printf("  ratio: %.2f\n", printUs / barePrintUs);
    std::fflush(stdout);

    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    gCustomerDb.Close();
    *figures = {ports, sheetUs, changedUs, bareUs};
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) {
        const int ports = QString::fromLocal8Bit(argv[i]).toInt();
        if (ports < kPortsPerCard || ports > kMaxPorts || ports % kPortsPerCard != 0)
            return Fail("a port count is a multiple of 16 from 16 to", QString::number(kMaxPorts)), 2;
        counts.push_back(ports);
    }
    if (counts.empty())
        counts = {96, 336, 672, 1344};

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    QString folder;
    const auto keepFolder = [&folder](const QString& install, QString*) {
        folder = install;
        return true;
    };
    if (!env.Start(&error, &boxes, keepFolder))
        return Fail("cannot start", error), 1;
    // The main window first: it starts without an open file.
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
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
    // The range list must have run before the first sheet is set up.
    RegisterMmcRanges();

    std::vector<Figures> all;
    int status = 0;
    for (int ports : counts) {
        Figures figures;
        if (!MeasureAt(folder, env.UserFile(QStringLiteral("bench.tlm")), ports, runs, &figures)) {
            status = 1;
            break;
        }
        all.push_back(figures);
    }
    if (all.size() > 1) {
        std::printf("\n ports   opening us   bare us   ratio   after a change us   ratio\n");
        for (const Figures& f : all)
            std::printf("%6d   %10.1f   %7.1f   %5.2f   %17.1f   %5.2f\n", f.ports, f.opening, f.bare,
                        f.opening / f.bare, f.changedOpening, f.changedOpening / f.bare);
    }

    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return status;
}
