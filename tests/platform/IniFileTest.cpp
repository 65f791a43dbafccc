/*
 * Tests IniFile against real files in a TempDir. Lookups ignore the case of sections and keys and
 * trim blanks, and values are kept as raw bytes. Rewrites keep untouched lines and the file's line
 * endings, and lines that a key, section or value could break are refused with IniWriteError.
 * FileSizeLimit, file modes and SyscallFaults bring about failed writes and a race, and the tests
 * check that the old file is left byte for byte or the write still lands.
 */
#include "platform/IniFile.h"

#include "SyscallFaults.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vqz;
using namespace vqz::test;

TEST(IniFile, ReadsWithoutCaseAndTrimsBlanks) {
    TempDir dir;
    // CRLF endings, a leading comment, a key with an inner blank, a value with a trailing blank
    // and an empty line between sections.
    WriteFile(dir.file("a.ini"),
              "; comment\r\n[Adapter]\r\nIP DB = 127.0.0.1 \r\nPort=3333\r\n\r\n[DB]\r\nName=Ombrith.so\r\n");
    IniFile ini(dir.file("a.ini"));
    struct Case { const char* section; const char* key; const char* expected; };
    // The last two cases fall back to the default: a key missing from an existing section, and a
    // section missing altogether.
    const Case cases[] = {
        {"Adapter", "IP DB", "127.0.0.1"}, {"ADAPTER", "ip db", "127.0.0.1"},
        {"adapter", "PORT", "3333"},       {"db", "name", "Ombrith.so"},
        {"DB", "Port", "dflt"},            {"Nope", "IP DB", "dflt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected);
    }
    EXPECT_EQ(ini.ReadInteger("Adapter", "Port", 0), 3333);
    // A value that is not a whole number gives the default rather than a partial parse.
    EXPECT_EQ(ini.ReadInteger("Adapter", "IP DB", -1), -1);
    // Keys come back in file order with the file's spelling, whatever case the section is asked
    // in.
    EXPECT_EQ(ini.ReadSection("adapter"), (std::vector<std::string>{"IP DB", "Port"}));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Adapter", "DB"}));
}

// A key is read from the first section of its name only, up to the next section header; blanks,
// comments, lines without "=" and a header without "]" are no keys and end no section.
TEST(IniFile, AKeyIsTheFirstOfTheFirstSectionOfItsName) {
    TempDir dir;
    WriteFile(dir.file("k.ini"),
              "Loose=before any section\n"
              "[One]\n"
              "\tA = 1\n"
              "a=second A\n"
              "; B=commented\n"
              "[not a header\n"
              "C\n"
              "D==d=\r\n"
              " [ Two ] trailing\n"
              "B=2\n"
              "[one]\n"
              "E=in the second One\n"
              "[Empty]\n"
              "=no name\n"
              "F=   \n"
              "[]\n"
              "G=nameless section");
    IniFile ini(dir.file("k.ini"));
    struct Case { const char* section; const char* key; std::optional<std::string> expected; };
    // nullopt means no such key. "Loose" precedes every header, so it is not even in the nameless
    // section. "D==d=" splits at its first '='. " [ Two ] trailing" is still a header named "Two".
    // "E" sits in a second [one] that lookups never reach.
    const Case cases[] = {
        {"One", "A", "1"},       {"one", "a", "1"},           {"One", "B", std::nullopt},
        {"One", "[not a header", std::nullopt},                {"One", "C", std::nullopt},
        {"One", "D", "=d="},     {"Two", "B", "2"},           {"One", "E", std::nullopt},
        {"Empty", "", "no name"}, {"Empty", "F", ""},         {"", "G", "nameless section"},
        {"", "Loose", std::nullopt}, {"Three", "A", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadValue(c.section, c.key), c.expected);
        // The section's own listing agrees.
        std::optional<std::string> listed;
        // For a missing section the listing stays empty, which matches the expected nullopt.
        if (ini.SectionExists(c.section))
            for (const auto& [k, v] : ini.ReadSectionValues(c.section))
                if (!listed && EqualsNoCase(k, c.key)) listed = v;
        EXPECT_EQ(listed, c.expected);
    }
}

TEST(IniFile, ValuesAreRawBytes) {
    TempDir dir;
    // The file does not exist yet; the first WriteString creates it.
    IniFile ini(dir.file("raw.ini"));
    const std::pair<const char*, std::string> values[] = {
        {"WaveDir", "C:\\"}, {"Semi", "a;b ; c"}, {"Pct", "100% %s %d"},
        {"Quote", "\"q\""},  {"Cyr", "\xCF\xF0\xE8\xE2\xE5\xF2"}, {"Eq", "a=b=c"}, {"Empty", ""},
    };
    for (auto& [k, v] : values) ini.WriteString("Sec", k, v);
    for (auto& [k, v] : values) EXPECT_EQ(ini.ReadString("sec", k, "x"), v) << k;
    const std::string bytes = ReadFile(dir.file("raw.ini"));
    // Backslashes and CP1251 bytes reach the file unescaped, and a new file gets CRLF line
    // endings.
    EXPECT_NE(bytes.find("WaveDir=C:\\\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Cyr=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"), std::string::npos);
}

TEST(IniFile, RewriteKeepsCommentsOtherSectionsAndUnknownLines) {
    TempDir dir;
    const std::string before =
        "; top comment\r\n[One]\r\nkey=1\r\n# not a key\r\njunk line\r\n\r\n[Two]\r\n;c2\r\nx=y\r\n";
    WriteFile(dir.file("k.ini"), before);
    IniFile ini(dir.file("k.ini"));
    ini.WriteString("ONE", "KEY", "2");
    ini.WriteString("one", "added", "3");
    ini.WriteString("Three", "z", "4");
    // "key" keeps its spelling and only its value changes. "added" goes after the last non-blank
    // line of [One], before the blank line that parts it from [Two]. The new section [Three] is
    // appended at the end.
    EXPECT_EQ(ReadFile(dir.file("k.ini")),
              "; top comment\r\n[One]\r\nkey=2\r\n# not a key\r\njunk line\r\nadded=3\r\n\r\n"
              "[Two]\r\n;c2\r\nx=y\r\n[Three]\r\nz=4\r\n");
}

TEST(IniFile, KeepsUnixLineEndingsOfAnExistingFile) {
    TempDir dir;
    WriteFile(dir.file("u.ini"), "[S]\na=1\n");
    // Added lines follow the LF endings already in the file.
    IniFile(dir.file("u.ini")).WriteString("S", "b", "2");
    EXPECT_EQ(ReadFile(dir.file("u.ini")), "[S]\na=1\nb=2\n");
}

TEST(IniFile, LineBreaksCannotInjectLines) {
    TempDir dir;
    WriteFile(dir.file("i.ini"), "[S]\r\na=1\r\n");
    IniFile ini(dir.file("i.ini"));
    using namespace std::string_literals;
    const std::tuple<std::string, std::string, std::string> bad[] = {
        {"S", "a", "x\r\n[Evil]\r\nk=v"}, {"S", "a", "x\ny=z"}, {"S", "a", "x\r"}, {"S", "a", "a\0b"s},
        {"S", "k\n", "v"}, {"S", "k\0j"s, "v"}, {"S", "k=j", "v"}, {"S", "", "v"}, {"S]\n[T", "k", "v"},
        {"S\0T"s, "k", "v"},
    };
    for (auto& [s, k, v] : bad) {
        SCOPED_TRACE(s + "/" + k + "/" + v);
        // WriteStrings refuses the whole batch, the valid "ok" pair included, as the unchanged
        // file checked below shows.
        EXPECT_THROW(ini.WriteString(s, k, v), IniWriteError);
        EXPECT_THROW(ini.WriteStrings(s, {{"ok", "fine"}, {k, v}}), IniWriteError);
    }
    // ValueRefusal gives a reason text for a refused value and null for an acceptable one.
    EXPECT_STREQ("value holds a line break or NUL", IniFile::ValueRefusal("a\0b"s));
    EXPECT_EQ(nullptr, IniFile::ValueRefusal("a b"));
    EXPECT_EQ(ReadFile(dir.file("i.ini")), "[S]\r\na=1\r\n");
}

TEST(IniFile, FailedWriteRaisesAndLeavesOldFile) {
    TempDir dir;
    const std::string before = "[S]\r\na=1\r\n";
    WriteFile(dir.file("f.ini"), before);
    IniFile ini(dir.file("f.ini"));
    {
        // A 4-byte size limit makes writing the longer file fail. SIGXFSZ is ignored by
        // FileSizeLimit, so the write returns an error instead of ending the process.
        FileSizeLimit full(4);
        try {
            ini.WriteString("S", "b", "a long enough value");
            FAIL() << "write succeeded";
        } catch (const IniWriteError& e) {
            // The message names the file's path.
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.file("f.ini"));
        }
    }
    EXPECT_EQ(ReadFile(dir.file("f.ini")), before);
}

