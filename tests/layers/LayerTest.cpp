// The tree keeps its layers: each folder includes only what the layer table lets it, and each
// library links what it includes. The checks themselves are tried on a small made-up tree.
#include <gtest/gtest.h>

#include "tests/layers/LayerRules.h"

namespace vqz::test {
namespace {

std::string Lines(const std::vector<std::string>& violations) {
    std::string text;
    for (const std::string& line : violations) text += line + "\n";
    return text;
}

TEST(Layers, EveryIncludeOfTheTreeIsOneTheLayerTableAllows) {
    const auto files = ReadTree(VQZ_SOURCE_DIR);
    ASSERT_GT(files.size(), 100u);
    EXPECT_EQ(Lines(FolderViolations(files, TreeLayers())), "");
}

TEST(Layers, EveryLibraryLinksWhatItIncludesAndNothingElseOfTheTree) {
    const auto libraries = ReadLibraries(VQZ_LIBRARIES_FILE);
    ASSERT_FALSE(libraries.empty());
    EXPECT_EQ(Lines(LinkViolations(ReadTree(VQZ_SOURCE_DIR), libraries)), "");
}

TEST(Layers, IncludesAreReadFromIncludeLinesOnly) {
    EXPECT_EQ(QuotedIncludes("#include \"a/B.h\"\n  #  include \"c/D.h\"  // why\n"
                             "#include <QWidget>\n// #include \"e/F.h\"\nauto s = \"#include \\\"g/H.h\\\"\";\n"),
              (std::vector<std::string>{"a/B.h", "c/D.h"}));
}

// A small tree: a core under a widget folder, and the service that may reach only one header of
// the storage.
const LayerTable kTable = {
    {"base", {}},
    {"store", {"base"}},
    {"service", {"store/Api.h", "base"}},
    {"app/core", {"base"}},
    {"app/ui", {"app/core"}},
};

TEST(Layers, FolderRulesRefuseWhatTheTableDoesNotList) {
    struct Case {
        SourceFile file;
        std::string violation;  // "" when allowed
    };
    const Case cases[] = {
        {{"store/Log.cpp", {"store/Log.h", "base/Io.h"}}, ""},
        {{"service/Run.cpp", {"store/Api.h"}}, ""},
        {{"service/Run.cpp", {"store/Log.h"}}, "service/Run.cpp includes store/Log.h, which service/ may not include"},
        {{"base/Io.cpp", {"store/Log.h"}}, "base/Io.cpp includes store/Log.h, which base/ may not include"},
        {{"app/core/Doc.cpp", {"app/ui/Form.h"}}, "app/core/Doc.cpp includes app/ui/Form.h, which app/core/ may not include"},
        // Allowed to the folder above, not through it to what that folder may include.
        {{"app/ui/Form.cpp", {"base/Io.h"}}, "app/ui/Form.cpp includes base/Io.h, which app/ui/ may not include"},
        {{"extra/X.cpp", {}}, "extra/ has no row in the layer table"},
        // Tests of a folder: what the folder and those under it may include, and their helpers.
        {{"tests/app/FormTest.cpp", {"app/ui/Form.h", "app/core/Doc.h", "base/Io.h", "tests/base/Temp.h"}}, ""},
        {{"tests/app/FormTest.cpp", {"store/Log.h"}}, "tests/app/FormTest.cpp includes store/Log.h, which tests/app/ may not include"},
        {{"tests/base/IoTest.cpp", {"tests/app/Fixture.h"}},
         "tests/base/IoTest.cpp includes tests/app/Fixture.h, which tests/base/ may not include"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.path);
        EXPECT_EQ(Lines(FolderViolations({c.file}, kTable)), c.violation.empty() ? "" : c.violation + "\n");
    }
}

TEST(Layers, LinkRulesAskForEveryIncludedLibraryAndNoOther) {
    const std::vector<SourceFile> files = {
        {"store/Api.h", {}},
        {"store/Log.cpp", {"store/Api.h", "base/Io.h"}},
        {"service/Run.cpp", {"store/Api.h", "loose/Thing.h"}},
    };
    const std::vector<Library> libraries = {
        {"base", {"base/Io.h"}, {}},
        {"store_api", {"store/Api.h"}, {}},
        {"link_options", {}, {}},
        {"store", {"store/Log.cpp"}, {"store_api", "link_options"}},  // includes base without linking it
        {"service", {"service/Run.cpp"}, {"store_api", "base"}},  // links base without using it
    };
    EXPECT_EQ(Lines(LinkViolations(files, libraries)),
              "store: store/Log.cpp includes base/Io.h of base, which it does not link\n"
              "service: service/Run.cpp includes loose/Thing.h, which no library holds\n"
              "service links base but includes nothing of it\n");
}

}  // namespace
}  // namespace vqz::test
