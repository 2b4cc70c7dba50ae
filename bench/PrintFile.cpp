// File > Print... of a full configuration as the technician waits for it: the dialog shown
// with every MMC of its print list ticked, then timed from the click on Print to the file
// closed (the moment the dialog says it is done): the dialog's own road, labels repainted
// and the progress bar stepped for every MMC, each MMC written by its writer. Against a bare
// SQLite read of every row of the tables printed (the writers' floor), and beside the
// writers alone (OpenPrintFile, PrintFileData per MMC, ClosePrintFile, no dialog). The
// three are timed in turns, so that all see the same machine. Prints min, median and max of
// each, the ratio of the medians against the goals (2.5, and a quarter second for the
// dialog's road), and the slowest MMCs of the writers, at each port count. The dialog's own
// steps (labels and progress for every MMC, no writing) are timed apart too.
//
// The configuration is the one of bench_Transfer: the template with every table of the
// record maps filled to the sizes of a full system (system kind 30; 34 at 1344 ports).
//
// Usage: bench_PrintFile [runs] [ports ...]   (default 10 runs; 96 672 1344 ports)
// TLM_BENCH_PRINT_COPY=<prefix> keeps each file written as <prefix>.<ports>.

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "platform/Database.h"
#include "print/PrintFile.h"
#include "print/frmPrintFile.h"

#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_PrintFile: %s %s\n", what, qPrintable(detail));
    return false;
}

struct Printed {
    std::int16_t mmc;
    QString text;
};

// The whole print file; false when it could not be written. perMmc gets each MMC's time.
bool WritePrintFile(const QString& path, const std::vector<Printed>& items, std::map<int, std::vector<double>>* perMmc)
{
    if (!OpenPrintFile(path))
        return false;
    bool ok = true;
    for (const Printed& item : items) {
        QElapsedTimer timer;
        timer.start();
        std::int16_t mmc = item.mmc;
        QString title = item.text;
        ok = PrintFileData(mmc, title) && ok;
        if (perMmc)
            (*perMmc)[item.mmc].push_back(Microseconds(timer));
    }
    return ClosePrintFile() && ok;
}

// File > Print... with every MMC ticked, writing into path: the microseconds from the click
// on Print to the file closed (the dialog's message that it is done), or -1 when it failed.
double PrintThroughDialog(const QString& path, QStringList* boxes)
{
    frmPrintFile dialog;
    dialog.show();
    QCoreApplication::processEvents();
    dialog.chkAll->click();
    dialog.lblPath->setText(path);
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    double closed = -1;
    const MessageBoxHook kept = gMessageBoxHook;
    gMessageBoxHook = [&](const MessageBoxRequest& box) {
        if (closed < 0)
            closed = Microseconds(timer);
        *boxes << box.title + QStringLiteral(": ") + box.text;
        return int(QMessageBox::Ok);
    };
    const qsizetype before = boxes->size();
    timer.start();
    dialog.cmdPrint->click();
    gMessageBoxHook = kept;
    // One box, the one saying it is done; any other is a failure.
    return boxes->size() == before + 1 && !dialog.isVisible() ? closed : -1;
}

// The dialog's own steps of a run without the writing: for each MMC the two labels set and
// redrawn and the progress bar stepped, as the dialog does them. The microseconds.
double DialogStepsAlone(const std::vector<Printed>& items)
{
    frmPrintFile dialog;
    dialog.show();
    QCoreApplication::processEvents();
    dialog.setEnabled(false);
    const int n = int(items.size());
    dialog.prgTotal->setMaximum(n);
    dialog.prgTotal->setValue(0);
    dialog.prgTotal->show();
    const QString writing = GetLangText(9189);  // the dialog's "writing" text
    QElapsedTimer timer;
    timer.start();
    int j = 0;
    for (const Printed& item : items) {
        ++j;
        dialog.lblMmc->setText(QStringLiteral("  ") + item.text + QStringLiteral("     ") + writing);
        dialog.lblMmc->repaint();
        dialog.lblCount->setText(QStringLiteral("%1/%2").arg(j).arg(n));
        dialog.lblCount->repaint();
        dialog.prgTotal->setValue(j);
    }
    return Microseconds(timer);
}

