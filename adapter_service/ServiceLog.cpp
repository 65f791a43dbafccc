#include "adapter_service/ServiceLog.h"

#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "platform/Paths.h"

namespace vqz::adapter {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

std::string& LogHome() {
    static std::string home;
    return home;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &local);
    return buf;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void SetLogHome(const std::string& home) {
    std::lock_guard lock(LogMutex());
    LogHome() = home;
}

std::string LogFilePath() {
    const std::string home = LogHome().empty() ? ProgramFolder() : LogHome();
    return JoinPath(JoinPath(home, "Logs"), "VorazAru.log");
}

std::string LogSafeText(std::string_view text) {
    std::string_view kept = text.substr(0, kLogTextLimit);
    std::string out;
    out.reserve(kept.size() + 64);
    static const char* hex = "0123456789ABCDEF";
    for (const char ch : kept) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    if (text.size() > kLogTextLimit)
        out += " ... (cut; " + std::to_string(text.size()) + " bytes in all)";
    return out;
}

void WriteLog(std::string_view text) {
    const std::string line = TimeStamp() + ":  " + LogSafeText(text) + "\r\n";
    std::lock_guard lock(LogMutex());
    const std::string path = LogFilePath();
    MakeDirectories(path.substr(0, path.find_last_of('/')));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteAll(fd, line);
    ::close(fd);
}

}  // namespace vqz::adapter
