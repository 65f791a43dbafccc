#include "HostLogCapture.h"

#include "storage_xml/PluginApi.h"

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vqz::storage::test {
namespace {

std::mutex mutex;
std::vector<std::string> lines;
std::atomic<bool> stopping{false};

}  // namespace

std::vector<std::string> TakeHostLog() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
}

void SetHostStopping(bool value) {
    stopping = value;
}

}  // namespace vqz::storage::test

extern "C" __attribute__((visibility("default"))) void vqz_host_log(const char* text) {
    std::lock_guard lock(vqz::storage::test::mutex);
    vqz::storage::test::lines.emplace_back(text ? text : "");
}

extern "C" __attribute__((visibility("default"))) int vqz_host_stopping() {
    return vqz::storage::test::stopping ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&vqz_host_log), HostLogFn>);
static_assert(std::is_same_v<decltype(&vqz_host_stopping), HostStoppingFn>);
