#pragma once
// Counts the bytes the code under test reads from a file with pread: this test program defines
// pread itself (the storage library is linked into it) and passes each call on to the system's.
#include <cstddef>
#include <string>

namespace vqz::storage::test {

// Starts counting afresh.
void ClearReads();
// The bytes read from the file at path (the same file on disk) since then.
std::size_t BytesReadFrom(const std::string& path);

}  // namespace vqz::storage::test
