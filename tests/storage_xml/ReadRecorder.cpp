/*
 * Records every successful pread in a process-wide list of device, inode and byte count, kept
 * under one mutex; ClearReads empties the list and BytesReadFrom totals the entries whose device
 * and inode match the file now at the given path.
 */
#include "ReadRecorder.h"

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vqz::storage::test {
namespace {

struct Read {
    dev_t device;
    ino_t inode;
    std::size_t bytes;
};

struct Record {
    std::mutex mutex;
    std::vector<Read> reads;
};

Record& Reads() {
    static Record record;
    return record;
}

void NoteRead(int fd, ssize_t bytes) {
    struct stat st {};
    // Reads that failed, hit the end of the file or cannot be tied to a file add nothing.
    if (bytes <= 0 || ::fstat(fd, &st) != 0) return;
    std::lock_guard lock(Reads().mutex);
    Reads().reads.push_back({st.st_dev, st.st_ino, static_cast<std::size_t>(bytes)});
}

}  // namespace

void ClearReads() {
    std::lock_guard lock(Reads().mutex);
    Reads().reads.clear();
}

std::size_t BytesReadFrom(const std::string& path) {
    struct stat st {};
    // A path that cannot be examined counts as 0 bytes read.
    if (::stat(path.c_str(), &st) != 0) return 0;
    std::lock_guard lock(Reads().mutex);
    std::size_t n = 0;
    for (const Read& r : Reads().reads)
        if (r.device == st.st_dev && r.inode == st.st_ino) n += r.bytes;
    return n;
}

}  // namespace vqz::storage::test

// Found by name at link time in place of the system's pread: it looks up the next definition once,
// forwards the call unchanged and notes the result.
extern "C" ssize_t pread(int fd, void* into, size_t length, off_t at) {
    static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(::dlsym(RTLD_NEXT, "pread"));
    const ssize_t n = next(fd, into, length, at);
    vqz::storage::test::NoteRead(fd, n);
    return n;
}
