/*
 * Finds, creates and lists the journal's data folder. ResolveDataFolder takes it from a registry
 * value or else from the local application-data folder; CreateDataFolder makes the missing levels
 * and flushes each new entry into its parent. ListEntries reads and sorts a folder's names, which
 * ListXmlEntries and ListXmlTemporaries filter, and ScanLastSessionNumber takes the highest number
 * found after the first underscore of the ".xml" names.
 */
#include "storage_xml/DataFolder.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "storage_xml/DecimalText.h"
#include "storage_xml/StorageError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace vqz::storage {
namespace {

const char* const kProductKey = "Software\\VQZ Calvarel";

bool EndsWithXml(const std::string& name) {
    static const char kExt[] = ".xml";
    if (name.size() < 4) return false;
    // Lowers only ASCII capitals, so "A.XML" and "a.Xml" pass; a bare ".xml" passes as well.
    for (size_t i = 0; i < 4; ++i) {
        char c = name[name.size() - 4 + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExt[i]) return false;
    }
    return true;
}

}  // namespace

std::string ResolveDataFolder() {
    Registry registry(Hive::CurrentUser);
    std::string why;
    if (!registry.CreateKey(kProductKey, &why))
        throw StorageError("cannot open the registry key " + std::string(kProductKey) + ": " + why);
    if (const auto appPath = registry.ReadString(kProductKey, "AppPath")) {
        // An empty value names the root, as a value followed by "\XMLBase" always did.
        return appPath->empty() ? "/XMLBase" : JoinPath(*appPath, "XMLBase");
    }
    return JoinPath(LocalAppDataFolder(), "VQZ XMLBase");
}

std::string CreateDataFolder(const std::string& folder) {
    // The levels that are missing, deepest first.
    std::vector<std::string> missing;
    // Walks up to the first level that exists or the root: for /a/b/c with only /a present it
    // collects /a/b/c, then /a/b.
    for (std::string level = folder; !level.empty() && level != "/" && !DirectoryExists(level);
         level = ParentFolder(level))
        missing.push_back(level);
    if (!MakeDirectories(folder)) return "cannot create the data folder " + folder + ": " + std::strerror(errno);
    // Each new folder's entry is in its parent: flushed there, it survives a power loss.
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) SyncFolder(ParentFolder(*level));
    return {};
}

// The names of the entries that `keep` accepts, in byte order.
template <typename Keep>
std::vector<std::string> ListEntries(const std::string& folder, Keep keep) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    for (;;) {
        // readdir returns null both at the end and on an error; errno, reset before each call, is
        // what tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && keep(name)) names.push_back(name);
    }
    // errno is saved before closedir, which may change it.
    const int error = errno;
    ::closedir(dir);
    if (error != 0) throw StorageError("cannot list " + folder + ": " + std::strerror(error));
    // readdir gives no set order; std::string compares its chars as unsigned bytes, which yields
    // byte order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListXmlEntries(const std::string& folder) {
    return ListEntries(folder, EndsWithXml);
}

std::vector<std::string> ListXmlTemporaries(const std::string& folder) {
    return ListEntries(folder, [](const std::string& name) {
        // A temporary is kept only when the name it would be saved as ends in ".xml".
        const auto target = AtomicSaveTarget(name);
        return target && EndsWithXml(*target);
    });
}

std::int32_t ScanLastSessionNumber(const std::string& folder) {
    std::int32_t last = 0;
    for (const std::string& name : ListXmlEntries(folder)) {
        // The stem drops ".xml": "Session_12.xml" gives "Session_12", read as 12 after the
        // underscore; "a_b_7.xml" reads "b_7", which has no leading digit and counts as 0.
        const std::string stem = name.substr(0, name.size() - 4);
        const auto underscore = stem.find('_');
        if (underscore == std::string::npos) continue;
        last = std::max(last, LeadingIntThatFits(std::string_view(stem).substr(underscore + 1)).value_or(0));
    }
    return last;
}

}  // namespace vqz::storage
