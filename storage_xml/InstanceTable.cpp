/*
 * Keeps one shared instance per handle, plus a claimed flag that reserves an entry while its
 * instance is built outside the lock. Open reserves an entry, builds the instance, then either
 * publishes it or frees the entry. Find returns a shared reference, so an instance outlives a
 * concurrent Close until its caller lets go.
 */
#include "storage_xml/InstanceTable.h"

#include "storage_xml/StorageError.h"

namespace vqz::storage {
namespace {

bool InRange(plugin::PluginHandle handle) {
    return handle >= 1 && handle <= plugin::kMaxHandle;
}

}  // namespace

plugin::PluginHandle InstanceTable::Open(std::string* report) {
    std::string why;
    plugin::PluginHandle slot = 0;
    {
        std::lock_guard lock(mutex_);
        for (plugin::PluginHandle h = 1; h <= plugin::kMaxHandle && !slot; ++h)
            if (!claimed_[h]) slot = h;
        if (!slot) {
            if (report) *report = "all " + std::to_string(plugin::kMaxHandle) + " storage handles are in use";
            return plugin::kNoHandle;
        }
        claimed_[slot] = true;
        lastSlot_ = slot;
    }
    // The instance is built outside the lock and becomes visible only once it is ready.
    std::shared_ptr<CXMLBase> instance;
    try {
        instance = std::make_shared<CXMLBase>();
        const bool ready = instance->Init() == 1;
        why = instance->TakeReport();
        // A failed Init drops the instance, so the claimed entry is freed below and the handle
        // never becomes visible.
        if (!ready) instance.reset();
    } catch (...) {
        why = CaughtFailure();
        instance.reset();
    }
    if (report) *report = why;
    std::lock_guard lock(mutex_);
    if (!instance) {
        claimed_[slot] = false;
        return plugin::kNoHandle;
    }
    entries_[slot] = std::move(instance);
    return slot;
}

void InstanceTable::Close(plugin::PluginHandle handle) {
    // Declared before the lock, so the instance is destroyed after the mutex is unlocked and its
    // teardown never holds up other handles.
    std::shared_ptr<CXMLBase> released;
    std::lock_guard lock(mutex_);
    if (!InRange(handle) || !entries_[handle]) return;
    released = std::move(entries_[handle]);
    claimed_[handle] = false;
}

std::shared_ptr<CXMLBase> InstanceTable::Find(plugin::PluginHandle handle) {
    std::lock_guard lock(mutex_);
    return InRange(handle) ? entries_[handle] : nullptr;
}

plugin::PluginHandle InstanceTable::LastSlot() {
    std::lock_guard lock(mutex_);
    return lastSlot_;
}

InstanceTable& Instances() {
    static InstanceTable table;
    return table;
}

}  // namespace vqz::storage
