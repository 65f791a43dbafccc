/*
 * Checks where the storage puts its data folder and what it finds there. The folder is the
 * registry's AppPath value with XMLBase added, or, without that value, the application-data folder
 * with "VQZ XMLBase" added, and Init makes it with every parent. A folder that cannot be made is
 * only reported, and Init still returns 1; a registry that cannot be opened makes Init return 0.
 * The scan for the highest session number and the decimal parsing it rests on are checked case by
 * case.
 */
#include "StorageFixture.h"

#include "platform/AtomicFile.h"
#include "storage_xml/DecimalText.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace vqz::storage::test {
namespace {

TEST_F(StorageTest, AppPathNamesTheDataFolderWhichIsCreated) {
    const auto base = NewBase();
    EXPECT_EQ(folder, base->GetDataFolder());
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(0, base->GetLastSessionNumber());
}

// The data folder is made with every missing parent, as mkdir -p does: a fresh account has no
// application-data folder yet, and "AppPath" may name a folder not made yet.
TEST_F(StorageTest, TheWholePathOfTheDataFolderIsCreated) {
    struct Case {
        std::optional<std::string> appPath;  // nothing: no value, the application-data folder
        std::string dataHome;
        std::string expected;
    };
    const Case cases[] = {
        {tmp.file("nowhere/ivr"), tmp.file("appdata"), tmp.file("nowhere/ivr/XMLBase")},
        {std::nullopt, tmp.file("fresh/.local/share"), tmp.file("fresh/.local/share/VQZ XMLBase")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case sets or removes AppPath before it builds its own CXMLBase, so every case
        // decides the folder for itself.
        if (c.appPath) Registry(Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", *c.appPath);
        else Registry(Hive::CurrentUser).DeleteValue("Software\\VQZ Calvarel", "AppPath");
        // Held for the whole iteration, so Init sees XDG_DATA_HOME when it falls back to the
        // application-data folder.
        const vqz::test::ScopedEnv home("XDG_DATA_HOME", c.dataHome);
        CXMLBase base;
        EXPECT_EQ(1, base.Init());
        EXPECT_EQ("", base.TakeReport());
        EXPECT_EQ(c.expected, base.GetDataFolder());
        EXPECT_TRUE(DirectoryExists(c.expected));
        // The writes show that the made folder can be used, not only that it exists.
        EXPECT_EQ(1, base.InsertSession(1, "", "", "", "", "", ""));
        EXPECT_EQ(1, base.InsertEvent(1, 1, 1, "", ""));
        EXPECT_EQ(1, base.SetOptions("a", "b", "c", "d"));
    }
}

// A folder that cannot be made fails no initialisation: it is reported, and the first write
// fails instead.
TEST_F(StorageTest, ADataFolderThatCannotBeMadeIsReportedAndWritesFail) {
    // A plain file named plain means no folder can be made under it, so mkdir fails with ENOTDIR,
    // the reason the report names.
    WriteFile(tmp.file("plain"), "");
    Registry(Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", tmp.file("plain/ivr"));
    CXMLBase base;
    EXPECT_EQ(1, base.Init());
    EXPECT_EQ("cannot create the data folder " + tmp.file("plain/ivr/XMLBase") + ": " + std::strerror(ENOTDIR),
              base.TakeReport());
    // The missing folder shows on the first write: InsertSession throws StorageError, while
    // SetOptions returns 0.
    EXPECT_THROW(base.InsertSession(1, "", "", "", "", "", ""), StorageError);
    EXPECT_EQ(0, base.SetOptions("a", "b", "c", "d"));
}

TEST_F(StorageTest, WithoutAppPathTheApplicationDataFolderIsUsed) {
    Registry(Hive::CurrentUser).DeleteValue("Software\\VQZ Calvarel", "AppPath");
    MakeDirectories(tmp.file("appdata"));
    const auto base = NewBase();
    EXPECT_EQ(tmp.file("appdata") + "/VQZ XMLBase", base->GetDataFolder());
    EXPECT_TRUE(DirectoryExists(base->GetDataFolder()));
}

TEST_F(StorageTest, MissingRegistryKeyIsCreatedWithoutValues) {
    std::filesystem::remove_all(tmp.file("registry"));
    MakeDirectories(tmp.file("appdata"));
    const auto base = NewBase();
    Registry registry(Hive::CurrentUser);
    EXPECT_TRUE(registry.KeyExists("Software\\VQZ Calvarel"));
    EXPECT_TRUE(registry.ValueNames("Software\\VQZ Calvarel").empty());
}

TEST_F(StorageTest, ARegistryThatCannotBeOpenedFailsTheInitialisation) {
    WriteFile(tmp.file("plain"), "");
    // The registry folder lies under a plain file, so it cannot be opened; unlike an unmade data
    // folder, this fails Init.
    vqz::test::ScopedEnv blocked("VQZ_REGISTRY_DIR", tmp.file("plain/registry"));  // under a file
    CXMLBase base;
    EXPECT_EQ(0, base.Init());
}

TEST_F(StorageTest, ScanFindsTheHighestNumberAfterAnUnderscore) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        int expected;
    };
    // A name counts only as prefix, underscore, digits and then lowercase ".xml"; text after the
    // digits is allowed ("Session_15abc.xml" gives 15). "a_b_30.xml" adds nothing, because what
    // follows its first underscore is not digits. A folder with such a name counts too. Numbers
    // too large for an int are skipped rather than clamped, so the last case gives 5.
    const Case cases[] = {
        {{}, {}, 0},
        {{"Session_3.xml", "Session_12.xml", "Session_7.xml"}, {}, 12},
        {{"Session_2.xml", "Backup_40.xml"}, {}, 40},
        {{"Notes.xml", "Session_x.xml", "Session_8.txt", "Session_9.xml.tmp1"}, {}, 0},
        {{"Session_15abc.xml", "a_b_30.xml"}, {}, 15},
        {{"Session_6.XML"}, {"Session_21.xml"}, 21},
        {{"Session_2147483647.xml"}, {}, INT_MAX},
        {{"Session_99999999999.xml", "Backup_2147483648.xml", "Session_5.xml"}, {}, 5},
    };
    for (const Case& c : cases) {
        // Each case starts from an emptied folder, so files left by earlier cases cannot raise the
        // maximum.
        std::filesystem::remove_all(folder);
        MakeDirectories(folder);
        for (const auto& f : c.files) WriteFile(File(f), "x");
        for (const auto& d : c.folders) MakeDirectories(File(d));
        EXPECT_EQ(c.expected, NewBase()->GetLastSessionNumber()) << ::testing::PrintToString(c.files);
    }
}

TEST(DecimalText, LeadingDigitsAndWholeNumbers) {
    struct Case {
        const char* text;
        std::int32_t leading;
        std::optional<std::int32_t> fitting;
        std::optional<std::int32_t> whole;
    };
    const auto none = std::nullopt;
    // LeadingInt gives 0 when no digit leads and clamps to INT_MAX or INT_MIN on overflow.
    // LeadingIntThatFits gives nothing where LeadingInt would clamp. WholeInt also requires the
    // whole text to be the number. A sign is accepted, a leading space is not.
    const Case cases[] = {
        {"12", 12, 12, 12},
        {"-7", -7, -7, -7},
        {"+3", 3, 3, 3},
        {"12abc", 12, 12, none},
        {"abc", 0, none, none},
        {"", 0, none, none},
        {" 5", 0, none, none},
        {"2147483647", INT_MAX, INT_MAX, INT_MAX},
        {"2147483648", INT_MAX, none, none},
        {"99999999999.bak", INT_MAX, none, none},
        {"-2147483648", INT_MIN, INT_MIN, INT_MIN},
        {"-99999999999", INT_MIN, none, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.leading, LeadingInt(c.text)) << c.text;
        EXPECT_EQ(c.fitting, LeadingIntThatFits(c.text)) << c.text;
        EXPECT_EQ(c.whole, WholeInt(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace vqz::storage::test
