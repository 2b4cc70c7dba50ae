#pragma once
// The memory a closed sheet gives back stays with the program for the next one.

namespace tlm {

// The C library otherwise returns freed memory at the top of the heap to the system and
// serves large blocks from fresh mappings; a long sheet's cells (megabytes in rows of a
// few kilobytes) then come back from the system page by page at the next opening, which
// costs more than filling them. Called once at start, before any window is made; nothing
// where the C library offers no such settings.
void KeepFreedHeapForReuse();

}  // namespace tlm
