/*
 * Lists a folder's ".so" entries in sorted order, skips names that would break a reply or INI
 * line, loads each, asks its "_GetDllInfo" for a display name, and records name and file in the
 * settings; NoteLeftOut logs each skipped file once for each reason, across scans, under its own
 * mutex.
 */
#include "adapter_service/PluginScan.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <vector>

#include "adapter_service/CServerThd.h"
#include "adapter_service/OutputBuffer.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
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
    // A folder that cannot be opened yields no names, so the scan answers a count of 0.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (IsPluginEntry(name)) names.push_back(std::move(name));
        }
        ::closedir(dir);
    }
    // Sorting makes the reply's order independent of the order readdir returns entries in.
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

std::optional<std::string> PluginDisplayName(const SharedLibrary& library) {
    const auto getDllInfo = library.Function<PluginGetDllInfoFn>("_GetDllInfo");
    if (!getDllInfo) return std::nullopt;
    OutputBuffer buffer(plugin::kScanNameBufferSize);
    getDllInfo(buffer.Data());
    return CleanPluginName(buffer.Text());
}

void PluginScan::NoteLeftOut(const std::string& fileName, const std::string& why) {
    {
        std::lock_guard lock(notedMutex_);
        // The same file left out for a new reason is logged again; insert's second member is false
        // only for a pair already seen.
        if (!noted_.insert(fileName + '\n' + why).second) return;
    }
    CServerThd::ServerLog("GET_BASE_PLUGINS leaves out " + fileName + ": " + why);
}

PluginScanResult PluginScan::Scan(const std::string& folder, AdapterSettings& settings) {
    PluginScanResult result;
    for (const std::string& fileName : PluginEntriesOf(folder)) {
        // A file name that CleanPluginName would change could not be stored as given in the
        // settings, so the entry is skipped.
        if (CleanPluginName(fileName) != fileName) {
            NoteLeftOut(fileName, std::string("its file name cannot stand in ") + kSettingsFileName);
            continue;
        }
        SharedLibrary library;
        std::string notLoaded;
        if (!library.Load(JoinPath(folder, fileName), &notLoaded)) {
            NoteLeftOut(fileName, "it does not load: " + notLoaded);
            continue;
        }
        try {
            if (!library.Symbol("_GetDllInfo")) {
                NoteLeftOut(fileName, "it exports no \"_GetDllInfo\", so it gives no display name");
                continue;
            }
            CServerThd::ServerLog("Try for getting Info from : " + fileName);
            const std::string name = PluginDisplayName(library).value_or("");
            CServerThd::ServerLog("Result is : " + name);
            if (name.empty()) {
                NoteLeftOut(fileName, "its display name is empty");
                continue;
            }
            settings.SetPluginFile(name, fileName);
            result.names += name + "|";
        } catch (...) {
            // An exception thrown while asking for the name still counts the entry, under the name
            // "Unknown Error", so the count still equals the names listed; every continue above
            // skips the count.
            result.names += "Unknown Error|";
        }
        ++result.count;
    }
    return result;
}

}  // namespace vqz::adapter