TEST(IniFile, WriteStringsRewritesOnceAndDeletes) {
    TempDir dir;
    IniFile ini(dir.file("o.ini"));
    // One call creates the file and the section and writes both keys in the given order.
    ini.WriteStrings("VQZ.Core Configuration", {{"Modem", "NoModem"}, {"COMPort", "COM1"}});
    EXPECT_EQ(ReadFile(dir.file("o.ini")), "[VQZ.Core Configuration]\r\nModem=NoModem\r\nCOMPort=COM1\r\n");
    // Deletion matches section and key without case.
    ini.DeleteKey("vqz.core configuration", "modem");
    EXPECT_FALSE(ini.ValueExists("VQZ.Core Configuration", "Modem"));
    EXPECT_TRUE(ini.ValueExists("VQZ.Core Configuration", "COMPort"));
    ini.EraseSection("VQZ.Core Configuration");
    EXPECT_FALSE(ini.SectionExists("VQZ.Core Configuration"));
}

// Writes to an INI file that the process may not read; 0 when the write is refused and the
// file is left as it was.
int WriteToUnreadableFile(const std::string& path, const std::string& before) {
    // Write-only mode: the file exists, but opening it for reading fails, so ReadString must
    // return the default.
    chmod(path.c_str(), 0200);
    IniFile ini(path);
    // The return codes 1, 2 and 3 tell which step went wrong; 0 means every check held.
    if (ini.ReadString("Other", "keep", "dflt") != "dflt") return 1;
    try {
        ini.WriteString("S", "k", "v");
        return 2;
    } catch (const IniWriteError&) {
    }
    // Read permission is given back so the bytes can be compared with the content before.
    chmod(path.c_str(), 0600);
    return ReadFile(path) == before ? 0 : 3;
}

