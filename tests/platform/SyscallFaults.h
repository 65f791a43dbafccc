#pragma once
// Faults of the C library's file calls for the calling thread, for the failures and races a
// test cannot bring about on a healthy disk (a close that fails, a write that writes nothing, a
// file appearing between two calls), and a record of what was flushed. The program's own open,
// write, writev, close and fsync wrap the library's; while no plan is active they only pass the calls
// on.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vqz::test {

struct SyscallPlan {
    std::string mark;                 // the faults hit only files whose path contains this
    bool closeFailsWithEio = false;   // close closes the file, then reports EIO
    bool writeWritesNothing = false;  // write and writev return 0
    std::size_t writeAtMost = 0;      // not 0: write and writev write at most this many bytes
    std::vector<std::string> flushed; // the paths passed to fsync, in order (all files)
    // Runs (with the plan set aside) when opening a marked file found no such file, before
    // the caller sees the failure: another process's work landing in that very moment.
    std::function<void()> afterMissingOpen;
};

// Puts the plan in force on this thread for the object's lifetime.
class ScopedSyscallPlan {
public:
    explicit ScopedSyscallPlan(SyscallPlan& plan);
    ~ScopedSyscallPlan();
    ScopedSyscallPlan(const ScopedSyscallPlan&) = delete;
    ScopedSyscallPlan& operator=(const ScopedSyscallPlan&) = delete;
};

}  // namespace vqz::test
