// Texts stored far beyond their column: the station names of 104 (at most 11 bytes a name)
// of a damaged or hostile file hold 2,000,000 characters each. The technician opens 104
// (Enter on its tree item, until its window is painted) and writes its print file
// (OpenPrintFile, PrintFileData, ClosePrintFile), on that file and on the same file with its
// names as the sheet stores them, in turns. A name shown and printed as its column holds it
// costs about what a plain name costs: the goal is 2x the plain file.
//
// Prints min, median and max of each step on both files, the ratio of the medians, and the
// peak memory of each step: the most the process held during a run of it (VmHWM, reset
// before the step) above what it held before (VmRSS), over the runs (the untimed first
// included, where the heap grows; later runs reuse it).
//
// Usage: bench_LongTexts [runs] [ports] [names] [characters]
//        (default 10 runs, 96 ports, 40 names of 2,000,000 characters)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "app/MmcTree.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "print/PrintFile.h"
#include "sheet/frmChild.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <string>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

constexpr int kMmc = 104;

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_LongTexts: %s %s\n", what, qPrintable(detail));
    return false;
}

// A field of /proc/self/status in KB ("VmHWM", "VmRSS"); 0 when unread.
double StatusKb(const char* field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The peak the process's memory reached so far starts again from what it holds now.
void ResetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

QTreeWidgetItem* NodeOf(MmcTreeView* tree, int index)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TreeItemIndexOf(ItemIndexOfNodeKey(TreeNodeKey(*it))) == index)
            return *it;
    return nullptr;
}

