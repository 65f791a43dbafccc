/*
 * Tests of CXMLBase against a data folder of its own: each test builds expected session text with
 * kEmptyFields, Event and SessionXml, or plants files by hand, then compares what the storage
 * wrote byte for byte. The tests cover the file layout and escaping, numbering of events and
 * sessions from what the folder holds, refusals at the largest numbers, missing, malformed and
 * stray files, encoding and dropped control bytes, deletion and a full disk.
 */
#include "StorageFixture.h"

#include "platform/AtomicFile.h"

#include <climits>
#include <filesystem>

namespace vqz::storage::test {
namespace {

// The fields InsertSession writes after the ID when the type is 0 and every text is empty.
const std::string kEmptyFields =
    "<Type>0</Type><Param1/><Param2/><Param3/><Param4/><Param5/><DateTime/>";

// EvnID always equals the number in the element's name; the default rest is an event of type 0 and
// code 0 with empty texts.
std::string Event(int n, int sessId, const std::string& rest = "<EvnType>0</EvnType><Code>0</Code><Info/><DateTime/>") {
    return "<Event_" + std::to_string(n) + "><EvnID>" + std::to_string(n) + "</EvnID><SessID>" +
           std::to_string(sessId) + "</SessID>" + rest + "</Event_" + std::to_string(n) + ">";
}

TEST_F(StorageTest, SessionsAndEventsAreWrittenInTheFileLayout) {
    const auto base = NewBase();
    EXPECT_EQ(1, base->InsertSession(7, "p1", "", "a<b&c>d", "", "p5", "2024-01-02 03:04:05"));
    // The three characters <, & and > come back as entities, and an empty text becomes an empty
    // element such as <Param2/>.
    const std::string fields =
        "<Type>7</Type><Param1>p1</Param1><Param2/><Param3>a&lt;b&amp;c&gt;d</Param3><Param4/>"
        "<Param5>p5</Param5><DateTime>2024-01-02 03:04:05</DateTime>";
    EXPECT_EQ(SessionXml(1, fields), ReadFile(SessionFile(1)));

    // The first event of a session is numbered 1, its SessID is the session's ID, and a negative
    // code is written with its sign.
    EXPECT_EQ(1, base->InsertEvent(1, 4, -2, "info", "t1"));
    EXPECT_EQ(1, base->InsertEvent(1, 5, 3, "", "t2"));
    EXPECT_EQ(SessionXml(1, fields,
                         Event(1, 1, "<EvnType>4</EvnType><Code>-2</Code><Info>info</Info><DateTime>t1</DateTime>") +
                             Event(2, 1, "<EvnType>5</EvnType><Code>3</Code><Info/><DateTime>t2</DateTime>")),
              ReadFile(SessionFile(1)));
    // A negative session type is accepted, and the numbers go on from the last one.
    EXPECT_EQ(2, base->InsertSession(-3, "", "", "", "", "", ""));
    EXPECT_EQ(2, base->GetLastSessionNumber());
}

TEST_F(StorageTest, EventNumbersContinueFromTheHighestAndSessIdComesFromTheFile) {
    struct Case {
        std::string session;  // the Session element's content
        std::string expectedEvent;
    };
    // The next number is one past the highest, not the count plus one: with events 1 and 3 present
    // the new event is 4. An ID of "8x" yields SessID 8. Names such as Event_x, Event_7b and
    // Event_-4 give no number, so the event is 1. EventX12 counts as 12, so the event is 13.
    const Case cases[] = {
        {"<ID>1</ID>" + kEmptyFields, Event(1, 1)},
        {"<ID>1</ID>" + kEmptyFields + Event(1, 1) + Event(3, 1), Event(4, 1)},
        {"<ID>42</ID>" + kEmptyFields, Event(1, 42)},
        {"<ID>8x</ID>", Event(1, 8)},
        {kEmptyFields, Event(1, 1)},
        {"<ID>5</ID><Event_x/><OldEvent9/><Event_7b/><Event_-4/>", Event(1, 5)},
        {"<ID>5</ID><EventX12/>", Event(13, 5)},
    };
    const auto base = NewBase();
    for (const Case& c : cases) {
        const std::string head = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session>";
        WriteFile(SessionFile(1), head + c.session + "</Session></LogFile>");
        EXPECT_EQ(1, base->InsertEvent(1, 0, 0, "", ""));
        // The new event goes in just before </Session>, and the rest of the file is left byte for
        // byte.
        EXPECT_EQ(head + c.session + c.expectedEvent + "</Session></LogFile>", ReadFile(SessionFile(1))) << c.session;
    }
}

TEST_F(StorageTest, FileWithoutSessionIsSavedBackUnchanged) {
    const auto base = NewBase();
    // In none of these files is there a Session under a LogFile root: InsertEvent still returns 1
    // and the file stays as it was.
    for (const std::string content : {
             "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Other>1</Other></LogFile>",
             "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><Journal><Session><ID>1</ID></Session></Journal>",
             "<LogFile/>",
         }) {
        WriteFile(SessionFile(3), content);
        EXPECT_EQ(1, base->InsertEvent(3, 1, 1, "x", "y"));
        EXPECT_EQ(content, ReadFile(SessionFile(3)));
    }
}

// An event numbered with the largest number is the session's last: further appends are refused
// with the reason and change nothing, whichever way the instance knows the file.
TEST_F(StorageTest, AfterTheLargestEventNumberAppendsAreRefused) {
    const auto base = NewBase();
    // Not in the writer's form: the first append writes the file again whole.
    WriteFile(SessionFile(5),
              "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<LogFile><Session><ID>5</ID><Event_2147483646/></Session></LogFile>\n");
    // Event_2147483646 is the highest number, so this append is numbered INT_MAX.
    ASSERT_EQ(1, base->InsertEvent(5, 1, 1, "last", ""));
    const std::string last = ReadFile(SessionFile(5));
    ASSERT_NE(std::string::npos, last.find("<Event_2147483647><EvnID>2147483647</EvnID>"));
    const auto stranger = NewBase();
    // Both the instance that wrote the last event and a fresh one that knows the file only from
    // disk must refuse.
    for (CXMLBase* instance : {base.get(), stranger.get()}) {
        try {
            instance->InsertEvent(5, 1, 1, "one too many", "");
            ADD_FAILURE() << "an event went past the largest number";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("holds no room for another event")) << e.what();
        }
        EXPECT_EQ(last, ReadFile(SessionFile(5)));
    }
}

TEST_F(StorageTest, MissingAndMalformedSessionFiles) {
    const auto base = NewBase();
    // A missing session gives 0 or no value and creates no file.
    EXPECT_EQ(0, base->InsertEvent(9, 1, 1, "x", "y"));
    EXPECT_FALSE(base->GetSessionInfo(9).has_value());
    EXPECT_EQ(0, base->DeleteSession(9));
    EXPECT_TRUE(Entries().empty());

    // The file is cut off before its closing tags, so both commands throw, the file keeps its
    // bytes and no other entry is left.
    const std::string broken = "<?xml version=\"1.0\"?><LogFile><Session><ID>4</ID>";
    WriteFile(SessionFile(4), broken);
    EXPECT_THROW(base->InsertEvent(4, 1, 1, "x", "y"), StorageError);
    EXPECT_THROW(base->GetSessionInfo(4), StorageError);
    EXPECT_EQ(broken, ReadFile(SessionFile(4)));
    EXPECT_EQ((std::set<std::string>{"Session_4.xml"}), Entries());
}

TEST_F(StorageTest, SessionTextComesBackAsOneLine) {
    const auto base = NewBase();
    WriteFile(SessionFile(2),
              "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<LogFile>\r\n  <Session>\r\n    <ID>2</ID>\r\n"
              "    <Event_1><Info>line one\r\nline two\nthree</Info></Event_1>\r\n  </Session>\r\n</LogFile>\r\n");
    // Every CR and LF is removed, even inside element text: "line one\r\nline two\nthree" becomes
    // "line oneline twothree".
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>2</ID>"
              "<Event_1><Info>line oneline twothree</Info></Event_1></Session></LogFile>",
              base->GetSessionInfo(2).value());
}

