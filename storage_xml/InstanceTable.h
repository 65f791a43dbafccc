#pragma once
// The storage instances of the process, one per storage handle 1 to 9,999, handed out lowest
// first. Claiming and releasing entries and looking them up run under one lock; the work of an
// instance runs outside it, so calls on different handles never wait for each other.
#include "storage_xml/CXMLBase.h"
#include "storage_xml/PluginApi.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace vqz::storage {

class InstanceTable {
public:
    // Claims the lowest free entry and builds and initialises an instance in it. The new
    // handle, or 0 when every entry is taken or the initialisation failed; *report then says
    // why (and after a success, what the initialisation got past, if anything).
    plugin::PluginHandle Open(std::string* report = nullptr);
    // Releases the handle's instance; nothing for 0, an out-of-range or a free handle. An
    // instance still in use by a call is destroyed when that call ends.
    void Close(plugin::PluginHandle handle);
    // The handle's instance, or null.
    std::shared_ptr<CXMLBase> Find(plugin::PluginHandle handle);
    // The entry that Open chose last.
    plugin::PluginHandle LastSlot();

private:
    static constexpr std::size_t kEntries = plugin::kMaxHandle + 1;  // entry 0 is never used

    std::mutex mutex_;
    std::array<std::shared_ptr<CXMLBase>, kEntries> entries_;
    std::array<bool, kEntries> claimed_{};  // taken, also while its instance is being built
    plugin::PluginHandle lastSlot_ = 0;
};

// The table of this process.
InstanceTable& Instances();

}  // namespace vqz::storage
