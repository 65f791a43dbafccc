/*
 * Defines open, close, write, writev and fsync with C linkage, so calls made in the test binary
 * reach them before the C library's. Each looks up the library's own function through dlsym with
 * RTLD_NEXT and calls it. The plan that ScopedSyscallPlan sets for this thread decides the faults,
 * which apply only to paths containing the plan's mark. With no plan set, the calls pass straight
 * through, except that fsync records paths whenever a plan is set.
 */
#include "SyscallFaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <dlfcn.h>
#include <string>
#include <vector>
#include <sys/uio.h>
#include <unistd.h>

namespace vqz::test {
namespace {

// thread_local, so a plan set on one thread leaves other threads' calls alone.
thread_local SyscallPlan* activePlan = nullptr;

template <typename Fn>
Fn Next(const char* name) {
    // RTLD_NEXT finds the next definition after this object, which is the library's, rather than
    // these wrappers again.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

std::string PathOf(int fd) {
    char buf[4096];
    // The path comes from the /proc/self/fd link. It is empty when readlink fails, and a longer
    // path is cut at 4096 bytes.
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

bool Hits(int fd) {
    // An empty mark matches no file at all.
    return activePlan && !activePlan->mark.empty() && PathOf(fd).find(activePlan->mark) != std::string::npos;
}

}  // namespace

ScopedSyscallPlan::ScopedSyscallPlan(SyscallPlan& plan) { activePlan = &plan; }
ScopedSyscallPlan::~ScopedSyscallPlan() { activePlan = nullptr; }

}  // namespace vqz::test

using vqz::test::activePlan;
using vqz::test::Hits;
using vqz::test::Next;
using vqz::test::PathOf;

extern "C" int open(const char* path, int flags, ...) {
    // A static local, so the lookup runs once, on the first call.
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // The mode argument is passed only with O_CREAT or O_TMPFILE, so it is read only then.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int fd = real(path, flags, mode);
    vqz::test::SyscallPlan* plan = activePlan;
    if (fd < 0 && errno == ENOENT && plan && plan->afterMissingOpen && !plan->mark.empty() &&
        std::string(path).find(plan->mark) != std::string::npos) {
        // The plan is cleared while the hook runs, so the hook's own open and write calls are
        // neither faulted nor fed back into it.
        activePlan = nullptr;
        plan->afterMissingOpen();
        activePlan = plan;
        // The hook's calls may change errno, so ENOENT is restored for the caller.
        errno = ENOENT;
    }
    return fd;
}

extern "C" int close(int fd) {
    static const auto real = Next<int (*)(int)>("close");
    const bool fail = activePlan && activePlan->closeFailsWithEio && Hits(fd);
    // The real close runs first, so the descriptor is released even when failure is reported.
    const int result = real(fd);
    if (!fail) return result;
    errno = EIO;
    return -1;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (activePlan && activePlan->writeWritesNothing && Hits(fd)) return 0;
    // The call writes at most writeAtMost bytes and returns the shorter count, as a short write.
    if (activePlan && activePlan->writeAtMost > 0 && Hits(fd)) size = std::min(size, activePlan->writeAtMost);
    return real(fd, data, size);
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count) {
    static const auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (activePlan && activePlan->writeWritesNothing && Hits(fd)) return 0;
    if (activePlan && activePlan->writeAtMost > 0 && Hits(fd)) {
        // The first parts up to the limit, the last of them cut short.
        std::vector<iovec> some;
        // For example, with a limit of 10 and parts of 6 and 8 bytes, the parts sent are 6 bytes
        // and 4 bytes.
        for (std::size_t room = activePlan->writeAtMost; count > 0 && room > 0; ++parts, --count) {
            some.push_back({parts->iov_base, std::min(room, parts->iov_len)});
            room -= some.back().iov_len;
        }
        return real(fd, some.data(), static_cast<int>(some.size()));
    }
    return real(fd, parts, count);
}

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    // Paths are recorded for every file, mark or not.
    if (activePlan) activePlan->flushed.push_back(PathOf(fd));
    return real(fd);
}
