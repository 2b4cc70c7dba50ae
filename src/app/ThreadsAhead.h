#pragma once
// Work started on a thread of its own during the start, for the first window to find done.
// Each named piece of work runs once per process; every such thread is waited for when the
// application ends, at the latest when the program's static objects go.

#include <functional>

namespace tlm {

// Starts work on a thread of its own unless work of that name was started before.
void StartThreadAhead(const char* name, std::function<void()> work);

// Waits until the work of that name is done; at once when none was started. What the work
// wrote is the calling thread's from then on.
void WaitForThreadAhead(const char* name);

}  // namespace tlm
