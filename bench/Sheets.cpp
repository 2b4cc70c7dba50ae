// Every sheet the tree lists, opened on a full configuration: for each MMC of the tree,
// its sheet is opened once from the tree's item (window and first set-up), then its
// layout, selectors, load and grid fill (RedrawSheetLayout, no paint) are timed, against a
// bare SQLite read of every row of the customer tables that opening read (the tables are
// found from the statements the opening ran on the file, 724 among them when the opening
// takes station numbers or rows from its copy in memory). Prints one line per MMC (min,
// median and max of the runs, the bare read's median, their ratio, the rows of the grid,
// the statements an opening runs on the file and on the reference database)
// and the ten worst ratios, at each port count; then the ratios of those ten at every
// count, to show that the ratio does not grow with the ports.
//
// The configuration is the one of bench_PrintFile at each port count: the template with
// every table of the record maps filled to the sizes of a full system (system kind 30; 34
// at 1344 ports).
//
// Usage: bench_Sheets [runs] [ports ...] [-mmc N ...]   (default 5 runs; 96 336 672 1344 ports)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/MainState.h"
#include "app/MmcTree.h"
#include "core/Services.h"
#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "mmc/RangeList.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Sheets: %s %s\n", what, qPrintable(detail));
    return false;
}

// The statements SQLite runs on a connection while the trace is on, by their SQL text.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : m_db(db)
    {
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::Seen, this);
    }
    ~StatementTrace()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    std::set<std::string> statements;
    int count = 0;

private:
    static int Seen(unsigned, void* self, void* stmt, void*)
    {
        auto* trace = static_cast<StatementTrace*>(self);
        ++trace->count;
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
            trace->statements.insert(sql);
        return 0;
    }
    sqlite3* m_db;
};