// Gives `names` names of 104 (the first by rowid) `characters` characters each; false with
// SQLite's message in *error.
bool StoreLongNames(const QString& file, int names, int characters, QString* error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // hex() of a zero blob of n bytes is 2n zeros.
    const std::string sql =
        "UPDATE \"104\" SET stn_text = substr(replace(hex(zeroblob(" + std::to_string((characters + 1) / 2)
        + ")), '0', 'N'), 1, " + std::to_string(characters) + ") WHERE rowid IN (SELECT rowid FROM \"104\" "
        + "ORDER BY rowid LIMIT " + std::to_string(names) + ")";
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK
                    && sqlite3_changes(db) == names;
    if (!ok)
        *error = message ? QString::fromUtf8(message) : QStringLiteral("104 has fewer rows than names");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

struct Side {
    QString file;
    std::vector<double> open, print;
    double openPeakKb = 0, printPeakKb = 0;  // above what the process held before the step
    qint64 printBytes = 0;
};

// One opening of 104 from the tree, until its window is painted and nothing waits; the
// window is closed afterwards, outside the time. The microseconds, -1 when it did not open.
double OpenSheet(MmcTreeView* tree, QTreeWidgetItem* node, int index)
{
    tree->setCurrentItem(node);
    Settle();
    gCurItemIndex = QString::number(index);
    QElapsedTimer timer;
    timer.start();
    tree->KeyDown(Qt::Key_Return);
    Settle();
    const double us = Microseconds(timer);
    frmChild* sheet = ActiveSheet();
    if (!sheet || sheet->Mmc() != kMmc)
        return -1;
    auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
    if (!sub || !sub->close())
        return -1;
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return us;
}

// 104's print file written into path: the microseconds, -1 when it failed.
double PrintSheet(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    if (!OpenPrintFile(path))
        return -1;
    std::int16_t mmc = kMmc;
    QString title = QStringLiteral("MMC 104");
    const bool written = PrintFileData(mmc, title);
    return ClosePrintFile() && written ? Microseconds(timer) : -1;
}

bool OpenFile(const QString& file)
{
    gCustomerDb.Close();
    return gCustomerDb.Open(file);
}

void PrintStep(const char* step, const Side& plain, const Side& longNames, const std::vector<double> Side::*runs,
               double Side::*peak)
{
    const Spread p = SpreadOf(plain.*runs), l = SpreadOf(longNames.*runs);
    std::printf("%-6s plain  %9.1f %9.1f %9.1f ms   peak +%7.1f MB\n", step, p.min / 1000, p.median / 1000,
                p.max / 1000, plain.*peak / 1024);
    std::printf("%-6s long   %9.1f %9.1f %9.1f ms   peak +%7.1f MB   %.2fx\n", step, l.min / 1000, l.median / 1000,
                l.max / 1000, longNames.*peak / 1024, p.median > 0 ? l.median / p.median : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareWindowsProcess();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const int runs = args.size() > 0 ? std::max(1, args.at(0).toInt()) : 10;
    const int ports = args.size() > 1 ? args.at(1).toInt() : 96;
    const int names = args.size() > 2 ? args.at(2).toInt() : 40;
    const int characters = args.size() > 3 ? args.at(3).toInt() : 2000000;

    QStringList boxes;
    BenchEnvironment env;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail("cannot start", error), 1;
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
    RegisterMmcRanges();

    Side plain, longNames;
    plain.file = env.UserFile(QStringLiteral("plain.tlm"));
    longNames.file = env.UserFile(QStringLiteral("long.tlm"));
    if (!OpenFullSystemAt(plain.file, ports, &error))
        return Fail("cannot make the configuration", error), 1;
    gCustomerDb.Close();
    if (!QFile::copy(plain.file, longNames.file) || !StoreLongNames(longNames.file, names, characters, &error))
        return Fail("cannot store the long names", error), 1;
    if (!OpenFile(plain.file))
        return Fail("cannot open", plain.file), 1;
    gOption5 = true;
    gOption33 = true;
    gTreeItems.clear();
    if (!MakeTreeItemList(1, gTreeItems, &error))
        return Fail("cannot make the tree list", error), 1;
    BuildMmcTree();
    int index = -1;
    for (int i = 0; i < gTreeItems.size() && index < 0; ++i)
        if (gTreeItems.at(i).mmc_no == kMmc)
            index = i;
    MmcTreeView* tree = main->TreeView();
    QTreeWidgetItem* node = index >= 0 ? NodeOf(tree, index) : nullptr;
    if (!node)
        return Fail("104 has no tree item"), 1;

    std::printf("MMC 104 of %d ports: %d names of %d characters against the plain file, %d runs each, load %s\n",
                ports, names, characters, runs, MachineLoad().c_str());
    const QString out = env.UserFile(QStringLiteral("print.txt"));
    // One untimed turn of each first: the files' pages and the program's first steps.
    for (int run = -1; run < runs; ++run) {
        for (Side* side : {&plain, &longNames}) {
            if (!OpenFile(side->file))
                return Fail("cannot open", side->file), 1;
            ResetPeak();
            double before = StatusKb("VmRSS");
            const double open = OpenSheet(tree, node, index);
            side->openPeakKb = std::max(side->openPeakKb, StatusKb("VmHWM") - before);
            ResetPeak();
            before = StatusKb("VmRSS");
            const double print = PrintSheet(out);
            side->printPeakKb = std::max(side->printPeakKb, StatusKb("VmHWM") - before);
            if (open < 0 || print < 0)
                return Fail(open < 0 ? "104 did not open on" : "104's print file failed on", side->file), 1;
            side->printBytes = QFileInfo(out).size();
            if (run >= 0) {
                side->open.push_back(open);
                side->print.push_back(print);
            }
        }
    }
    std::printf("step   file        min    median       max       peak above the memory held before\n");
    PrintStep("sheet", plain, longNames, &Side::open, &Side::openPeakKb);
    PrintStep("print", plain, longNames, &Side::print, &Side::printPeakKb);
    std::printf("print file: plain %lld bytes, long %lld bytes\n", static_cast<long long>(plain.printBytes),
                static_cast<long long>(longNames.printBytes));
    if (!boxes.isEmpty())
        std::printf("message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return 0;
}
