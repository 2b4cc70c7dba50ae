// Every sheet the tree lists, opened on a full configuration as the technician opens it:
// from the tree item (Enter on it) to the sheet painted, that is the window made, its first
// set-up (layout, selectors, load and grid fill), the events that follow processed until
// none is left, which paint the sheet offscreen. Against a bare read of the rows
// that opening reads: the statements an opening runs on the customer file and on the
// reference databases are recorded through SQLite's trace (each run with its values and the
// rows it stepped), then replayed on connections of their own, compiled once as the
// program's kept statements are, stepping the same rows and reading every column of them.
// The recorded opening is one like the timed ones (the file unchanged since the previous
// opening), so a table kept in memory (724) counts on neither side or on both.
//
// A sheet whose opening ends in a message box ("No corresponding data." and others) is
// named and left out of the ratios, and so is one whose opening runs no statement at all
// (its rows come from memory: there is no floor to compare with). The timed openings and the bare reads alternate.
//
// Against the yardstick a technician feels (TableYardstick.h): the same cells in a bare Qt
// table window, a QMdiArea sub-window of the sheet's size with a QTableView over a model
// of the sheet's rows and columns (its column widths and row heights, its fixed rows
// frozen), the cells read by the same bare read and written into the model, timed from the
// command to the window painted. The openings, the bare reads and the yardstick take turns.
//
// Prints one line per sheet at each port count (the first, cold opening, min, median and
// max of the openings, the yardstick's median and the ratio of the medians (goal: 2), the
// bare read's median and its ratio, the rows of the grid, the statements replayed on the
// customer file and on the reference databases, the tables read), the sheets over 2x the
// yardstick and the min, median and max of that ratio; then the median and the ratio to
// the yardstick of every sheet at every port count.
//
// The configuration is the one of bench_PrintFile at each port count: the template with
// every table of the record maps filled to the sizes of a full system (system kind 30; 34
// at 1344 ports).
//
// Usage: bench_Sheets [runs] [ports ...] [-mmc N ...]   (default 5 runs; 96 336 672 1344 ports)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "TableYardstick.h"
#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/frmChild.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QUrl>
#include <QTreeWidgetItemIterator>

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

// The connections an opening reads: the customer file and the reference databases.
enum Connection { kCustomer, kSheetInfo, kLang, kConnections };

Database& DatabaseOf(int connection)
{
    switch (connection) {
    case kSheetInfo: return gSheetInfoDb;
    case kLang: return gLangDb;
    default: return gCustomerDb;
    }
}

// One run of a statement: its SQL with its values in place, and the rows it stepped.
struct StatementRun {
    int connection = 0;
    std::string sql;
    int rows = 0;
};

// The statements the connections run while the recorder lives, in order, through SQLite's
// trace: a read-only statement is kept for the replay with the rows it stepped; writes and
// transaction control are only counted.
class StatementRecorder {
public:
    StatementRecorder()
    {
        for (int c = 0; c < kConnections; ++c) {
            m_contexts[c] = {this, c};
            if (sqlite3* db = DatabaseOf(c).Handle())
                sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &StatementRecorder::Seen, &m_contexts[c]);
        }
    }
    ~StatementRecorder()
    {
        for (int c = 0; c < kConnections; ++c)
            if (sqlite3* db = DatabaseOf(c).Handle())
                sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<StatementRun> runs;
    int writes = 0;
    int control = 0;

private:
    struct Context {
        StatementRecorder* self = nullptr;
        int connection = 0;
    };

    static bool IsControl(const char* sql)
    {
        while (*sql == ' ' || *sql == '\n' || *sql == '\t')
            ++sql;
        for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
            if (sqlite3_strnicmp(sql, word, int(std::char_traits<char>::length(word))) == 0)
                return true;
        return false;
    }

    static int Seen(unsigned type, void* context, void* p, void* x)
    {
        auto* c = static_cast<Context*>(context);
        StatementRecorder* self = c->self;
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        if (type == SQLITE_TRACE_STMT) {
            const char* text = static_cast<const char*>(x);
            if (text && text[0] == '-' && text[1] == '-')
                return 0;  // a trigger's program
            const char* sql = sqlite3_sql(stmt);
            if (!sql)
                return 0;
            if (IsControl(sql)) {
                ++self->control;
                self->m_current.erase(stmt);
                return 0;
            }
            if (!sqlite3_stmt_readonly(stmt)) {
                ++self->writes;
                self->m_current.erase(stmt);
                return 0;
            }
            char* expanded = sqlite3_expanded_sql(stmt);
            self->runs.push_back({c->connection, expanded ? expanded : sql, 0});
            sqlite3_free(expanded);
            self->m_current[stmt] = self->runs.size() - 1;
        } else if (type == SQLITE_TRACE_ROW) {
            const auto it = self->m_current.find(stmt);
            if (it != self->m_current.end())
                ++self->runs[it->second].rows;
        }
        return 0;
    }

    Context m_contexts[kConnections];
    std::map<sqlite3_stmt*, std::size_t> m_current;
};

