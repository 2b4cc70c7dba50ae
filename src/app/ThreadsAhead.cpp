/*
 * Keeps one process-wide list of named threads; waiting joins an entry but leaves it listed, so a
 * name already used is not started again.
 */
#include "app/ThreadsAhead.h"

#include <QCoreApplication>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace tlm {

namespace {

struct AheadThreads {
    std::vector<std::pair<const char*, std::thread>> threads;
    // Destroying a std::thread that is still joinable ends the program, so all are joined before
    // the vector goes.
    ~AheadThreads() { WaitForAll(); }
    void WaitForAll()
    {
        for (auto& named : threads) {
            if (named.second.joinable())
                named.second.join();
        }
    }
};

AheadThreads& TheAheadThreads()
{
    static AheadThreads ahead;
    return ahead;
}

void WaitForAheadThreads()
{
    TheAheadThreads().WaitForAll();
}

}  // namespace

void StartThreadAhead(const char* name, std::function<void()> work)
{
    AheadThreads& ahead = TheAheadThreads();
    for (const auto& named : ahead.threads) {
        if (std::strcmp(named.first, name) == 0)
            return;
    }
    // A static's initialiser runs once, so the routine is registered with the first thread only;
    // Qt calls it while the QCoreApplication is being destroyed.
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(&WaitForAheadThreads);
        return true;
    }();
    (void)waitedForAtTheEnd;
    ahead.threads.emplace_back(name, std::thread(std::move(work)));
}

void WaitForThreadAhead(const char* name)
{
    for (auto& named : TheAheadThreads().threads) {
        if (std::strcmp(named.first, name) == 0 && named.second.joinable())
            named.second.join();
    }
}

}  // namespace tlm
