#pragma once
// What an exercise wrote outside its own temporary folder. The folders a stray name could reach
// are listed when it starts and again after each step: the root, the home folder, the folder the
// test started in (where a relative name goes before the working folder changes), and the
// parents of its own folder. An entry that appeared in one of them since is a file or folder the
// test had no business writing. Left out are the system's shared temporary folder and the hidden
// entries of the home folder: other programs and the system's libraries (font and shader caches,
// settings) make theirs there whenever they please. The working folder lies deep in the test's
// own folder instead, so that no relative name an exercise types climbs out of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>

namespace vqz::test {

class StrayWrites {
public:
    // `own` is the test's temporary folder; call it before the working folder changes.
    explicit StrayWrites(const std::string& own) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path shared = fs::weakly_canonical(fs::temp_directory_path(error), error);
        std::set<fs::path> folders{"/", fs::current_path(error)};
        if (const char* home = std::getenv("HOME"); home && *home) home_ = fs::weakly_canonical(home, error).string();
        if (!home_.empty()) folders.insert(home_);
        for (fs::path parent = fs::weakly_canonical(own, error).parent_path(); !parent.empty();
             parent = parent.parent_path()) {
            folders.insert(parent);
            if (parent == parent.root_path()) break;
        }
        folders.erase(shared);
        folders.erase(fs::weakly_canonical(own, error));
        for (const fs::path& folder : folders) before_[folder.string()] = Entries(folder.string());
    }

    // Fails the test, naming each entry that appeared outside the test's folder since it began.
    void Check() const {
        for (const auto& [folder, entries] : before_)
            for (const std::string& name : Entries(folder))
                if (!entries.count(name) && !(folder == home_ && name.starts_with('.')))
                    ADD_FAILURE() << "written outside the test's own folder: " << folder << "/" << name;
    }

    // A working folder a few levels down in `own`, made here: a relative name climbs out of it
    // only with more ".." than a hostile text holds.
    static std::string DeepWorkingFolder(const std::string& own) {
        const std::string folder = own + "/work/in/the/test";
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    static std::set<std::string> Entries(const std::string& folder) {
        std::set<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names.insert(it->path().filename().string());
        return names;
    }

    std::map<std::string, std::set<std::string>> before_;
    std::string home_;
};

}  // namespace vqz::test