// The recorded statements replayed with SQLite alone on connections of their own: each
// distinct statement compiled once (as the program keeps its compiled statements), then
// every run stepped through the rows the opening stepped, every column read by its type.
class BareReplay {
public:
    explicit BareReplay(const std::vector<StatementRun>& runs) : m_runs(runs)
    {
        for (int c = 0; c < kConnections; ++c) {
            const QString path = DatabaseOf(c).Path();
            if (path.isEmpty())
                continue;
            // The reference databases are read as immutable, as the program reads them.
            const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + (c == kCustomer ? "?mode=ro" : "?immutable=1");
            if (sqlite3_open_v2(uri.constData(), &m_db[c], SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
                sqlite3_close(m_db[c]);
                m_db[c] = nullptr;
            }
        }
        for (const StatementRun& run : m_runs) {
            auto& stmt = m_statements[{run.connection, run.sql}];
            if (stmt || !m_db[run.connection])
                continue;
            if (sqlite3_prepare_v2(m_db[run.connection], run.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
                ++failed;
            }
        }
    }
    ~BareReplay()
    {
        for (auto& [key, stmt] : m_statements)
            sqlite3_finalize(stmt);
        for (sqlite3* db : m_db)
            sqlite3_close(db);
    }
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // One replay; the rows read.
    std::size_t Run()
    {
        return Step([this](sqlite3_stmt* stmt, int col) {
            switch (sqlite3_column_type(stmt, col)) {
            case SQLITE_INTEGER: m_sink += std::size_t(sqlite3_column_int64(stmt, col)); break;
            case SQLITE_FLOAT: m_sink += std::size_t(sqlite3_column_double(stmt, col)); break;
            case SQLITE_TEXT:
                m_sink += std::size_t(sqlite3_column_text(stmt, col)[0]) + std::size_t(sqlite3_column_bytes(stmt, col));
                break;
            case SQLITE_BLOB:
                m_sink += std::size_t(sqlite3_column_bytes(stmt, col)) + (sqlite3_column_blob(stmt, col) ? 1 : 0);
                break;
            default: break;
            }
        });
    }

    // The same read, every value written as a text into the model's cells in reading order
    // (row by row from the top left; what the cells can't hold is read and passed over).
    void RunInto(BareTableModel& model, const TableShape& shape)
    {
        std::size_t at = 0;
        const std::size_t cols = std::size_t(std::max(1, shape.cols));
        const std::size_t cells = std::size_t(shape.rows) * std::size_t(shape.cols);
        Step([&](sqlite3_stmt* stmt, int col) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            if (at < cells && text)
                model.Cell(int(at / cols), int(at % cols)) = QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
            ++at;
        });
    }

    int failed = 0;

private:
    // Every run stepped through the rows the opening stepped, `value` given every column of
    // each; the rows read.
    template <typename Value>
    std::size_t Step(Value&& value)
    {
        std::size_t rows = 0;
        for (const StatementRun& run : m_runs) {
            sqlite3_stmt* stmt = m_statements[{run.connection, run.sql}];
            if (!stmt)
                continue;
            sqlite3_reset(stmt);
            for (int r = 0; r < std::max(1, run.rows); ++r) {
                if (sqlite3_step(stmt) != SQLITE_ROW)
                    break;
                ++rows;
                const int columns = sqlite3_column_count(stmt);
                for (int col = 0; col < columns; ++col)
                    value(stmt, col);
            }
            sqlite3_reset(stmt);
        }
        return rows;
    }

    const std::vector<StatementRun>& m_runs;
    sqlite3* m_db[kConnections] = {};
    std::map<std::pair<int, std::string>, sqlite3_stmt*> m_statements;
    std::size_t m_sink = 0;
};

// The tables the recorded statements of the customer file read, as SQLite's authorizer
// names them while it compiles each (the schema table and internal tables left out).
std::string TablesRead(const std::vector<StatementRun>& runs)
{
    sqlite3* db = gCustomerDb.Handle();
    std::set<std::string> sql;
    for (const StatementRun& run : runs)
        if (run.connection == kCustomer)
            sql.insert(run.sql);
    std::set<std::string> tables;
    sqlite3_set_authorizer(
        db,
        [](void* out, int action, const char* table, const char*, const char*, const char*) {
            if (action == SQLITE_READ && table && std::string(table).rfind("sqlite_", 0) != 0)
                static_cast<std::set<std::string>*>(out)->insert(table);
            return SQLITE_OK;
        },
        &tables);
    for (const std::string& text : sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            sqlite3_finalize(stmt);
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    std::string names;
    for (const std::string& t : tables)
        names += (names.empty() ? "" : " ") + t;
    return names;
}

struct SheetFigures {
    int mmc = 0;
    double firstOpen = 0;  // the first opening at this port count (cold)
    Spread opening;
    double made = 0;  // median of the window made and set up, the rest is events and paint
    Spread bare;
    Spread yardstick;  // the same cells in a bare table window
    int rows = 0;
    int customerStatements = 0;  // statement runs replayed on the customer file
    int referenceStatements = 0;  // and on the reference databases
    std::size_t rowsRead = 0;  // rows the replay reads
    int writes = 0;  // write statements of an opening (not replayed)
    int failed = 0;  // statements the replay could not compile
    std::string tables;
    QString message;  // the message box the opening ended in
    // An opening that runs no statement has no floor to be compared with.
    bool ReadsNothing() const { return customerStatements + referenceStatements == 0; }
    bool Counted() const { return message.isEmpty() && !ReadsNothing() && bare.median > 0; }
    double Ratio() const { return bare.median > 0 ? opening.median / bare.median : 0; }
    // The opening against the bare table window of the same cells, and its goal.
    static constexpr double kTableGoal = 2;
    double TableRatio() const { return yardstick.median > 0 ? opening.median / yardstick.median : 0; }
    bool OverTableGoal() const { return TableRatio() > kTableGoal; }
};

// Closes the open sheets; their windows go at once, as the program's event loop deletes them
// when it next runs (a closed window kept alive would slow every later opening down), and the
// main window is painted without them.
void CloseSheets()
{
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
}

// The tree's node of each item index.
std::map<int, QTreeWidgetItem*> TreeNodes(MmcTreeView* tree)
{
    std::map<int, QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int index = TreeItemIndexOf(ItemIndexOfNodeKey(TreeNodeKey(*it)));
        if (index >= 0)
            nodes.emplace(index, *it);
    }
    return nodes;
}

// Counts the paint events that reach a sheet window or any widget inside it.
class PaintCounter : public QObject {
public:
    int painted = 0;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
                if (qobject_cast<frmChild*>(widget)) {
                    ++painted;
                    break;
                }
            }
        }
        return false;
    }
};