TEST_F(StorageTest, Windows1251TextsAreStoredByteForByte) {
    std::string high;  // every byte above 0x7F that Windows-1251 gives a character
    for (int b = 0x80; b <= 0xFF; ++b)
        if (b != 0x98) high += static_cast<char>(b);
    const std::string russian = "\xCF\xF0\xE8\xE2\xE5\xF2";  // a Russian word in Windows-1251
    const auto base = NewBase();
    const int n = base->InsertSession(1, high.c_str(), russian.c_str(), "", "", "", russian.c_str());
    ASSERT_EQ(1, base->InsertEvent(n, 1, 2, high.c_str(), russian.c_str()));

    const std::string file = ReadFile(SessionFile(n));
    EXPECT_NE(std::string::npos, file.find("<Param1>" + high + "</Param1>"));
    EXPECT_NE(std::string::npos, file.find("<Param2>" + russian + "</Param2>"));
    EXPECT_NE(std::string::npos, file.find("<Info>" + high + "</Info>"));
    // A file holding no line breaks comes back exactly as stored.
    EXPECT_EQ(file, base->GetSessionInfo(n).value());
}

TEST_F(StorageTest, BlankTextsSurviveARewriteAndReachListingsAndQueries) {
    const auto base = NewBase();
    // Texts made only of blanks must keep their blanks rather than collapse into empty elements.
    const int n = base->InsertSession(2, " ", "\t", "", "", "", "");
    ASSERT_EQ(1, base->InsertEvent(n, 1, 2, "  ", "x"));  // rewrites the file
    const std::string file = ReadFile(SessionFile(n));
    EXPECT_NE(std::string::npos, file.find("<Param1> </Param1><Param2>\t</Param2>"));
    EXPECT_NE(std::string::npos, file.find("<Info>  </Info>"));
    EXPECT_NE(std::string::npos, base->GetAllSessions().find("<Param1> </Param1>"));
    // A filter holding a single space still finds the session.
    EXPECT_NE(std::string::npos, base->GetQuerySessions(SessionFilter{"", " ", "", "", "", "", ""}, "-1").value_or("").find("<Param1> </Param1>"));
}

