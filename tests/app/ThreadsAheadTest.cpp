// The threads started ahead of the first paint: starting them never leaves the pool held.
#include "app/ThreadsAhead.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <future>

namespace tlm {
namespace {

struct PoolCase {
    int maxThreads;
    int busy;  // threads held by other work while the pool's threads are started
};

TEST(ThreadsAheadTest, StartingThePoolsThreadsLeavesNoneHeld)
{
    // A pool with threads of other work in it gives fewer threads than it may have; those it
    // gave must not wait for the rest.
    for (const PoolCase& c : {PoolCase{1, 0}, PoolCase{4, 0}, PoolCase{4, 1}, PoolCase{4, 3}, PoolCase{4, 4}}) {
        SCOPED_TRACE(testing::Message() << "at most " << c.maxThreads << ", busy " << c.busy);
        QThreadPool pool;
        pool.setMaxThreadCount(c.maxThreads);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        for (int i = 0; i < c.busy; ++i)
            ASSERT_TRUE(pool.tryStart([released] { released.wait(); }));

        StartPoolThreads(pool);
        std::atomic<bool> ran = false;
        pool.start([&ran] { ran = true; });
        release.set_value();
        EXPECT_TRUE(pool.waitForDone(10000));
        EXPECT_TRUE(ran);
    }
}

}  // namespace
}  // namespace tlm
