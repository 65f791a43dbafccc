/*
 * Keeps each connection's storage handle in a map guarded by one mutex; every method holds the
 * lock for its whole lookup and change, so an Exchange or a Take is one step that no other thread
 * can split.
 */
#include "adapter_service/HandleMap.h"

namespace vqz::adapter {

plugin::PluginHandle HandleMap::Get(std::uint64_t connection) const {
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(connection);
    return it == handles_.end() ? plugin::kNoHandle : it->second;
}

plugin::PluginHandle HandleMap::Exchange(std::uint64_t connection, plugin::PluginHandle handle) {
    std::lock_guard lock(mutex_);
    // operator[] creates a missing entry as a value-initialized handle, zero, so the first
    // Exchange for a connection returns 0.
    plugin::PluginHandle& entry = handles_[connection];
    const plugin::PluginHandle old = entry;
    entry = handle;
    return old;
}

plugin::PluginHandle HandleMap::Take(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(connection);
    if (it == handles_.end()) return plugin::kNoHandle;
    const plugin::PluginHandle handle = it->second;
    handles_.erase(it);
    return handle;
}

}  // namespace vqz::adapter
