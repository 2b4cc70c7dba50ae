#include "platform/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tlm {

void KeepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // Freed memory up to this much stays in the heap; blocks below the mapping threshold
    // come from the heap, where a freed one is found again.
    constexpr int kKeptBytes = 128 << 20;
    constexpr int kMappedFromBytes = 16 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
#endif
}

}  // namespace tlm