TEST(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir.file("r.ini");
    const std::string before = "[Other]\r\nkeep=1\r\n";
    WriteFile(path, before);
    if (geteuid() != 0) {
        EXPECT_EQ(WriteToUnreadableFile(path, before), 0);
        return;
    }
    // Root reads every file: run the check in a child that has given up root.
    chmod(dir.path().c_str(), 0777);
    chown(path.c_str(), 65534, 65534);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 10 is kept apart from the helper's 0 to 3 and marks a failure to drop root.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        _exit(WriteToUnreadableFile(path, before));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails here rather than passing on an exit status of 0.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Another writer's rename can land just after this writer found no file: the file that appears
// then is no reason to refuse the write.
TEST(IniFile, AFileThatAppearsAfterTheLookIsNoUnreadableFile) {
    TempDir dir;
    const std::string path = dir.file("NTUSER.ini");
    // Only opens of this path are watched. When one finds no file, the hook creates the file
    // before IniFile sees the failure.
    SyscallPlan plan;
    plan.mark = path;
    plan.afterMissingOpen = [&] { WriteFile(path, "[Other]\r\n"); };
    {
        ScopedSyscallPlan faults(plan);
        // The write must go ahead even though a file now exists that was missing when it was
        // looked for.
        EXPECT_NO_THROW(IniFile(path).EnsureSection("Software\\VQZ Calvarel"));
    }
    EXPECT_TRUE(IniFile(path).SectionExists("Software\\VQZ Calvarel"));
}
