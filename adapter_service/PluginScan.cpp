#include "adapter_service/PluginScan.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <vector>

#include "adapter_service/CServerThd.h"
#include "adapter_service/OutputBuffer.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"
#include "storage_xml/PluginApi.h"

namespace vqz::adapter {
namespace {

constexpr const char* kUnsafeNameChars = "|=[]\r\n";

bool IsPluginEntry(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() < 3) return false;
    return EqualsNoCase(name.substr(name.size() - 3), ".so");
}

std::vector<std::string> PluginEntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (IsPluginEntry(name)) names.push_back(std::move(name));
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string CleanPluginName(const std::string& name) {
    std::string out;
    for (const char c : name)
        if (!std::strchr(kUnsafeNameChars, c)) out += c;
    return out;
}

PluginScanResult ScanPlugins(const std::string& folder, AdapterSettings& settings) {
    PluginScanResult result;
    for (const std::string& fileName : PluginEntriesOf(folder)) {
        ++result.count;
        // A file name that could not stand in "Adapter.ini" is counted but not loaded.
        if (CleanPluginName(fileName) != fileName) continue;
        SharedLibrary library;
        if (!library.Load(JoinPath(folder, fileName))) continue;
        const auto getDllInfo = library.Function<PluginGetDllInfoFn>("_GetDllInfo");
        if (!getDllInfo) continue;
        try {
            OutputBuffer buffer(plugin::kScanNameBufferSize);
            CServerThd::ServerLog("Try for getting Info from : " + fileName);
            getDllInfo(buffer.Data());
            const std::string name = CleanPluginName(buffer.Text());
            CServerThd::ServerLog("Result is : " + name);
            if (!name.empty()) settings.SetPluginFile(name, fileName);
            result.names += name + "|";
        } catch (...) {
            result.names += "Unknown Error|";
        }
    }
    return result;
}

}  // namespace vqz::adapter
