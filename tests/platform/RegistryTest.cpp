/*
 * Tests Registry, which keeps each hive as an INI file in the folder named by VQZ_REGISTRY_DIR.
 * Key paths become section names, matched without case and without leading or trailing
 * backslashes. Multi-string values are spread over numbered entries, and value names full of
 * INI-special characters round trip. Reading a hive back through IniFile shows how things are
 * stored on disk.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace vqz;
using namespace vqz::test;

TEST(Registry, HivesLiveInTheRegistryFolder) {
    TempDir dir;
    ScopedEnv env("VQZ_REGISTRY_DIR", dir.file("reg"));
    Registry user(Hive::CurrentUser), machine(Hive::LocalMachine);
    // Each hive has its own file, named after the hive, in the folder the variable names.
    EXPECT_EQ(user.FileName(), dir.file("reg/current_user.ini"));
    EXPECT_EQ(machine.FileName(), dir.file("reg/local_machine.ini"));
    user.WriteString("Software\\VQZ Calvarel", "AppPath", "/srv/ivr");
    // The key path becomes the section header as written, and the value is stored raw.
    EXPECT_EQ(ReadFile(dir.file("reg/current_user.ini")), "[Software\\VQZ Calvarel]\r\nAppPath=/srv/ivr\r\n");
    EXPECT_FALSE(machine.KeyExists("Software\\VQZ Calvarel"));
}

TEST(Registry, KeyPathsMatchWithoutCaseAndBackslashes) {
    TempDir dir;
    ScopedEnv env("VQZ_REGISTRY_DIR", dir.path());
    Registry reg(Hive::CurrentUser);
    // Before any write, neither the key nor its value exists.
    EXPECT_FALSE(reg.KeyExists("Software\\VQZ Calvarel\\WavFiles\\"));
    EXPECT_FALSE(reg.ReadString("Software\\VQZ Calvarel\\WavFiles\\", "Path").has_value());
    reg.WriteString("Software\\VQZ Calvarel\\WavFiles\\", "Path", "/var/wav");
    const char* spellings[] = {"Software\\VQZ Calvarel\\WavFiles", "\\software\\vqz calvarel\\wavfiles\\",
                               "SOFTWARE\\VQZ CALVAREL\\WAVFILES"};
    for (const char* key : spellings) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reg.KeyExists(key));
        EXPECT_EQ(reg.ReadString(key, "path").value_or("?"), "/var/wav");
    }
    // CreateKey makes an empty key; the trailing backslash is dropped, so it is found again
    // without one.
    EXPECT_TRUE(reg.CreateKey("Software\\Other\\"));
    EXPECT_TRUE(reg.KeyExists("software\\other"));
    EXPECT_TRUE(reg.ValueNames("Software\\Other").empty());
    reg.WriteString("Software\\VQZ Calvarel\\WavFiles", "a.wav", "1");
    // Value names come back in write order with their written spelling.
    EXPECT_EQ(reg.ValueNames("Software\\VQZ Calvarel\\WavFiles"), (std::vector<std::string>{"Path", "a.wav"}));
    // Deletion matches the value name without case.
    reg.DeleteValue("Software\\VQZ Calvarel\\WavFiles", "A.WAV");
    EXPECT_FALSE(reg.ReadString("Software\\VQZ Calvarel\\WavFiles", "a.wav").has_value());
}

TEST(Registry, MultiStringValues) {
    TempDir dir;
    ScopedEnv env("VQZ_REGISTRY_DIR", dir.path());
    Registry reg(Hive::LocalMachine);
    const std::string key = "\\SOFTWARE\\Microsoft\\Ras\\Tapi Devices\\Unimodem";
    reg.WriteMultiString(key, "Friendly Name", {"Modem A", "Modem B", "Modem C"});
    reg.WriteMultiString(key, "Address", {"COM1", "COM2"});
    EXPECT_EQ(reg.ReadMultiString(key, "friendly name"),
              (std::vector<std::string>{"Modem A", "Modem B", "Modem C"}));
    // Only the two names are listed; the numbered entries that hold extra strings are not.
    EXPECT_EQ(reg.ValueNames(key), (std::vector<std::string>{"Friendly Name", "Address"}));
    // The third string lies under "Friendly Name#2" in a section named after the key path without
    // its leading backslash.
    EXPECT_EQ(IniFile(reg.FileName()).ReadString(key.substr(1), "Friendly Name#2", ""), "Modem C");
    // A shorter list replaces the longer one, and no strings from the old list remain.
    reg.WriteMultiString(key, "Friendly Name", {"Only"});
    EXPECT_EQ(reg.ReadMultiString(key, "Friendly Name"), (std::vector<std::string>{"Only"}));
    EXPECT_TRUE(reg.ReadMultiString(key, "Missing").empty());
}

TEST(Registry, AnyValueNameRoundTrips) {
    TempDir dir;
    ScopedEnv env("VQZ_REGISTRY_DIR", dir.path());
    Registry reg(Hive::CurrentUser);
    const std::string key = "Software\\VQZ Calvarel\\WavFiles";
    // Names with '=', '[', ';', blanks at either end, '%' and '#', each of which an INI line could
    // misread.
    const std::vector<std::string> names = {"a=b.wav", "[x].wav", ";c.wav", " lead.wav", "trail.wav ",
                                            "50%.wav", "x#1.wav", "plain.wav"};
    reg.WriteString(key, "x", "first");  // "x#1.wav" must not read as a continuation of "x"
    for (const auto& n : names) reg.WriteString(key, n, "1");
    std::vector<std::string> expected = {"x"};
    expected.insert(expected.end(), names.begin(), names.end());
    // Names keep their exact spelling, blanks included, in write order after "x".
    EXPECT_EQ(reg.ValueNames(key), expected);
    for (const auto& n : names) EXPECT_EQ(reg.ReadString(key, n).value_or("?"), "1") << n;
    // "x" stays a single string even though "x#1.wav" exists.
    EXPECT_EQ(reg.ReadMultiString(key, "x"), std::vector<std::string>{"first"});
    reg.DeleteValue(key, "[x].wav");
    EXPECT_FALSE(reg.ReadString(key, "[x].wav").has_value());
    EXPECT_TRUE(reg.ReadString(key, "plain.wav").has_value());
    // Exactly one section exists, so no name such as "[x].wav" became a header.
    EXPECT_EQ(IniFile(reg.FileName()).ReadSections(), std::vector<std::string>{key});  // no stray section
}