TEST_F(StorageTest, ControlBytesAreDroppedSoTheFileStaysWellFormed) {
    const auto base = NewBase();
    // 0x98 has no character in Windows-1251: a file that holds it is refused by XML readers.
    const int n = base->InsertSession(1, "a\x01" "b\tc\x1f", "one\r\ntwo", "\x97\x98\x99", "", "", "\x7f");
    // Each field changed is noted once, with the count of bytes dropped.
    const auto notes = [&] {
        std::vector<std::string> fields;
        for (const std::string& note : base->TakeNotes()) {
            EXPECT_NE(std::string::npos, note.find("byte(s) that a session file cannot hold")) << note;
            fields.push_back(note.substr(0, note.find(" byte(s)")));
        }
        return fields;
    };
    // Param1 "a\x01b\tc\x1f" loses \x01 and \x1f but keeps the tab (2); Param2 loses CR and LF
    // (2); Param3 loses 0x98 (1); DateTime's \x7f is kept, so it gets no note.
    EXPECT_EQ((std::vector<std::string>{"Param1: 2", "Param2: 2", "Param3: 1"}), notes());
    ASSERT_EQ(1, base->InsertEvent(n, 1, 2, "x\x02y\x0bz\x98", "d\x1a\x1b"));
    // Info "x\x02y\x0bz\x98" loses three bytes and DateTime "d\x1a\x1b" loses two.
    EXPECT_EQ((std::vector<std::string>{"Info: 3", "DateTime: 2"}), notes());
    const std::string file = ReadFile(SessionFile(n));
    EXPECT_NE(std::string::npos, file.find("<Param1>ab\tc</Param1><Param2>onetwo</Param2><Param3>\x97\x99</Param3>"));
    EXPECT_EQ(std::string::npos, file.find('\x98'));
    EXPECT_NE(std::string::npos, file.find("<DateTime>\x7f</DateTime>"));
    EXPECT_NE(std::string::npos, file.find("<Info>xyz</Info><DateTime>d</DateTime>"));
    // Dropped bytes are not written as character references instead.
    EXPECT_EQ(std::string::npos, file.find("&#"));
    // Still loads: another event goes in.
    EXPECT_EQ(1, base->InsertEvent(n, 1, 2, "", ""));
}

