#pragma once
// Work started on a thread of its own during the start, for the first window to find done.
// Each named piece of work runs once per process; every such thread is waited for when the
// application ends, at the latest when the program's static objects go.

#include <functional>

class QThreadPool;

namespace tlm {

// Starts work on a thread of its own unless work of that name was started before.
void StartThreadAhead(const char* name, std::function<void()> work);

// Qt's raster engine shares a large fill out among the threads of the global thread pool (a
// window's first paint has such fills), and the pool makes its threads when they are first
// asked for: in the middle of that paint. This starts them on a thread ahead (StartPoolThreads
// of the global pool).
void StartPoolThreadsAhead();

// Has the pool start as many threads as it may have, each held until every one runs so that
// none is reused in place of a new one; returns without waiting for them. Where the pool has
// no more threads to give (busy, or at its most), those started go on without the rest. Idle,
// the threads end after the pool's expiry time as ever.
void StartPoolThreads(QThreadPool& pool);

}  // namespace tlm
