#include "storage_xml/HostLog.h"

#include "storage_xml/PluginApi.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace vqz::storage {

void ReportToHost(std::string_view text) {
    // The host's executable is in place before any plug-in is loaded: one look-up serves.
    static const auto hostLog = reinterpret_cast<HostLogFn>(::dlsym(RTLD_DEFAULT, plugin::kHostLogSymbol));
    const std::string line(text);
    if (hostLog) hostLog(line.c_str());
    else std::fprintf(stderr, "%s\n", line.c_str());
}

bool HostIsStopping() {
    static const auto stopping =
        reinterpret_cast<HostStoppingFn>(::dlsym(RTLD_DEFAULT, plugin::kHostStoppingSymbol));
    return stopping && stopping() != 0;
}

}  // namespace vqz::storage
