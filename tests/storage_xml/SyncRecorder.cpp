/*
 * Stands in for fsync and fdatasync in the test program. Each call records the device and inode of
 * the descriptor's file and the kind of flush, then passes the call on to the next definition,
 * found by dlsym. SyncsOf stats a path and counts the records for that same file on disk.
 */
#include "SyncRecorder.h"

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace vqz::storage::test {
namespace {

struct Sync {
    dev_t device;
    ino_t inode;
    SyncKind kind;
};

struct Record {
    std::mutex mutex;
    std::vector<Sync> syncs;
};

Record& Syncs() {
    static Record record;
    return record;
}

void Note(int fd, SyncKind kind) {
    struct stat st {};
    // A descriptor fstat cannot read is left unrecorded, but its flush is still passed on.
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard lock(Syncs().mutex);
    Syncs().syncs.push_back({st.st_dev, st.st_ino, kind});
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void ClearSyncs() {
    std::lock_guard lock(Syncs().mutex);
    Syncs().syncs.clear();
}

int SyncsOf(const std::string& path, SyncKind kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    std::lock_guard lock(Syncs().mutex);
    int n = 0;
    for (const Sync& s : Syncs().syncs) n += s.device == st.st_dev && s.inode == st.st_ino && s.kind == kind;
    return n;
}

}  // namespace vqz::storage::test

extern "C" int fsync(int fd) {
    using vqz::storage::test::SyncKind;
    // Looked up once, on the first call.
    static const auto next = vqz::storage::test::Next<int (*)(int)>("fsync");
    vqz::storage::test::Note(fd, SyncKind::Full);
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    using vqz::storage::test::SyncKind;
    static const auto next = vqz::storage::test::Next<int (*)(int)>("fdatasync");
    vqz::storage::test::Note(fd, SyncKind::Data);
    return next(fd);
}
