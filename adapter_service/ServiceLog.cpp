#include "adapter_service/ServiceLog.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace vqz::adapter {
namespace {

// How often the log's name is looked up again to see whether the file was moved or removed.
constexpr std::time_t kNameCheckSeconds = 1;

// The log file, kept open in append mode. Each line is one write, so lines from several
// threads never mix; the lock only keeps the descriptor from being swapped while in use.
struct LogFile {
    std::mutex mutex;
    std::string home;
    int fd = -1;
    std::time_t checkedAt = 0;  // monotonic seconds of the last look at the name

    std::string Path() const {
        return JoinPath(JoinPath(home.empty() ? ProgramFolder() : home, "Logs"), "VorazAru.log");
    }

    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void Open() {
        Close();
        const std::string path = Path();
        MakeDirectories(path.substr(0, path.find_last_of('/')));
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }

    // Whether the open descriptor is still the file under the log's name.
    bool StillNamed() const {
        struct stat named {}, open {};
        return ::stat(Path().c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
               named.st_ino == open.st_ino;
    }

    void EnsureOpen() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        if (fd >= 0 && now.tv_sec - checkedAt < kNameCheckSeconds) return;
        checkedAt = now.tv_sec;
        if (fd < 0 || !StillNamed()) Open();
    }
};

LogFile& TheLog() {
    static LogFile log;
    return log;
}

// "dd.mm.yyyy hh:mm:ss" of now; each thread formats a second once.
std::string TimeStamp() {
    thread_local std::time_t formatted = -1;
    thread_local char text[32] = "";
    const std::time_t now = std::time(nullptr);
    if (now != formatted) {
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
        formatted = now;
    }
    return text;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void SetLogHome(const std::string& home) {
    LogFile& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.home = home;
    log.Close();
}

std::string LogFilePath() {
    LogFile& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.Path();
}

std::string LogSafeText(std::string_view text, std::size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + 64);
    static const char* hex = "0123456789ABCDEF";
    std::size_t used = 0;
    for (; used < text.size() && out.size() < limit; ++used) {
        const auto c = static_cast<unsigned char>(text[used]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += text[used];
        }
    }
    if (used < text.size()) out += " ... (cut; " + std::to_string(text.size()) + " bytes in all)";
    return out;
}

void WriteLog(std::string_view text) {
    std::string line = TimeStamp();
    line += ":  ";
    line += LogSafeText(text);
    line += "\r\n";
    LogFile& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.EnsureOpen();
    if (log.fd >= 0) WriteAll(log.fd, line);
}

}  // namespace vqz::adapter
