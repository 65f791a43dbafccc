#pragma once
#include <cstddef>
#include <string>

namespace vqz {

// The folder of the running program (from /proc/self/exe), without a trailing slash.
std::string ProgramFolder();
// The local application-data folder: $XDG_DATA_HOME, else ~/.local/share.
std::string LocalAppDataFolder();
// The folder that holds the registry hives: $VQZ_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/vqz-calvarel, else ~/.config/vqz-calvarel.
std::string RegistryFolder();
// a + "/" + b, without doubling a slash.
std::string JoinPath(const std::string& a, const std::string& b);
// The last component of a path ("/" or "\" separated).
std::string BaseName(const std::string& path);
// The folder that holds a "/" separated path: "." for a bare name, "/" for an entry of the root.
std::string ParentFolder(const std::string& path);
// Creates a folder and its missing parents (as mkdir -p: 0777 less the umask); true when it
// exists afterwards, else errno tells why.
bool MakeDirectories(const std::string& path);
// The longest file name, in bytes, that the folder holds; for a folder not made yet, that of
// its nearest existing parent. NAME_MAX when the file system does not tell.
std::size_t LongestFileName(const std::string& folder);

}  // namespace vqz
