#pragma once
// What keeps the instances of one process from losing each other's work on the shared data
// folder: session numbers are claimed under one lock, and each session file is changed under a
// lock of its own.
#include <cstdint>
#include <functional>
#include <string>

namespace vqz::storage {

// Holds the process-wide lock of one file (keyed by its path) for its lifetime. Every change
// of a session file (exists-check, load, change, save; delete) runs under it.
class FileLock {
public:
    explicit FileLock(std::string path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::string path_;
};

// A session number claimed for a new file: no file of that name exists and no other claim
// holds it. The claim ends with the object, once its file has been written (or not).
class SessionNumberClaim {
public:
    // The first number from `first` on whose file (fileOf(number)) does not exist and is not
    // claimed; after the largest 32-bit number the search goes on from 1. Throws StorageError
    // when every positive number is taken.
    SessionNumberClaim(std::int32_t first, const std::function<std::string(std::int32_t)>& fileOf);
    ~SessionNumberClaim();
    SessionNumberClaim(const SessionNumberClaim&) = delete;
    SessionNumberClaim& operator=(const SessionNumberClaim&) = delete;

    std::int32_t Number() const { return number_; }
    const std::string& FileName() const { return file_; }

private:
    std::int32_t number_ = 0;
    std::string file_;
};

}  // namespace vqz::storage
