#pragma once
// Work started on a thread of its own during the start, for the first window to find done.
// Each named piece of work runs once per process; every such thread is waited for when the
// application ends, at the latest when the program's static objects go.

#include <functional>

namespace tlm {

// Starts work on a thread of its own unless work of that name was started before.
void StartThreadAhead(const char* name, std::function<void()> work);

// Qt's raster engine shares a large fill out among the threads of the global thread pool (a
// window's first paint has such fills), and the pool makes its threads when they are first
// asked for: in the middle of that paint. This starts them on a thread ahead, all of them,
// each held until every one runs so that none is reused in place of a new one. Idle, they end
// after the pool's expiry time as ever; fewer are started when the pool is busy.
void StartPoolThreadsAhead();

}  // namespace tlm
