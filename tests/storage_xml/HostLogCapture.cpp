/*
 * Provides the host functions the loaded plug-in calls. vqz_host_log collects lines under a mutex
 * for TakeHostLog to take, and vqz_host_stopping answers either a fixed value or "ending" once a
 * set count of questions has passed.
 */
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
// -1 means no count is set, so only stopping decides the answer.
std::atomic<int> stoppingAfter{-1};  // none
std::atomic<int> asks{0};

}  // namespace

std::vector<std::string> TakeHostLog() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
}

void SetHostStopping(bool value) {
    stoppingAfter = -1;
    stopping = value;
}

void SetHostStoppingAfter(int n) {
    stopping = false;
    asks = 0;
    stoppingAfter = n;
}

int AsksSinceSet() {
    return asks;
}

}  // namespace vqz::storage::test

extern "C" __attribute__((visibility("default"))) void vqz_host_log(const char* text) {
    std::lock_guard lock(vqz::storage::test::mutex);
    vqz::storage::test::lines.emplace_back(text ? text : "");
}

extern "C" __attribute__((visibility("default"))) int vqz_host_stopping() {
    using namespace vqz::storage::test;
    const int asked = ++asks;
    // With stoppingAfter = 3, questions 1 to 3 get 0 and the fourth gets 1.
    return stopping || (stoppingAfter >= 0 && asked > stoppingAfter) ? 1 : 0;
}

// Fails the build if an export drifts from the plug-in's callback types.
static_assert(std::is_same_v<decltype(&vqz_host_log), HostLogFn>);
static_assert(std::is_same_v<decltype(&vqz_host_stopping), HostStoppingFn>);
