#pragma once
// Memory that a finished listing or a closed connection freed stays with the allocator's arena
// of the thread that used it, and the next one may run on another thread and arena.

namespace vqz::adapter {

// Gives the allocator's free memory back to the system, so that the memory in use stays that
// of the work under way. Does nothing under a sanitizer, whose allocator keeps no such arenas
// (and glibc's trim beside it breaks glibc's own bookkeeping of the arenas at thread exit).
void ReturnFreedMemory();

}  // namespace vqz::adapter
