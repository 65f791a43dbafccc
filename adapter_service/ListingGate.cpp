/*
 * Counts running listings under one mutex; Enter waits until a turn is free or the gate closes,
 * Leave frees one turn and wakes one waiter, and Close wakes them all.
 */
#include "adapter_service/ListingGate.h"

namespace vqz::adapter {

bool ListingGate::Enter() {
    std::unique_lock lock(mutex_);
    turnFree_.wait(lock, [this] { return closed_ || running_ < most_; });
    if (closed_) return false;
    ++running_;
    return true;
}

void ListingGate::Leave() {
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
