#include "platform/AtomicFile.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vqz {
namespace {

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempSuffixLength = 6;  // random characters after kTempMark

bool Fail(std::string* error, const std::string& what, int code, int* errorCode = nullptr) {
    if (error) *error = what + ": " + std::strerror(code);
    if (errorCode) *errorCode = code;
    return false;
}

// The file a path finally names: symbolic links are followed (also one that leads nowhere
// yet, whose target the save then creates). A chain too long to follow gives ELOOP.
bool ResolveLinks(const std::string& path, std::string& resolved, int& code) {
    resolved = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(resolved.c_str(), target, sizeof target - 1);
        if (n < 0) {
            code = errno;
            return false;
        }
        const std::string next(target, static_cast<std::size_t>(n));
        resolved = next.front() == '/' ? next : ParentFolder(resolved) + "/" + next;
    }
    code = ELOOP;
    return false;
}

// Writes the parts one after another, all of them; the errno of the failure otherwise (EIO for
// a write that wrote nothing).
int WriteAll(int fd, std::span<const std::string_view> parts) {
    std::vector<iovec> left;
    for (const std::string_view part : parts)
        if (!part.empty()) left.push_back({const_cast<char*>(part.data()), part.size()});
    std::size_t first = 0;
    while (first < left.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        const ssize_t n = ::writev(fd, &left[first], count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        for (auto done = static_cast<std::size_t>(n); done > 0;) {
            iovec& part = left[first];
            const std::size_t taken = std::min(done, part.iov_len);
            part.iov_base = static_cast<char*>(part.iov_base) + taken;
            part.iov_len -= taken;
            done -= taken;
            if (part.iov_len == 0) ++first;
        }
    }
    return 0;
}

// Reads the open file to its end, at most maxSize bytes (TooLarge when there is more). The
// bytes go straight into the result, which starts at the expected size (the file's size when
// known), so a file read whole costs one allocation and no copy.
RegularFileRead ReadOpenFile(int fd, std::size_t maxSize, std::size_t expected = 0) {
    RegularFileRead result;
    std::string& bytes = result.bytes;
    bytes.resize(std::max<std::size_t>(std::min(expected, maxSize) + 1, 4096));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = errno;
            bytes.clear();
            return result;
        }
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > maxSize - used) {
            result.status = RegularFileRead::Status::TooLarge;
            bytes.clear();
            return result;
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    result.status = RegularFileRead::Status::Read;
    return result;
}

enum class Flush { ToDisk, None };

// A temporary held locked while the save writes it, so that one no process holds is known to
// be left behind by a save that was killed (RemoveStaleSaveTemporaries). A cleaner may take the
// new file for such a one in the moment before it is locked: then its name is gone, and
// another is made.
int CreateLockedTemporary(const std::string& target, std::string& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = CreateTemporaryFile(target, tmp);
        if (fd < 0) return fd;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, tmp)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool SaveThroughTemporary(const std::string& path, std::span<const std::string_view> parts, std::string* error,
                          Flush flush, int* errorCode = nullptr) {
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code)) return Fail(error, "cannot write " + path, code, errorCode);

    std::string tmp;
    const int fd = CreateLockedTemporary(target, tmp);
    if (fd < 0) return Fail(error, "cannot create a temporary file for " + path, errno, errorCode);

    // A file that exists keeps its permissions; a new one has those it was created with.
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;

    // The lock goes with the last descriptor of the temporary: it is held until the rename.
    const int held = ::dup(fd);
    code = held < 0 ? errno : WriteAll(fd, parts);
    if (code == 0 && replacing && ::fchmod(fd, st.st_mode & 07777) != 0) code = errno;
    if (code == 0 && flush == Flush::ToDisk && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) ::unlink(tmp.c_str());
    if (held >= 0) ::close(held);
    if (code != 0) {
        return Fail(error, "cannot write " + path, code, errorCode);
    }
    if (flush == Flush::None) return true;
    code = SyncFolder(ParentFolder(target));
    if (code != 0) return Fail(error, "cannot flush the folder of " + path, code, errorCode);
    return true;
}

}  // namespace

int CreateTemporaryFile(const std::string& target, std::string& tmp) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The temporary is named after its target, so that a leftover tells whose it was. When the
    // target's name leaves no room for the mark and the suffix in the folder, the temporary
    // takes the short form, the mark and the suffix alone: every file whose own name the folder
    // holds can be saved.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    bool named = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempSuffixLength];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == EINTR) continue;
            return -1;
        }
        tmp = (named ? target : folder) + std::string(kTempMark);
        for (const unsigned char r : random) tmp += kChars[r % (sizeof kChars - 1)];
        const int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == ENAMETOOLONG && named) {
            named = false;
            continue;
        }
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool StillNamed(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int code = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return code;
}

bool SaveFileAtomic(const std::string& path, std::string_view data, std::string* error, int* errorCode) {
    return SaveThroughTemporary(path, {&data, 1}, error, Flush::ToDisk, errorCode);
}

bool SaveDerivedFileAtomic(const std::string& path, std::string_view data, std::string* error, int* errorCode) {
    return SaveThroughTemporary(path, {&data, 1}, error, Flush::None, errorCode);
}

bool SaveDerivedPartsAtomic(const std::string& path, std::span<const std::string_view> parts, std::string* error,
                            int* errorCode) {
    return SaveThroughTemporary(path, parts, error, Flush::None, errorCode);
}

void RemoveStaleSaveTemporaries(const std::string& path) {
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code)) return;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (AtomicSaveTarget(entry->d_name) == name) stale.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    for (const std::string& tmp : stale) {
        const int fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Held: a save in progress.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillNamed(fd, tmp))
            ::unlink(tmp.c_str());
        ::close(fd);
    }
}

std::optional<std::string> AtomicSaveTarget(std::string_view name) {
    if (name.size() <= kTempMark.size() + kTempSuffixLength) return std::nullopt;
    const std::size_t mark = name.size() - kTempSuffixLength - kTempMark.size();
    if (name.substr(mark, kTempMark.size()) != kTempMark) return std::nullopt;
    return std::string(name.substr(0, mark));
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    RegularFileRead read = ReadOpenFile(fd, std::numeric_limits<std::size_t>::max());
    ::close(fd);
    if (error) *error = read.error;
    if (read.status != RegularFileRead::Status::Read) return std::nullopt;
    return std::move(read.bytes);
}

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxSize) {
    RegularFileRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        if (errno == ENOENT || errno == ENOTDIR) result.status = RegularFileRead::Status::Missing;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        result.status = RegularFileRead::Status::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxSize) {
        result.status = RegularFileRead::Status::TooLarge;
    } else {
        result = ReadOpenFile(fd, maxSize, static_cast<std::size_t>(st.st_size));
    }
    ::close(fd);
    return result;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vqz
