#include "adapter_service/ListingGate.h"

#include <malloc.h>

namespace vqz::adapter {

bool ListingGate::Enter() {
    std::unique_lock lock(mutex_);
    turnFree_.wait(lock, [this] { return closed_ || running_ < most_; });
    if (closed_) return false;
    ++running_;
    return true;
}

// What a listing freed stays with the allocator's arena of the thread that built it, and the
// next listing may run on another thread and arena: it goes back to the system at the end of
// each turn, so that the memory in use stays that of the listings under way. A sanitizer's
// allocator keeps no such arenas, and glibc's trim beside it breaks glibc's own bookkeeping of
// the arenas at thread exit.
void ListingGate::Leave() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ::malloc_trim(0);
#endif
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    turnFree_.notify_one();
}

void ListingGate::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    turnFree_.notify_all();
}

void ListingGate::Open() {
    std::lock_guard lock(mutex_);
    closed_ = false;
}

}  // namespace vqz::adapter