// One opening's times: the window made and set up (Enter on the node returned), and the
// whole opening to the sheet painted.
struct OpeningTimes {
    double made = 0;
    double painted = 0;
};

// The opening as the technician makes it: Enter on the item's node (made current first and
// the tree painted so, outside the time, as the technician sees it before pressing Enter),
// then the events that follow processed until none is left, which paint the main window and
// the new sheet's window into the offscreen platform's backing store as the program's event
// loop paints them on screen. Should no paint have reached the sheet's window by then, it is
// painted offscreen (QWidget::grab) inside the time. The sheet opened, or null.
frmChild* OpenFromTree(MmcTreeView* tree, QTreeWidgetItem* node, int index, OpeningTimes* times)
{
    if (node)
        tree->setCurrentItem(node);
    Settle();
    gCurItemIndex = QString::number(index);  // as a click on the node leaves it
    PaintCounter paints;
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    if (node)
        tree->KeyDown(Qt::Key_Return);
    else
        tree->DblClick();
    times->made = Microseconds(timer);
    Settle();
    frmChild* sheet = ActiveSheet();
    if (sheet && paints.painted == 0) {
        QWidget* window = sheet->parentWidget() ? sheet->parentWidget() : sheet;
        if (window->grab().isNull())
            sheet = nullptr;
    }
    times->painted = Microseconds(timer);
    qApp->removeEventFilter(&paints);
    return sheet;
}

