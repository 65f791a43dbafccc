#include "adapter_service/ListingGate.h"

#include "adapter_service/FreedMemory.h"

namespace vqz::adapter {

bool ListingGate::Enter() {
    std::unique_lock lock(mutex_);
    turnFree_.wait(lock, [this] { return closed_ || running_ < most_; });
    if (closed_) return false;
    ++running_;
    return true;
}

// What a listing freed goes back to the system at the end of each turn.
void ListingGate::Leave() {
    ReturnFreedMemory();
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
