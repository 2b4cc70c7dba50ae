/*
 * Finds the load and save procedures of an MMC number through two maps, one keyed by single MMC
 * and one by range. A lookup tries the MMC's own entry first, then turns the number into a range
 * by a chain of tests and looks that up. Registration has to come before lookup, because a miss in
 * both maps yields an empty function that the caller must test before calling.
 */
#include "sheet/MmcRanges.h"

#include <map>

namespace tlm {

namespace {

struct Procedures {
    SheetLoader loader;
    SheetSaver saver;
};

// The map is built at the first call, so registering works whatever the order of static
// initialisation.
std::map<std::int16_t, Procedures>& RangeTable()
{
    static std::map<std::int16_t, Procedures> table;
    return table;
}

std::map<std::int16_t, Procedures>& MmcTable()
{
    static std::map<std::int16_t, Procedures> table;
    return table;
}

bool In(int mmc, int first, int last)
{
    return mmc >= first && mmc <= last;
}

}  // namespace

// The rows are tested from top to bottom and the first that holds the MMC wins, so MMC 314
// and 433 go to the 300 range although they lie in the spans of 310 and 430.
std::int16_t SaverRangeOfMmc(std::int16_t mmc)
{
    const int m = mmc;
    // Four-digit numbers lie outside the three-digit spans and are named one by one: 1021 gives
    // 100, while 1081 matches no test and ends at 900.
    if (In(m, 100, 109) || m == 1021 || m == 1022 || m == 1031)
        return 100;
    if (In(m, 110, 199) || m == 1101 || m == 1151)
        return 110;
    if (In(m, 200, 209) || m == 2021)
        return 200;
    if (In(m, 210, 299) || m == 2101)
        return 210;
    if (In(m, 300, 309) || m == 314 || m == 433 || m == 3041)
        return 300;
    if (In(m, 310, 399) || m == 3121 || m == 3141)
        return 310;
    if (In(m, 400, 409))
        return 400;
    if (In(m, 410, 419))
        return 410;
    if (In(m, 420, 429) || m == 4251 || m == 4261)
        return 420;
    if (In(m, 430, 499) || m == 4331)
        return 430;
    if (In(m, 500, 509))
        return 500;
    if (In(m, 510, 599))
        return 510;
    if (In(m, 600, 609) || m == 6000 || m == 6011 || m == 6031)
        return 600;
    if (In(m, 610, 699))
        return 610;
    if (In(m, 700, 709) || m == 7091 || m == 7092)
        return 700;
    if (In(m, 710, 719) || m == 7131 || m == 7141)
        return 710;
    if (In(m, 720, 729) || m == 7261)
        return 720;
    if (In(m, 730, 739) || m == 7361)
        return 730;
    if (In(m, 740, 749))
        return 740;
    if (In(m, 750, 799) || m == 7511 || m == 7531)
        return 750;
    if (In(m, 800, 809) || m == 8071)
        return 800;
    if (In(m, 810, 829) || m == 8201 || m == 8202)
        return 810;
    if (In(m, 830, 839))
        return 830;
    if (m == 8301 || m == 8311 || m == 8321 || m == 8341 || m == 8351 || m == 8361 ||
        m == 8362 || In(m, 8370, 8375))
        return 8300;
    if (In(m, 840, 849) || m == 8450 || m == 8451 || m == 8471 || m == 8480)
        return 840;
    if (m == 8455)
        return 8455;
    if (In(m, 850, 899) || m == 8511)
        return 850;
    return 900;
}

std::int16_t LoaderRangeOfMmc(std::int16_t mmc)
{
    // The two overviews of MMC 108 are filled by the 100 range but never saved.
    if (mmc == 1081 || mmc == 1082)
        return 100;
    return SaverRangeOfMmc(mmc);
}

QVector<std::int16_t> SheetRanges()
{
    return {100, 110, 200, 210, 300, 310, 400, 410, 420, 430, 500, 510, 600, 610,
            700, 710, 720, 730, 740, 750, 800, 810, 830, 8300, 840, 8455, 850, 900};
}

void RegisterSheetRange(std::int16_t range, SheetLoader loader, SheetSaver saver)
{
    // Overwrites both procedures at once, so registering again with an empty saver also drops the
    // earlier saver.
    RangeTable()[range] = Procedures{std::move(loader), std::move(saver)};
}

void RegisterSheetMmc(std::int16_t mmc, SheetLoader loader, SheetSaver saver)
{
    MmcTable()[mmc] = Procedures{std::move(loader), std::move(saver)};
}

void UnregisterSheetMmc(std::int16_t mmc)
{
    // Erasing an absent number does nothing; afterwards the MMC is served by its range again.
    MmcTable().erase(mmc);
}

SheetLoader FindSheetLoader(std::int16_t mmc)
{
    const auto own = MmcTable().find(mmc);
    // An own entry wins even if its loader is empty; the range is not consulted then.
    if (own != MmcTable().end())
        return own->second.loader;
    const auto range = RangeTable().find(LoaderRangeOfMmc(mmc));
    return range != RangeTable().end() ? range->second.loader : SheetLoader();
}

SheetSaver FindSheetSaver(std::int16_t mmc)
{
    const auto own = MmcTable().find(mmc);
    if (own != MmcTable().end())
        return own->second.saver;
    // Uses the saver's range, so 1081 looks under 900 here although its loader comes from 100. The
    // result is a copy and outlives a later change of the maps.
    const auto range = RangeTable().find(SaverRangeOfMmc(mmc));
    return range != RangeTable().end() ? range->second.saver : SheetSaver();
}

}  // namespace tlm
