/*
 * Reads the tree's source files and the build's libraries, and checks both against the layer
 * rules. ReadTree walks the top folders the table names plus tests/, bench/ and fuzz/. For each
 * file it takes the quoted includes from QuotedIncludes and keeps those that resolve to a file
 * under the root. The sorted result feeds FolderViolations, which judges each include by the
 * including file's folder, and LinkViolations, which maps each file to the library listing it and
 * compares what each library's files include with what it links. Both return one text line per
 * violation, and nothing when the tree keeps its layers.
 */
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace vqz::test {
namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& path) {
    // A path with no slash is a file at the root, whose folder is the empty string; "ide/core/X.h"
    // gives "ide/core".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string TopOf(const std::string& folder) {
    // When there is no slash, find gives npos and substr(0, npos) keeps the whole text, so "ide"
    // and "ide/core" both give "ide".
    return folder.substr(0, folder.find('/'));
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// What a folder of the tests (tests/X/..., bench/X/...) may include: what X and the folders
// under it may, those folders, and the helpers under tests/ of each.
std::vector<std::string> TestAllowance(const std::string& testFolder, const LayerTable& table) {
    // The first segment (tests or bench) is dropped and the next one kept: "tests/app/sub" gives
    // the subject "app".
    const std::string subject = TopOf(testFolder.substr(testFolder.find('/') + 1));
    std::set<std::string> allowed;
    for (const auto& [folder, entries] : table) {
        // rfind(prefix, 0) is a starts-with test; the slash keeps "app" from also taking a row
        // such as "apple".
        if (folder != subject && folder.rfind(subject + "/", 0) != 0) continue;
        allowed.insert(folder);
        allowed.insert(entries.begin(), entries.end());
    }
    std::set<std::string> helpers;
    // Each allowed folder or header brings the helpers of its top folder: for tests/app under the
    // test table, "app/core" and "base" give "tests/app" and "tests/base", and a header entry
    // "store/Api.h" would give "tests/store".
    for (const std::string& entry : allowed) helpers.insert("tests/" + TopOf(entry));
    allowed.insert(helpers.begin(), helpers.end());
    allowed.insert(testFolder);
    // The set has already sorted the entries and dropped duplicates.
    return {allowed.begin(), allowed.end()};
}

bool IsTestFolder(const std::string& folder) {
    // Only these two prefixes make a test folder; fuzz/ files are judged by the table's own fuzz
    // row.
    return folder.rfind("tests/", 0) == 0 || folder.rfind("bench/", 0) == 0;
}

}  // namespace

std::vector<std::string> QuotedIncludes(const std::string& text) {
    // A line matches only when, after optional blanks, it holds # and include and then a quoted
    // name. Commented-out lines, angle-bracket includes and include text inside string literals
    // fail the match. Anything after the closing quote, such as a comment, is ignored.
    static const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)".*)re");
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, include)) names.push_back(match[1].str());
    return names;
}

std::vector<SourceFile> ReadTree(const fs::path& root) {
    // tests, bench and fuzz are always walked, and each row adds its top folder ("ide/core" adds
    // "ide"); the set keeps each top once, so no file is read twice.
    std::set<std::string> tops = {"tests", "bench", "fuzz"};
    for (const auto& [folder, entries] : TreeLayers()) tops.insert(TopOf(folder));
    std::vector<SourceFile> files;
    for (const std::string& top : tops) {
        // A top the table names but the root lacks is skipped, so the iterator is never started on
        // a missing folder.
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            // Paths are kept relative to the root with forward slashes, the form the table and the
            // libraries file use.
            SourceFile file{fs::relative(entry.path(), root).generic_string(), {}};
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& name : QuotedIncludes(text.str())) {
                // The including file's folder is tried before the root. An include found in
                // neither is dropped, so headers from outside the tree never reach the checks.
                for (const fs::path& base : {entry.path().parent_path(), root}) {
                    // lexically_normal folds ".." away, so "../common/X.h" included from ide/core
                    // becomes "ide/common/X.h".
                    const fs::path candidate = (base / name).lexically_normal();
                    if (fs::is_regular_file(candidate)) {
                        file.includes.push_back(fs::relative(candidate, root).generic_string());
                        break;
                    }
                }
            }
            files.push_back(std::move(file));
        }
    }
    // The result is sorted by path, so it does not depend on the order in which directories are
    // listed.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::vector<Library> ReadLibraries(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Library> libraries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        // A line not starting with two spaces opens a library named by its first word. An indented
        // line goes to the last library opened: a first word of "files" adds the rest of its words
        // to the files, and any other first word adds them to the links. Indented lines before any
        // library are dropped.
        if (line.rfind("  ", 0) != 0) {
            libraries.push_back({first, {}, {}});
            continue;
        }
        if (libraries.empty()) continue;
        auto& list = first == "files" ? libraries.back().files : libraries.back().links;
        while (words >> word) list.push_back(word);
    }
    return libraries;
}

