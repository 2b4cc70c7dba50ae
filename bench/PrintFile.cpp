// The print file of a full configuration: every MMC of the print list whose range has a
// writer, written as File > Print... writes it (OpenPrintFile, PrintFileData per MMC,
// ClosePrintFile) into a file, against a bare SQLite read of every row of the same tables.
// Prints the medians of the whole file and of both, their ratio against the goal of one
// second for the whole file, and the slowest MMCs.
//
// The configuration is the one of bench_Transfer: the template with every table of the
// record maps filled to the sizes of a full system of 672 ports.
//
// Usage: bench_PrintFile [runs]   (default 10)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/RangeList.h"
#include "platform/Database.h"
#include "print/PrintFile.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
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

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterMmcRanges();
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!OpenFullSystem(env, &boxes, &error))
        return Fail(qPrintable(error)), 1;
    const QString file = gCustomerDb.Path();

    // The print list as the dialog offers it.
    QVector<TreeItem> list;
    MakeTreeItemList(2, list);
    std::vector<Printed> items;
    for (const TreeItem& item : list)
        if (PrintFileWriterOf(item.mmc_no))
            items.push_back({item.mmc_no, item.text});
    if (items.empty())
        return Fail("the print list offers no MMC with a writer"), 1;

    const QString out = env.UserFile(QStringLiteral("Database.txt"));
    std::map<int, std::vector<double>> perMmc;
    std::vector<double> whole;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!WritePrintFile(out, items, &perMmc))
            return Fail("the print file could not be written"), 1;
        whole.push_back(Microseconds(timer));
    }
    const qint64 bytes = QFileInfo(out).size();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(file), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return Fail("cannot open", file), 1;
    std::vector<std::string> tables;
    for (const Printed& item : items)
        tables.push_back(std::to_string(item.mmc));
    std::vector<double> bare;
    std::size_t values = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        values = BareRead(db, tables).values;
        bare.push_back(Microseconds(timer));
    }
    sqlite3_close(db);

    const double wholeUs = Median(whole);
    const double bareUs = Median(bare);
    std::printf("print file of %zu MMCs with a writer (%lld bytes), %d runs\n", items.size(), bytes, runs);
    std::printf("  whole print file:                 median %12.1f us (goal under 1,000,000 us: %s)\n", wholeUs,
                wholeUs < 1e6 ? "met" : "NOT met");
    std::printf("  bare SQLite read of every row (%zu values): median %10.1f us\n", values, bareUs);
    std::printf("  ratio: %.2f\n", wholeUs / std::max(1.0, bareUs));

    std::vector<std::pair<double, int>> slowest;
    for (const auto& [mmc, times] : perMmc)
        slowest.emplace_back(Median(times), mmc);
    std::sort(slowest.rbegin(), slowest.rend());
    std::printf("  slowest MMCs (median us):");
    for (std::size_t i = 0; i < std::min<std::size_t>(8, slowest.size()); ++i)
        std::printf(" %d %.0f%s", slowest[i].second, slowest[i].first, i + 1 < std::min<std::size_t>(8, slowest.size()) ? "," : "\n");
    if (!boxes.isEmpty())
        std::printf("  message boxes: %s\n", qPrintable(boxes.join(QStringLiteral(" / "))));
    gCustomerDb.Close();
    return 0;
}
