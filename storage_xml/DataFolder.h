#pragma once
// Where the journal lives and what the folder holds.
#include <cstdint>
#include <string>
#include <vector>

namespace vqz::storage {

// The data folder: the current user's registry value "AppPath" under "Software\VQZ Calvarel"
// followed by "XMLBase", else "VQZ XMLBase" in the local application-data folder. The key is
// created when missing; nothing is written into it. Throws StorageError when the key cannot be
// opened or created.
std::string ResolveDataFolder();

// Creates the folder with its missing parents, as mkdir -p does, each new level flushed into
// its parent so that it survives a power loss. Empty, or why the folder could not be made (the
// system's error text).
std::string CreateDataFolder(const std::string& folder);

// The names of the folder's entries (files and folders, hidden ones included) that end in
// ".xml" without regard to case, in byte order of their names. A folder that cannot be read
// gives none; an error while it is read throws StorageError.
std::vector<std::string> ListXmlEntries(const std::string& folder);

// The names of the folder's entries that a save of one of its ".xml" files left behind (see
// AtomicSaveTarget), in byte order. A folder that cannot be read gives none.
std::vector<std::string> ListXmlTemporaries(const std::string& folder);

// The highest number that an entry's name carries after its first "_" (leading digits, as in
// Session_12.xml or Backup_40.xml), 0 when none does. Digits that do not fit 32 bits are no
// session number.
std::int32_t ScanLastSessionNumber(const std::string& folder);

}  // namespace vqz::storage
