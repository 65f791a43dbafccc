#pragma once
// Records which files and folders the code under test flushes to disk: this test program
// defines fsync and fdatasync itself (the storage library is linked into it), notes each call
// and passes it on to the system's.
#include <string>

namespace vqz::storage::test {

enum class SyncKind { Full, Data };

// Starts with nothing recorded.
void ClearSyncs();
// How many flushes of that kind reached the file or folder at path (the same file on disk).
int SyncsOf(const std::string& path, SyncKind kind);

}  // namespace vqz::storage::test