// The shape of the sheet as its window shows it: rows, columns and their sizes on screen.
TableShape ShapeOf(frmChild& sheet)
{
    TableShape shape;
    const FlexGrid& grid = *sheet.grdForm;
    const FlexGridView& view = *sheet.grdFormView;
    shape.rows = grid.Rows();
    shape.cols = grid.Cols();
    shape.fixedRows = grid.FixedRows();
    for (int c = 0; c < shape.cols; ++c)
        shape.colPixels.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
    if (shape.rows > shape.fixedRows)
        shape.rowPixels = std::max(1, view.rowHeight(shape.fixedRows));
    if (shape.fixedRows > 0)
        shape.fixedRowPixels = std::max(1, view.rowHeight(0));
    if (QWidget* window = sheet.parentWidget())
        shape.window = window->size();
    return shape;
}

// The yardstick's opening: the window of the same cells made, read and painted.
double OpenYardstick(TableYardstick& yardstick, const TableShape& shape, BareReplay& replay)
{
    Settle();
    QElapsedTimer timer;
    timer.start();
    yardstick.Open(shape, [&replay](BareTableModel& model, const TableShape& s) { replay.RunInto(model, s); });
    Settle();  // paints it, as the events after a sheet's opening paint the sheet
    const double us = Microseconds(timer);
    yardstick.CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    return us;
}

