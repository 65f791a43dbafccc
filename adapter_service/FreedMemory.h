#pragma once
// Memory that a connection or a listing freed goes back to the system, whichever thread freed
// it. Left to its defaults the C library's allocator keeps it: each thread's pool keeps its
// freed top, and once a block of some megabytes (a listing's reply) was freed, it raises the
// size below which blocks come from the pools and the size of the free top it keeps, so a burst
// of large replies or long request lines would stay with the process long after it ended.

namespace vqz::adapter {

// Fixes the allocator's thresholds for the whole process, before any connection is served:
// every block of kOwnMappingFrom bytes or more is a mapping of its own, unmapped as it is
// freed; a pool keeps at most kKeptFreeTop bytes of free memory at its top; small blocks
// freed are merged with their free neighbours at once (none is set aside unmerged, where it
// would pin whatever lies below it in its pool); and there are at most kMostPools pools,
// whatever the number of threads. Does nothing under a sanitizer, whose allocator takes the
// place of the C library's.
void ReturnFreedMemoryToTheSystem();

inline constexpr int kOwnMappingFrom = 128 * 1024;
inline constexpr int kKeptFreeTop = 128 * 1024;
inline constexpr int kMostPools = 8;

}  // namespace vqz::adapter
