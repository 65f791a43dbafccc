// sennavar: the adapter service in the foreground.
//   sennavar [--port N] [--home DIR]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "adapter_service/LineProtocol.h"
#include "adapter_service/ServiceLog.h"
#include "adapter_service/TAdapterService.h"
#include "platform/Paths.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: sennavar [--port N] [--home DIR]\n");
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
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            const auto n = ToInt32(value);
            if (!n || *n < 1 || *n > 65535) return Usage();
            port = *n;
        } else if (arg == "--home") {
            std::error_code error;
            home = std::filesystem::absolute(value, error).string();
            if (error) return Usage();
        } else {
            return Usage();
        }
    }
    SetLogHome(home);
    TAdapterService service(home, static_cast<std::uint16_t>(port));
    return service.Run();
}
