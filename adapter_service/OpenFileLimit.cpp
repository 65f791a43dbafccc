/*
 * Raises the process's soft limit on open descriptors to its hard limit and turns a limit into a
 * client count; each result carries a note for the log on how the limit came about.
 */
#include "adapter_service/OpenFileLimit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace vqz::adapter {
namespace {

std::size_t Count(rlim_t limit) {
    // An unlimited value, or one beyond size_t, becomes size_t's maximum, so ClientCap then gives
    // kMaxClients.
    if (limit == RLIM_INFINITY || limit > std::numeric_limits<std::size_t>::max())
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(limit);
}

std::string Text(rlim_t limit) {
    return limit == RLIM_INFINITY ? "unlimited" : std::to_string(limit);
}

}  // namespace

OpenFileLimit RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {1024, std::string("unknown (") + std::strerror(errno) + ")"};
    if (limit.rlim_cur == limit.rlim_max) return {Count(limit.rlim_cur), Text(limit.rlim_cur)};
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return {Count(before), Text(before) + " (could not be raised to " + Text(limit.rlim_max) + ": " +
                                   std::strerror(errno) + ")"};
    }
    return {Count(limit.rlim_cur), Text(limit.rlim_cur) + " (raised from " + Text(before) + ")"};
}

std::size_t ClientCap(std::size_t openFiles) {
    // At 132 files or fewer, the reserve leaves no room for a full client, yet one client is still
    // allowed.
    if (openFiles <= kReservedDescriptors + kDescriptorsPerClient) return 1;
    // With 1024 files: (1024 - 128) / 4 = 224 clients; with 1,000,000 files the quotient of
    // 249,968 is held to 9999.
    return std::min(kMaxClients, (openFiles - kReservedDescriptors) / kDescriptorsPerClient);
}

}  // namespace vqz::adapter
