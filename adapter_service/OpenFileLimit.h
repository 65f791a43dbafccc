#pragma once
// The open files a service may have, and how many clients it serves at once under that limit.
#include <cstddef>
#include <string>

namespace vqz::adapter {

// Descriptors kept for the service itself (log, listener, plug-in, the storage's deferred
// closes), and those one client may need at once (its socket, and the files a storage command
// opens together: a lock, the file read, the file written and its folder).
inline constexpr std::size_t kReservedDescriptors = 128;
inline constexpr std::size_t kDescriptorsPerClient = 4;
// More clients could never all hold a storage handle.
inline constexpr std::size_t kMaxClients = 9999;

struct OpenFileLimit {
    std::size_t files = 0;  // the soft limit now
    std::string note;       // the limit as it goes into the log, with how it came about
};

// Raises the soft limit of open files to the hard limit (the default soft limit of 1,024 is far
// below what a service with many clients needs).
OpenFileLimit RaiseOpenFileLimit();

// The most clients served at once under a limit of open files: every one of them can work at
// the same time without running the process out of descriptors. At least 1.
std::size_t ClientCap(std::size_t openFiles);

}  // namespace vqz::adapter