// The figures of every sheet of the tree at one port count.
bool MeasureAt(MmcTreeView* tree, TableYardstick& yardstick, const QString& file, int ports, int runs,
               const std::set<int>& only, QStringList* boxes, std::vector<SheetFigures>* all)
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
    BuildMmcTree();
    const std::map<int, QTreeWidgetItem*> nodes = TreeNodes(tree);

    std::set<int> seen;
    std::vector<int> noSheet;
    for (int index = 0; index < gTreeItems.size(); ++index) {
        const TreeItem item = gTreeItems.at(index);
        if (!seen.insert(item.mmc_no).second || (!only.empty() && !only.count(item.mmc_no)))
            continue;
        if (item.mmc_no == 9901 && gDbVersion >= 214) {
            noSheet.push_back(item.mmc_no);  // the dump window, no sheet
            continue;
        }
        const auto node = nodes.find(index);
        QTreeWidgetItem* treeNode = node == nodes.end() ? nullptr : node->second;
        SheetFigures figures;
        figures.mmc = item.mmc_no;
        const qsizetype boxesBefore = boxes->size();
        OpeningTimes first;
        frmChild* sheet = OpenFromTree(tree, treeNode, index, &first);
        figures.firstOpen = first.painted;
        if (!sheet || sheet->Mmc() != item.mmc_no) {
            noSheet.push_back(item.mmc_no);
            CloseSheets();
            continue;
        }
        if (boxes->size() > boxesBefore)
            figures.message = boxes->mid(boxesBefore).join(QStringLiteral(" / "));
        CloseSheets();

        // An opening like the timed ones, recorded.
        std::vector<StatementRun> recorded;
        OpeningTimes once;
        {
            StatementRecorder recorder;
            sheet = OpenFromTree(tree, treeNode, index, &once);
            recorded = std::move(recorder.runs);
            figures.writes = recorder.writes;
        }
        figures.rows = sheet ? sheet->grdForm->Rows() - sheet->grdForm->FixedRows() : 0;
        const TableShape shape = sheet ? ShapeOf(*sheet) : TableShape{};
        CloseSheets();
        for (const StatementRun& run : recorded)
            ++(run.connection == kCustomer ? figures.customerStatements : figures.referenceStatements);
        figures.tables = TablesRead(recorded);

        BareReplay replay(recorded);
        figures.failed = replay.failed;
        figures.rowsRead = replay.Run();  // warm-up
        std::vector<double> times, made, bare, table;
        (void)OpenYardstick(yardstick, shape, replay);  // warm-up
        QElapsedTimer timer;
        for (int run = 0; run < runs; ++run) {
            // In turns, so that all three see the same machine.
            const auto others = [&] {
                timer.start();
                (void)replay.Run();
                bare.push_back(Microseconds(timer));
                table.push_back(OpenYardstick(yardstick, shape, replay));
            };
            if (run % 2 == 1)
                others();
            OpeningTimes opening;
            OpenFromTree(tree, treeNode, index, &opening);
            times.push_back(opening.painted);
            made.push_back(opening.made);
            CloseSheets();
            if (run % 2 == 0)
                others();
        }
        figures.opening = SpreadOf(times);
        figures.made = Median(made);
        figures.bare = SpreadOf(bare);
        figures.yardstick = SpreadOf(table);
        all->push_back(figures);
    }

    std::printf("\nsheets of the tree from the tree item to painted, %d ports (system kind %d), %d runs, load %s\n",
                ports, int(gSystemKind), runs, MachineLoad().c_str());
    std::printf("  %-6s %9s %9s %9s %9s %9s %9s %7s %9s %7s %6s %6s %5s %7s  %s\n", "mmc", "first us", "min us",
                "median us", "max us", "made us", "table us", "x table", "bare us", "x bare", "rows", "stmts", "ref",
                "read", "tables read / message");
    for (const SheetFigures& f : *all) {
        char ratio[32] = "-";
        char tableRatio[32] = "-";
        if (f.Counted()) {
            std::snprintf(ratio, sizeof ratio, "%.2f", f.Ratio());
            std::snprintf(tableRatio, sizeof tableRatio, "%.2f%s", f.TableRatio(), f.OverTableGoal() ? "!" : "");
        }
        std::string note = f.ReadsNothing() ? std::string("(runs no statement: no floor, left out)") : f.tables;
        if (!f.message.isEmpty())
            note = "MESSAGE: " + f.message.toStdString();
        if (f.writes > 0)
            note += " (" + std::to_string(f.writes) + " writes)";
        if (f.failed > 0)
            note += " (" + std::to_string(f.failed) + " not replayed)";
        std::printf("  %-6d %9.0f %9.0f %9.0f %9.0f %9.0f %9.0f %7s %9.0f %7s %6d %6d %5d %7zu  %s\n", f.mmc,
                    f.firstOpen, f.opening.min, f.opening.median, f.opening.max, f.made, f.yardstick.median, tableRatio,
                    f.bare.median, ratio, f.rows, f.customerStatements, f.referenceStatements, f.rowsRead, note.c_str());
    }
    if (!noSheet.empty()) {
        std::printf("  no sheet window:");
        for (int mmc : noSheet)
            std::printf(" %d", mmc);
        std::printf("\n");
    }
    int counted = 0;
    std::vector<const SheetFigures*> over, messages, nothing;
    for (const SheetFigures& f : *all) {
        if (!f.message.isEmpty())
            messages.push_back(&f);
        else if (f.ReadsNothing())
            nothing.push_back(&f);
        if (!f.Counted())
            continue;
        ++counted;
        if (f.OverTableGoal())
            over.push_back(&f);
    }
    std::sort(over.begin(), over.end(), [](auto* a, auto* b) { return a->TableRatio() > b->TableRatio(); });
    std::printf("  over 2x the bare table window at %d ports: %zu of %d sheets in the ratio:", ports, over.size(),
                counted);
    for (const SheetFigures* f : over)
        std::printf(" %d %.2f", f->mmc, f->TableRatio());
    std::vector<double> tableRatios;
    for (const SheetFigures& f : *all)
        if (f.Counted())
            tableRatios.push_back(f.TableRatio());
    if (!tableRatios.empty())
        std::printf("\n  ratio to the bare table window at %d ports: min %.2f, median %.2f, max %.2f", ports,
                    *std::min_element(tableRatios.begin(), tableRatios.end()), Median(tableRatios),
                    *std::max_element(tableRatios.begin(), tableRatios.end()));
    std::printf("\n  ending in a message, left out of the ratio (%zu):", messages.size());
    for (const SheetFigures* f : messages)
        std::printf(" %d", f->mmc);
    std::printf("\n  running no statement on any file, left out of the ratio (%zu):", nothing.size());
    for (const SheetFigures* f : nothing)
        std::printf(" %d %.1f ms", f->mmc, f->opening.median / 1000);
    std::vector<const SheetFigures*> slowest;
    for (const SheetFigures& f : *all)
        slowest.push_back(&f);
    std::sort(slowest.begin(), slowest.end(),
              [](auto* a, auto* b) { return a->opening.median > b->opening.median; });
    std::printf("\n  slowest ten at %d ports (median ms):", ports);
    for (std::size_t i = 0; i < std::min<std::size_t>(10, slowest.size()); ++i)
        std::printf(" %d %.1f", slowest[i]->mmc, slowest[i]->opening.median / 1000);
    std::printf("\n");
    std::fflush(stdout);
    gCustomerDb.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareWindowsProcess();
    QApplication app(argc, argv);
    const auto [runs, counts, only] = ReadSheetBenchArgs(QCoreApplication::arguments().mid(1), {5, kScalePorts, {}});

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail("cannot start", error), 1;
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
    RegisterMmcRanges();
    TableYardstick yardstick(main->size());

    // The figures of every count, by MMC, for the closing table.
    std::map<int, std::map<int, SheetFigures>> byMmc;
    std::map<int, std::pair<int, int>> overAt;  // port count: over 3x, counted
    int status = 0;
    for (int ports : counts) {
        std::vector<SheetFigures> all;
        if (!MeasureAt(main->TreeView(), yardstick, env.UserFile(QStringLiteral("full.tlm")), ports, runs, only, &boxes,
                       &all)) {
            status = 1;
            break;
        }
        for (const SheetFigures& f : all) {
            byMmc[f.mmc][ports] = f;
            if (f.Counted()) {
                ++overAt[ports].second;
                overAt[ports].first += f.OverTableGoal() ? 1 : 0;
            }
        }
    }
    if (!byMmc.empty()) {
        std::printf("\nevery sheet, median ms of the opening / ratio to the bare table window (m: ends in a "
                    "message, n: runs no statement, both left out), at each port count\n  %-6s", "mmc");
        for (int ports : counts)
            std::printf(" %16d", ports);
        std::printf("\n");
        for (const auto& [mmc, figures] : byMmc) {
            std::printf("  %-6d", mmc);
            for (int ports : counts) {
                const auto it = figures.find(ports);
                if (it == figures.end()) {
                    std::printf(" %16s", "-");
                    continue;
                }
                char cell[40];
                if (it->second.Counted())
                    std::snprintf(cell, sizeof cell, "%.1f / %.2f%s", it->second.opening.median / 1000,
                                  it->second.TableRatio(), it->second.OverTableGoal() ? "!" : "");
                else
                    std::snprintf(cell, sizeof cell, "%.1f / %s", it->second.opening.median / 1000,
                                  it->second.message.isEmpty() ? "n" : "m");
                std::printf(" %16s", cell);
            }
            std::printf("\n");
        }
        std::printf("  over 2x the bare table window:");
        for (int ports : counts)
            std::printf(" %d ports %d of %d;", ports, overAt[ports].first, overAt[ports].second);
        std::printf("\n");
    }
    CloseSheets();
    yardstick.CloseAll();
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return status;
}
