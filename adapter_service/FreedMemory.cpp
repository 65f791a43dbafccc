#include "adapter_service/FreedMemory.h"

#include <malloc.h>

namespace vqz::adapter {

void ReturnFreedMemoryToTheSystem() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Setting either threshold also stops the allocator from raising them on its own.
    ::mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    ::mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
    ::mallopt(M_MXFAST, 0);
    ::mallopt(M_ARENA_MAX, kMostPools);
#endif
}

}  // namespace vqz::adapter
