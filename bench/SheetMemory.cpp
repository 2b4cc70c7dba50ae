// What a sheet leaves behind: one sheet opened from the tree (Enter on its item) and closed by
// its window's close, as a technician opens and closes it, many times over on a full
// configuration, with the heap in use (glibc's mallinfo2, the bytes allocated and not freed)
// read before and after. A closed sheet should leave nothing: what an opening still holds
// after its window is gone grows the program with every sheet looked at.
//
// Prints, per sheet and port count: the heap in use after the warm-up, after every block of
// openings, and the growth per opening in KB over the measured openings.
//
// Usage: bench_SheetMemory [openings] [ports ...] [-mmc N ...] [-nostyle]
//        (default 200 openings after 20 of warm-up; 1344 ports; MMC 101; -nostyle: Qt's
//        style as it comes, without the program's)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "app/MmcTree.h"
#include "app/ProgramStyle.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "sheet/frmChild.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>

#include <malloc.h>

#include <cstdio>
#include <set>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_SheetMemory: %s %s\n", what, qPrintable(detail));
    return false;
}

// The events that wait run (Settle), and the windows closed go at once.
void SettleAndDelete()
{
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Bytes allocated and not freed.
double HeapInUse()
{
    SettleAndDelete();
    return double(mallinfo2().uordblks);
}

QTreeWidgetItem* NodeOf(MmcTreeView* tree, int index)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TreeItemIndexOf(ItemIndexOfNodeKey(TreeNodeKey(*it))) == index)
            return *it;
    return nullptr;
}

// The message boxes shown (answered Ok), and each different one once: the list the
// environment fills is emptied after every opening, so that it does not grow with them.
QStringList gBoxes;
QStringList gBoxesSeen;

// Enter on the item's node, then the sheet's window closed as its title bar closes it.
bool OpenAndClose(MmcTreeView* tree, QTreeWidgetItem* node, int index, int mmc)
{
    const auto keepBoxes = qScopeGuard([] {
        for (const QString& box : std::as_const(gBoxes))
            if (!gBoxesSeen.contains(box))
                gBoxesSeen << box;
        gBoxes.clear();
    });
    tree->setCurrentItem(node);
    gCurItemIndex = QString::number(index);
    tree->KeyDown(Qt::Key_Return);
    SettleAndDelete();
    frmChild* sheet = ActiveSheet();
    if (!sheet || sheet->Mmc() != mmc)
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
    if (!sub || !sub->close())
        return false;
    SettleAndDelete();
    return true;
}

bool MeasureAt(MmcTreeView* tree, const QString& file, int ports, int openings, const std::set<int>& mmcs)
{
    QString error;
    if (!OpenFullSystemAt(file, ports, &error))
        return Fail("cannot make the configuration", error);
    gOption5 = true;
    gOption33 = true;
    gTreeItems.clear();
    if (!MakeTreeItemList(1, gTreeItems, &error))
        return Fail("cannot make the tree list", error);
    BuildMmcTree();
    for (int mmc : mmcs) {
        int index = -1;
        for (int i = 0; i < gTreeItems.size() && index < 0; ++i)
            if (gTreeItems.at(i).mmc_no == mmc)
                index = i;
        QTreeWidgetItem* node = index >= 0 ? NodeOf(tree, index) : nullptr;
        if (!node) {
            std::printf("  %-6d no tree item\n", mmc);
            continue;
        }
        constexpr int kWarmUp = 20;
        for (int i = 0; i < kWarmUp; ++i)
            if (!OpenAndClose(tree, node, index, mmc))
                return Fail("the sheet did not open", QString::number(mmc));
        const double start = HeapInUse();
        std::printf("  %-6d %6d ports  after %d openings: %10.0f KB in use\n", mmc, ports, kWarmUp, start / 1024);
        const int block = std::max(1, openings / 5);
        double now = start;
        for (int done = 0; done < openings;) {
            const int n = std::min(block, openings - done);
            for (int i = 0; i < n; ++i)
                if (!OpenAndClose(tree, node, index, mmc))
                    return Fail("the sheet did not open", QString::number(mmc));
            done += n;
            now = HeapInUse();
            std::printf("  %-6d %6d ports  after %d more: %10.0f KB in use (%+.0f KB)\n", mmc, ports, done,
                        now / 1024, (now - start) / 1024);
        }
        std::printf("  %-6d %6d ports  %.2f KB per opening over %d openings\n", mmc, ports,
                    (now - start) / 1024 / openings, openings);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareWindowsProcess();
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // The program's style, as its main() sets it up (no style: -nostyle).
    const bool programStyle = args.removeAll(QStringLiteral("-nostyle")) == 0;
    const auto [openings, counts, mmcs] = ReadSheetBenchArgs(args, {200, {1344}, {101}});

    if (programStyle)
        SetUpProgramStyle();

    BenchEnvironment env;
    QString error;
    if (!env.Start(&error, &gBoxes))
        return Fail("cannot start", error), 1;
    auto* main = new mdiOmbri();
    main->show();
    QApplication::setActiveWindow(main);
    RegisterMmcRanges();

    std::printf("heap in use (mallinfo2) while a sheet is opened from the tree and closed, %s, load %s\n",
                programStyle ? "the program's style" : "Qt's style", MachineLoad().c_str());
    int status = 0;
    for (int ports : counts) {
        if (!MeasureAt(main->TreeView(), env.UserFile(QStringLiteral("full.tlm")), ports, openings, mmcs)) {
            status = 1;
            break;
        }
    }
    if (!gBoxesSeen.isEmpty())
        std::printf("message boxes: %s\n", qPrintable(gBoxesSeen.join(QStringLiteral(" / "))));
    delete main;
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return status;
}
