#pragma once
// The storage handle of every client connection, under one lock. A connection without an
// entry has handle 0.
#include <cstdint>
#include <map>
#include <mutex>

#include "storage_xml/PluginApi.h"

namespace vqz::adapter {

class HandleMap {
public:
    plugin::PluginHandle Get(std::uint64_t connection) const;
    // Stores the new handle and returns the one held before (0 when none).
    plugin::PluginHandle Exchange(std::uint64_t connection, plugin::PluginHandle handle);
    // Removes the entry and returns its handle (0 when none).
    plugin::PluginHandle Take(std::uint64_t connection);

private:
    mutable std::mutex mutex_;
    std::map<std::uint64_t, plugin::PluginHandle> handles_;
};

}  // namespace vqz::adapter