// The figures of one port count; false when something failed.
bool MeasureAt(BenchEnvironment& env, int ports, int runs, const QStringList& boxes)
{
    QString error;
    if (!OpenFullSystemAt(env.UserFile(QStringLiteral("full.tlm")), ports, &error))
        return Fail(qPrintable(error));
    const QString file = gCustomerDb.Path();

    // The print list as the dialog offers it.
    QVector<TreeItem> list;
    MakeTreeItemList(2, list);
    std::vector<Printed> items;
    for (const TreeItem& item : list)
        if (PrintFileWriterOf(item.mmc_no))
            items.push_back({item.mmc_no, item.text});
    if (items.empty())
        return Fail("the print list offers no MMC with a writer");

    const QString out = env.UserFile(QStringLiteral("Database.txt"));
    std::map<int, std::vector<double>> perMmc;
    std::vector<double> whole, road, bare, steps;
    QStringList done;
    if (!WritePrintFile(out, items, nullptr) || PrintThroughDialog(out, &done) < 0)  // warm-up
        return Fail("the print file could not be written", done.join(QStringLiteral(" / ")));
    const QString doneText = done.value(0);
    const qint64 bytes = QFileInfo(out).size();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open", file);
    std::vector<std::string> tables;
    for (const Printed& item : items)
        tables.push_back(std::to_string(item.mmc));
    std::size_t values = BareRead(db, tables).values;  // warm-up

    // The three in turns, each run starting with another of them.
    for (int run = 0; run < runs; ++run) {
        steps.push_back(DialogStepsAlone(items));
        for (int turn = 0; turn < 3; ++turn) {
            QElapsedTimer timer;
            switch ((run + turn) % 3) {
            case 0: {
                QStringList boxes;
                const double us = PrintThroughDialog(out, &boxes);
                if (us < 0)
                    return Fail("File > Print... failed:", boxes.join(QStringLiteral(" / ")));
                road.push_back(us);
                break;
            }
            case 1:
                timer.start();
                if (!WritePrintFile(out, items, &perMmc))
                    return Fail("the print file could not be written");
                whole.push_back(Microseconds(timer));
                break;
            default:
                timer.start();
                values = BareRead(db, tables).values;
                bare.push_back(Microseconds(timer));
                break;
            }
        }
    }
    sqlite3_close(db);
    // TLM_BENCH_PRINT_COPY=<prefix> keeps a copy of the file as <prefix>.<ports>, to compare
    // the bytes of two builds.
    if (const QString copy = qEnvironmentVariable("TLM_BENCH_PRINT_COPY"); !copy.isEmpty()) {
        const QString target = copy + QLatin1Char('.') + QString::number(ports);
        QFile::remove(target);
        if (!QFile::copy(out, target))
            return Fail("cannot copy the print file to", target);
    }

    const Spread d = SpreadOf(road);
    const Spread w = SpreadOf(whole);
    const Spread b = SpreadOf(bare);
    std::printf("\nFile > Print... of %zu MMCs with a writer (%lld bytes), %d ports (system kind %d), %d runs, load %s\n",
                items.size(), bytes, ports, int(gSystemKind), runs, MachineLoad().c_str());
    std::printf("  %-52s %12s %12s %12s\n", "", "min us", "median us", "max us");
    std::printf("  %-52s %12.0f %12.0f %12.0f  (goal 250,000 us: %s)\n", "dialog: click on Print to the file closed",
                d.min, d.median, d.max, d.median <= 250000 ? "met" : "NOT met");
    std::printf("  %-52s %12.0f %12.0f %12.0f\n", "the writers alone (no dialog)", w.min, w.median, w.max);
    const Spread st = SpreadOf(steps);
    std::printf("  %-52s %12.0f %12.0f %12.0f\n", "the dialog's labels and progress alone (no writing)", st.min,
                st.median, st.max);
    std::printf("  %-52s %12.0f %12.0f %12.0f\n",
                qPrintable(QStringLiteral("bare SQLite read of every row (%1 values)").arg(values)), b.min,
                b.median, b.max);
    std::printf("  ratio of the medians, dialog / bare read: %.2f (goal 2.5: %s); writers alone / bare read: %.2f\n",
                d.median / std::max(1.0, b.median), d.median <= 2.5 * b.median ? "met" : "NOT met",
                w.median / std::max(1.0, b.median));
    std::printf("  the dialog's message at the end: %s\n", qPrintable(doneText));

    std::vector<std::pair<double, int>> slowest;
    for (const auto& [mmc, times] : perMmc)
        slowest.emplace_back(Median(times), mmc);
    std::sort(slowest.rbegin(), slowest.rend());
    std::printf("  slowest MMCs (median us):");
    for (std::size_t i = 0; i < std::min<std::size_t>(8, slowest.size()); ++i)
        std::printf(" %d %.0f%s", slowest[i].second, slowest[i].first, i + 1 < std::min<std::size_t>(8, slowest.size()) ? "," : "\n");
    if (!boxes.isEmpty())
        std::printf("  message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    std::fflush(stdout);
    gCustomerDb.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareWindowsProcess();
    QApplication app(argc, argv);
    RegisterMmcRanges();
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.empty())
        counts = {96, 672, 1344};

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail("cannot start", error), 1;
    for (int ports : counts)
        if (!MeasureAt(env, ports, runs, boxes))
            return 1;
    return 0;
}
