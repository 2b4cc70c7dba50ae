#pragma once
// Ends the process when a test runs longer than it may: a hang fails the run instead of
// stalling it. Lives on the stack of the test; its end stops it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tlm::test {

class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit, const char* what = "test")
        : m_thread([this, limit, what] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_stopped; })) {
                  std::fprintf(stderr, "%s hung: watchdog ends the run\n", what);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopped = false;
    std::thread m_thread;
};

}  // namespace tlm::test
