// sennavar: the adapter service in the foreground.
//   sennavar [--port N] [--home DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "adapter_service/LineProtocol.h"
#include "adapter_service/ServiceLog.h"
#include "adapter_service/TAdapterService.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kUsage =
    "usage: sennavar [--port N] [--home DIR]\n"
    "  --port N    the TCP port to listen on, 1-65535 (default 3333)\n"
    "  --home DIR  the folder of Adapter.ini, Plugins/ and Logs/ (default: the program's folder)\n";

// A command line that cannot be served: what is wrong with it, then the usage, on stderr.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "sennavar: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vqz::adapter;
    BlockServiceSignals();
    int port = 3333;
    std::string home = vqz::ProgramFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--port" && arg != "--home") return Refuse("unknown option " + arg);
        if (i + 1 >= argc) return Refuse(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--port") {
            const auto n = ToInt32(value);
            if (!n) return Refuse("the port " + value + " is not a number");
            if (*n < 1 || *n > 65535) return Refuse("the port " + value + " is out of range 1-65535");
            port = *n;
        } else {
            std::error_code error;
            home = std::filesystem::absolute(value, error).string();
            if (error) return Refuse("the folder " + value + " cannot be used: " + error.message());
        }
    }
    SetLogHome(home);
    TAdapterService service(home, static_cast<std::uint16_t>(port));
    return service.Run();
}
