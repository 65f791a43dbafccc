#pragma once
// The rules the tree's layering is held to, over what a reading of the tree found: every quoted
// include goes to a folder the layer table lets its folder include, and every library links
// (directly) each library whose files it includes, and no other of the tree's libraries.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vqz::test {

// A file of the tree and the files of the tree its quoted includes name, as paths from the
// tree's root ("ide/core/CIdeState.h").
struct SourceFile {
    std::string path;
    std::vector<std::string> includes;
};

// A folder of the tree ("ide/core") and what its files may include besides the files beside
// them: folders ("qtsupport") or single headers ("storage_xml/PluginApi.h").
using LayerTable = std::map<std::string, std::vector<std::string>>;

// The tree's table (LayerTable.cpp).
const LayerTable& TreeLayers();

// A library or program of the build, its files (paths from the root) and the libraries of the
// tree it links directly.
struct Library {
    std::string name;
    std::vector<std::string> files;
    std::vector<std::string> links;
};

// The names in a text's `#include "..."` lines, in order.
std::vector<std::string> QuotedIncludes(const std::string& text);

// Every *.cpp and *.h under the folders the table knows and under tests/, bench/ and fuzz/,
// with the includes that resolve to a file of the tree (beside the including file first, then
// from the root, as the compiler looks for them).
std::vector<SourceFile> ReadTree(const std::filesystem::path& root);

// The libraries as the build's configuration wrote them down (tests/layers/CMakeLists.txt).
std::vector<Library> ReadLibraries(const std::filesystem::path& file);

// One line per include the table does not allow, and per folder the table has no row for.
// The tests of a folder (tests/ide, bench/compiler) may include what that folder and the
// folders under it may, those folders themselves, and the test helpers of any of them.
std::vector<std::string> FolderViolations(const std::vector<SourceFile>& files, const LayerTable& table);

// One line per include of a library's file that reaches a library it does not link, and per
// library holding files that it links but includes nothing of.
std::vector<std::string> LinkViolations(const std::vector<SourceFile>& files, const std::vector<Library>& libraries);

}  // namespace vqz::test
