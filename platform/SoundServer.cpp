/*
 * A check for whether a PulseAudio server can be reached. Candidate sockets come from PULSE_SERVER
 * when it is set, or from the usual default locations. A connection is tried on each in turn. The
 * result is empty as soon as one answers; otherwise each socket's failure is joined into one
 * message.
 */
#include "platform/SoundServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vqz {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// 0 when a server accepts a connection on the socket, else the system's reason.
int Answers(const std::string& path) {
    sockaddr_un address{};
    // sun_path must also hold the terminating NUL, hence >= rather than >.
    if (path.size() >= sizeof(address.sun_path)) return ENAMETOOLONG;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    // The connection only probes for a listener and is closed at once without sending anything.
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in >> id && !id.empty()) return id;
    }
    return {};
}

// The local sockets PULSE_SERVER names; false when it names a network server as well.
bool NamedSockets(const std::string& servers, std::vector<std::string>& sockets) {
    std::istringstream words(servers);
    std::string word;
    while (words >> word) {
        // "{machine-id}" limits an entry to one machine; the rest is the address.
        if (word.front() == '{') {
            const auto close = word.find('}');
            word = close == std::string::npos ? std::string() : word.substr(close + 1);
        }
        // "unix:/run/x" gives "/run/x", and a bare absolute path is taken as given. Any other
        // word, such as "tcp:host", ends the scan with false.
        if (word.rfind("unix:", 0) == 0)
            sockets.push_back(word.substr(5));
        else if (!word.empty() && word.front() == '/')
            sockets.push_back(word);
        else if (!word.empty())
            return false;
    }
    return true;
}

std::vector<std::string> DefaultSockets() {
    std::vector<std::string> sockets;
    if (const std::string runtime = Env("PULSE_RUNTIME_PATH"); !runtime.empty()) sockets.push_back(runtime + "/native");
    if (const std::string runtime = Env("XDG_RUNTIME_DIR"); !runtime.empty()) sockets.push_back(runtime + "/pulse/native");
    const std::string home = Env("HOME"), id = MachineId();
    if (!home.empty() && !id.empty()) {
        std::string config = Env("XDG_CONFIG_HOME");
        if (config.empty()) config = home + "/.config";
        // The per-machine runtime folder under the config folder needs both the home folder and a
        // machine id.
        sockets.push_back(config + "/pulse/" + id + "-runtime/native");
    }
    sockets.push_back("/run/pulse/native");
    return sockets;
}

}  // namespace

std::string SoundServerProblem() {
    std::vector<std::string> sockets;
    const std::string named = Env("PULSE_SERVER");
    if (!named.empty()) {
        // A network server cannot be probed as a local socket, so no problem is reported.
        if (!NamedSockets(named, sockets)) return {};
    } else {
        sockets = DefaultSockets();
    }
    std::string why;
    for (const std::string& socket : sockets) {
        const int error = Answers(socket);
        if (error == 0) return {};
        why += (why.empty() ? "" : "; ") + socket + ": " + std::strerror(error);
    }
    // The message is empty only when no socket was named, as when PULSE_SERVER holds only an
    // unclosed "{" entry; the default list always has at least one socket.
    return why.empty() ? "PULSE_SERVER names no server" : why;
}

}  // namespace vqz