// The tables the statements read, as SQLite's authorizer names them while it compiles each
// on db (the schema table and internal tables left out).
std::vector<std::string> TablesRead(sqlite3* db, const std::set<std::string>& statements)
{
    std::set<std::string> tables;
    sqlite3_set_authorizer(
        db,
        [](void* out, int action, const char* table, const char*, const char*, const char*) {
            if (action == SQLITE_READ && table && std::string(table).rfind("sqlite_", 0) != 0)
                static_cast<std::set<std::string>*>(out)->insert(table);
            return SQLITE_OK;
        },
        &tables);
    for (const std::string& sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            sqlite3_finalize(stmt);
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return {tables.begin(), tables.end()};
}

struct SheetFigures {
    int mmc = 0;
    double firstOpen = 0;  // window and first set-up, once
    Spread opening;
    double bare = 0;
    int rows = 0;
    int statements = 0;  // statements on the file per opening
    int referenceStatements = 0;  // statements on the reference database per later opening
    std::vector<std::string> tables;
    double Ratio() const { return bare > 0 ? opening.median / bare : 0; }
};

frmChild* OpenSheetOf(int index)
{
    gCurItemIndex = QString::number(index);
    OpenMmcSheet();
    QCoreApplication::processEvents();
    return ActiveSheet();
}

// Closes the open sheets; their windows go at once, as the program's event loop deletes them
// when it next runs (this driver runs no event loop, and a closed window kept alive would
// slow every later opening down).
void CloseSheets()
{
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The figures of every sheet of the tree at one port count.
bool MeasureAt(const QString& file, int ports, int runs, const std::set<int>& only,
               std::vector<SheetFigures>* all)
{
    CloseSheets();
    QString error;
    if (!OpenFullSystemAt(file, ports, &error))
        return Fail("cannot make the configuration", error);
    gOption5 = true;
    gOption33 = true;
    gTreeItems.clear();
    if (!MakeTreeItemList(1, gTreeItems, &error))
        return Fail("cannot make the tree list", error);

    sqlite3* bareDb = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &bareDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open", file);

    std::set<int> seen;
    std::vector<int> noSheet;
    for (int index = 0; index < gTreeItems.size(); ++index) {
        const TreeItem item = gTreeItems.at(index);
        if (!seen.insert(item.mmc_no).second || (!only.empty() && !only.count(item.mmc_no)))
            continue;
        SheetFigures figures;
        figures.mmc = item.mmc_no;
        QElapsedTimer timer;
        timer.start();
        frmChild* sheet = OpenSheetOf(index);
        figures.firstOpen = Microseconds(timer);
        if (!sheet || sheet->Mmc() != item.mmc_no) {
            noSheet.push_back(item.mmc_no);
            CloseSheets();
            continue;
        }
        const auto redraw = [&item] {
            std::int16_t mmc = item.mmc_no, tenant = 0, group = 0;
            RedrawSheetLayout(mmc, tenant, group);
        };
        // The station numbers and rows come from a copy of 724 kept while the file is
        // unchanged: a write makes the warm-up read it again, so that 724 counts among the
        // tables an opening reads when it uses the copy.
        gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET device = device WHERE rowid = "
                                           "(SELECT min(rowid) FROM \"724\")"));
        std::set<std::string> statements;
        {
            StatementTrace trace(gCustomerDb.Handle());
            redraw();  // also the warm-up
            statements = trace.statements;
            figures.statements = trace.count;
        }
        {
            // What an opening asks of the reference database once it has been opened before.
            StatementTrace reference(gSheetInfoDb.Handle());
            redraw();
            figures.referenceStatements = reference.count;
        }
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            timer.restart();
            redraw();
            times.push_back(Microseconds(timer));
        }
        figures.opening = SpreadOf(times);
        figures.rows = sheet->grdForm->Rows() - sheet->grdForm->FixedRows();
        figures.tables = TablesRead(bareDb, statements);
        std::vector<double> bare;
        for (int run = 0; run < runs && !figures.tables.empty(); ++run) {
            timer.restart();
            (void)BareRead(bareDb, figures.tables);
            bare.push_back(Microseconds(timer));
        }
        figures.bare = bare.empty() ? 0 : Median(bare);
        all->push_back(figures);
        CloseSheets();
    }
    sqlite3_close(bareDb);

    std::printf("\nsheets of the tree, %d ports (system kind %d), %d runs, load %s\n", ports,
                int(gSystemKind), runs, MachineLoad().c_str());
    std::printf("  %-6s %10s %10s %10s %10s %10s %8s %6s %5s %5s  %s\n", "mmc", "first us", "min us",
                "median us", "max us", "bare us", "ratio", "rows", "stmts", "ref", "tables read");
    for (const SheetFigures& f : *all) {
        std::string tables;
        for (const std::string& t : f.tables)
            tables += (tables.empty() ? "" : " ") + t;
        char ratio[32] = "-";
        if (f.bare > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", f.Ratio());
        std::printf("  %-6d %10.0f %10.1f %10.1f %10.1f %10.1f %8s %6d %5d %5d  %s\n", f.mmc, f.firstOpen,
                    f.opening.min, f.opening.median, f.opening.max, f.bare, ratio, f.rows, f.statements,
                    f.referenceStatements, tables.c_str());
    }
    if (!noSheet.empty()) {
        std::printf("  no sheet window:");
        for (int mmc : noSheet)
            std::printf(" %d", mmc);
        std::printf("\n");
    }
    std::vector<const SheetFigures*> worst;
    for (const SheetFigures& f : *all)
        if (f.bare > 0)
            worst.push_back(&f);
    std::sort(worst.begin(), worst.end(), [](auto* a, auto* b) { return a->Ratio() > b->Ratio(); });
    std::printf("  worst ten at %d ports:", ports);
    for (std::size_t i = 0; i < std::min<std::size_t>(10, worst.size()); ++i)
        std::printf(" %d %.2f%s", worst[i]->mmc, worst[i]->Ratio(), worst[i]->Ratio() > 3 ? "!" : "");
    std::vector<const SheetFigures*> slowest;
    for (const SheetFigures& f : *all)
        slowest.push_back(&f);
    std::sort(slowest.begin(), slowest.end(),
              [](auto* a, auto* b) { return a->opening.median > b->opening.median; });
    std::printf("\n  slowest ten at %d ports (median us):", ports);
    for (std::size_t i = 0; i < std::min<std::size_t>(10, slowest.size()); ++i)
        std::printf(" %d %.0f", slowest[i]->mmc, slowest[i]->opening.median);
    std::printf("\n");
    std::fflush(stdout);
    gCustomerDb.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    std::vector<int> counts;
    std::set<int> only;
    bool mmcs = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("-mmc")) {
            mmcs = true;
        } else if (mmcs) {
            only.insert(arg.toInt());
        } else if (i == 1) {
            runs = std::max(1, arg.toInt());
        } else {
            counts.push_back(arg.toInt());
        }
    }
    if (counts.empty())
        counts = kScalePorts;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail("cannot start", error), 1;
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
    RegisterMmcRanges();

    // The ratios of every count, by MMC, for the scale table.
    std::map<int, std::map<int, double>> ratios;
    int status = 0;
    int lastCount = 0;
    std::vector<int> worstAtLast;
    for (int ports : counts) {
        std::vector<SheetFigures> all;
        if (!MeasureAt(env.UserFile(QStringLiteral("full.tlm")), ports, runs, only, &all)) {
            status = 1;
            break;
        }
        for (const SheetFigures& f : all)
            if (f.bare > 0)
                ratios[f.mmc][ports] = f.Ratio();
        if (ports == 672 || lastCount == 0) {
            std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.Ratio() > b.Ratio(); });
            worstAtLast.clear();
            for (std::size_t i = 0; i < std::min<std::size_t>(10, all.size()); ++i)
                worstAtLast.push_back(all[i].mmc);
            lastCount = ports;
        }
    }
    if (counts.size() > 1 && !worstAtLast.empty()) {
        std::printf("\nratio by port count of the ten worst at %d ports\n  %-6s", lastCount, "mmc");
        for (int ports : counts)
            std::printf(" %8d", ports);
        std::printf("\n");
        for (int mmc : worstAtLast) {
            std::printf("  %-6d", mmc);
            for (int ports : counts) {
                const auto it = ratios[mmc].find(ports);
                if (it == ratios[mmc].end())
                    std::printf(" %8s", "-");
                else
                    std::printf(" %8.2f", it->second);
            }
            std::printf("\n");
        }
    }
    if (!boxes.isEmpty())
        std::printf("  message boxes (%lld): %s\n", static_cast<long long>(boxes.size()),
                    qPrintable(boxes.mid(0, 10).join(QStringLiteral(" / "))));
    CloseSheets();
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return status;
}
