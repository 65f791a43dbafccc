#pragma once
// A data folder of its own for each test: the registry and the application-data folder point
// into a temporary folder, and "AppPath" names <tmp>/ivr, so the journal lives in
// <tmp>/ivr/XMLBase.
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "storage_xml/CXMLBase.h"
#include "storage_xml/StorageError.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/mount.h>

namespace vqz::storage::test {

using vqz::test::ReadFile;
using vqz::test::WriteFile;

// A command asked again while it ends with its lock's wait run out: on a loaded machine a thread
// may wait past that bound while others keep taking the lock, which is no fault of the storage
// in a test that is not about the bound. A lock that never comes free still fails the test.
template <class Command>
auto PastLockWaits(Command command) {
    for (int attempt = 1;; ++attempt) {
        try {
            return command();
        } catch (const LockWaitExpired&) {
            if (attempt == 20) throw;
        }
    }
}

class StorageTest : public ::testing::Test {
protected:
    StorageTest() {
        MakeDirectories(appPath);
        Registry(Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", appPath);
    }

    std::unique_ptr<CXMLBase> NewBase() {
        auto base = std::make_unique<CXMLBase>();
        EXPECT_EQ(1, base->Init());
        return base;
    }

    std::string File(const std::string& name) const { return folder + "/" + name; }
    std::string SessionFile(int n) const { return File("Session_" + std::to_string(n) + ".xml"); }

    // The names in the data folder.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    vqz::test::TempDir tmp;
    vqz::test::ScopedEnv registryDir{"VQZ_REGISTRY_DIR", tmp.file("registry")};
    vqz::test::ScopedEnv dataHome{"XDG_DATA_HOME", tmp.file("appdata")};
    std::string appPath = tmp.file("ivr");
    std::string folder = tmp.file("ivr") + "/XMLBase";
};

// A data folder on a small file system of its own (tmpfs), so that a test can fill it or make it
// read-only. Skipped where no file system can be mounted.
class SmallDiskTest : public StorageTest {
protected:
    void SetUp() override {
        if (::mount("tmpfs", appPath.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(appPath.c_str(), MNT_DETACH);
    }
    // Mounts it again with the flags (MS_RDONLY, or 0 for writable); 0 or -1 with errno set.
    int Remount(unsigned long flags) { return ::mount(nullptr, appPath.c_str(), nullptr, MS_REMOUNT | flags, nullptr); }

private:
    bool mounted_ = false;
};

// The file that InsertSession writes, byte for byte.
inline std::string SessionXml(int id, const std::string& fields, const std::string& events = "") {
    return "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" + std::to_string(id) +
           "</ID>" + fields + events + "</Session></LogFile>";
}

}  // namespace vqz::storage::test