std::vector<std::string> FolderViolations(const std::vector<SourceFile>& files, const LayerTable& table) {
    std::vector<std::string> violations;
    std::set<std::string> unknown;
    for (const SourceFile& file : files) {
        const std::string folder = FolderOf(file.path);
        std::vector<std::string> allowed;
        // Test folders get an allowance built from the table, so they need no row of their own.
        if (IsTestFolder(folder)) {
            allowed = TestAllowance(folder, table);
        } else if (auto row = table.find(folder); row != table.end()) {
            allowed = row->second;
        } else {
            // insert tells whether the folder is new, so a folder with no row is reported once
            // however many files it holds.
            if (unknown.insert(folder).second) violations.push_back(folder + "/ has no row in the layer table");
            continue;
        }
        for (const std::string& include : file.includes) {
            const std::string target = FolderOf(include);
            // Only exact folders match, and entries are not followed further: app/ui may include
            // app/core, but not base, which app/core may include.
            if (target == folder || Contains(allowed, target) || Contains(allowed, include)) continue;
            violations.push_back(file.path + " includes " + include + ", which " + folder + "/ may not include");
        }
    }
    return violations;
}

std::vector<std::string> LinkViolations(const std::vector<SourceFile>& files, const std::vector<Library>& libraries) {
    std::map<std::string, std::string> owner;
    std::set<std::string> holdingFiles;
    for (const Library& library : libraries) {
        // emplace keeps the first library that lists a file, so a file listed twice counts as the
        // earlier library's.
        for (const std::string& file : library.files) owner.emplace(file, library.name);
        // Only libraries holding files are judged for unused links, so a link to a files-less
        // library such as link options is never reported.
        if (!library.files.empty()) holdingFiles.insert(library.name);
    }
    std::map<std::string, const SourceFile*> byPath;
    for (const SourceFile& file : files) byPath[file.path] = &file;

    std::vector<std::string> violations;
    for (const Library& library : libraries) {
        std::set<std::string> used;
        for (const std::string& path : library.files) {
            const auto found = byPath.find(path);
            // A listed file that is not in the tree is passed over.
            if (found == byPath.end()) continue;
            for (const std::string& include : found->second->includes) {
                const auto holder = owner.find(include);
                if (holder == owner.end()) {
                    violations.push_back(library.name + ": " + path + " includes " + include + ", which no library holds");
                    continue;
                }
                // Includes within the library's own files need no link.
                if (holder->second == library.name) continue;
                // Every foreign library that is reached is recorded here, linked or not, for the
                // unused-link check below.
                used.insert(holder->second);
                if (!Contains(library.links, holder->second))
                    violations.push_back(library.name + ": " + path + " includes " + include + " of " + holder->second +
                                         ", which it does not link");
            }
        }
        // A library without files (link options only) has nothing to include.
        for (const std::string& link : library.links)
            if (holdingFiles.count(link) && !used.count(link)) violations.push_back(library.name + " links " + link + " but includes nothing of it");
    }
    return violations;
}

}  // namespace vqz::test