TEST_F(StorageTest, NumbersSkipFilesThatAppearedAndGoOnFromOnePastTheLargest) {
    const auto base = NewBase();
    // Files that hold no XML still take their numbers: the new session is 3 and neither file is
    // touched.
    WriteFile(SessionFile(1), "mine");
    WriteFile(SessionFile(2), "mine too");
    EXPECT_EQ(3, base->InsertSession(1, "", "", "", "", "", ""));
    EXPECT_EQ("mine", ReadFile(SessionFile(1)));
    EXPECT_EQ("mine too", ReadFile(SessionFile(2)));

    // A stray file with the largest number does not stop the journal: the next free number
    // from 1 on is taken, and no file is replaced.
    WriteFile(SessionFile(INT_MAX), SessionXml(INT_MAX, kEmptyFields));
    const auto full = NewBase();
    // The last number reported comes from the stray file, yet the inserts take the lowest free
    // numbers after 1, 2 and 3, which are 4 and then 5.
    EXPECT_EQ(INT_MAX, full->GetLastSessionNumber());
    EXPECT_EQ(4, full->InsertSession(1, "", "", "", "", "", ""));
    EXPECT_EQ(5, full->InsertSession(1, "", "", "", "", "", ""));
    EXPECT_EQ("mine", ReadFile(SessionFile(1)));
    EXPECT_EQ(SessionXml(INT_MAX, kEmptyFields), ReadFile(SessionFile(INT_MAX)));

    // Names whose number does not fit 32 bits are no session numbers.
    WriteFile(File("Backup_99999999999.xml"), "x");
    std::filesystem::remove(SessionFile(INT_MAX));
    // With the INT_MAX file gone and the Backup name ignored, the highest session is 5, so the new
    // one is 6.
    EXPECT_EQ(6, NewBase()->InsertSession(1, "", "", "", "", "", ""));
}

TEST_F(StorageTest, DeletingSessions) {
    const auto base = NewBase();
    for (int i = 0; i < 3; ++i) base->InsertSession(1, "", "", "", "", "", "");
    WriteFile(File("Other.xml"), "<a/>");
    WriteFile(File("UPPER.XML"), "<a/>");
    WriteFile(File("VQZCoreOpt.ini"), "[x]");
    WriteFile(File("notes.txt"), "keep");

    // Deleting an existing session returns 1; deleting it again returns 0.
    EXPECT_EQ(1, base->DeleteSession(2));
    EXPECT_FALSE(FileExists(SessionFile(2)));
    EXPECT_EQ(0, base->DeleteSession(2));

    // Every .xml file goes, whatever its name or the case of its extension, while the .ini and
    // .txt files stay.
    EXPECT_EQ(1, base->DeleteAllSessions());
    EXPECT_EQ((std::set<std::string>{"VQZCoreOpt.ini", "notes.txt"}), Entries());
    // This instance goes on after its last number; a new one starts at 1 again.
    EXPECT_EQ(4, base->InsertSession(1, "", "", "", "", "", ""));
    base->DeleteAllSessions();
    EXPECT_EQ(1, NewBase()->InsertSession(1, "", "", "", "", "", ""));
}

TEST_F(StorageTest, AFullDiskLeavesNoTruncatedFile) {
    const auto base = NewBase();
    const int n = base->InsertSession(1, "", "", "", "", "", "");
    const std::string before = ReadFile(SessionFile(n));
    const std::string big(4000, 'x');
    {
        // The size cap leaves room for the file plus 100 bytes, too little for a 4000-byte text,
        // so both saves fail while the cap holds.
        vqz::test::FileSizeLimit limit(before.size() + 100);
        EXPECT_THROW(base->InsertEvent(n, 1, 1, big.c_str(), ""), StorageError);
        EXPECT_THROW(base->InsertSession(1, big.c_str(), "", "", "", "", ""), StorageError);
    }
    // The failed append left the session file exactly as it was.
    EXPECT_EQ(before, ReadFile(SessionFile(n)));
    // The number the failed insert took stays taken; nothing else is left behind.
    EXPECT_EQ((std::set<std::string>{"Session_1.xml"}), Entries());
    // Number 2 went to the failed InsertSession, so this one gets 3.
    EXPECT_EQ(3, base->InsertSession(1, "", "", "", "", "", ""));
}

}  // namespace
}  // namespace vqz::storage::test
