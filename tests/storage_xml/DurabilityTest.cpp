// What reaches the disk before a command returns: the flushes that make a result survive a
// power loss, recorded as the storage makes them.
#include "StorageFixture.h"

#include "SyncRecorder.h"

#include "platform/AtomicFile.h"
#include "storage_xml/AppendPoints.h"
#include "storage_xml/XmlText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vqz::storage::test {
namespace {

off_t FileSize(const std::string& path) {
    return IdentityOf(path).value().size;
}

TEST_F(StorageTest, TheMadeFolderAndEveryDeletionAreFlushedToDisk) {
    ClearSyncs();
    const auto base = NewBase();
    EXPECT_EQ(1, SyncsOf(appPath, SyncKind::Full)) << "the new data folder's entry in its parent";
    ClearSyncs();
    NewBase();
    EXPECT_EQ(0, SyncsOf(appPath, SyncKind::Full)) << "a folder that exists is not made again";

    for (int i = 0; i < 3; ++i) base->InsertSession(1, "", "", "", "", "", "");
    ClearSyncs();
    EXPECT_EQ(1, base->DeleteSession(2));
    EXPECT_EQ(1, SyncsOf(folder, SyncKind::Full)) << "DeleteSession";
    ClearSyncs();
    EXPECT_EQ(1, base->DeleteAllSessions());
    EXPECT_EQ(1, SyncsOf(folder, SyncKind::Full)) << "DeleteAllSessions";
    EXPECT_TRUE(Entries().empty());
}

// An append is one write at the file's end and one flush of the file's data: no copy of the
// file, no rename, no flush of the folder; also the first append of an instance that has not
// seen the file before.
TEST_F(StorageTest, AnAppendIsOneDataFlushOfTheSessionFileItself) {
    const auto writer = NewBase();
    const int n = writer->InsertSession(1, "", "", "", "", "", "");
    for (int e = 0; e < 50; ++e) ASSERT_EQ(1, writer->InsertEvent(n, 1, e, "DTMF 1", ""));
    const auto inode = IdentityOf(SessionFile(n)).value().inode;
    const auto stranger = NewBase();
    for (CXMLBase* base : {writer.get(), stranger.get(), writer.get()}) {
        ClearSyncs();
        ASSERT_EQ(1, base->InsertEvent(n, 2, 0, "appended", ""));
        EXPECT_EQ(1, SyncsOf(SessionFile(n), SyncKind::Data));
        EXPECT_EQ(0, SyncsOf(SessionFile(n), SyncKind::Full));
        EXPECT_EQ(0, SyncsOf(folder, SyncKind::Full));
        EXPECT_EQ(inode, IdentityOf(SessionFile(n)).value().inode) << "the file was replaced";
    }
    EXPECT_NE(std::string::npos, ReadFile(SessionFile(n)).find("<Event_53><EvnID>53</EvnID>"));
}

// A data folder on a small file system of its own, so that the disk can be filled.
class FullDiskTest : public SmallDiskTest {
protected:
    // Writes to the filler until the file system is full.
    void FillUp() {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    std::string filler = appPath + "/filler";
};

TEST_F(FullDiskTest, AppendsNeedRoomForTheirOwnBytesAndAFullDiskDamagesNothing) {
    const auto base = NewBase();
    const int n = base->InsertSession(1, "", "", "", "", "", "");
    const std::string info(2000, 'i');
    for (int e = 0; e < 300; ++e) ASSERT_EQ(1, base->InsertEvent(n, 1, e, info.c_str(), ""));
    const std::string file = SessionFile(n);
    ASSERT_GT(ReadFile(file).size(), 600'000u);

    // Room for a few pages, far less than the session's size.
    FillUp();
    ASSERT_EQ(0, ::truncate(filler.c_str(), FileSize(filler) - 12'000));
    EXPECT_EQ(1, base->InsertEvent(n, 1, 300, "fits", "")) << "an append needed more room than its own bytes";

    // No room at all: refused with the reason, the file as it was.
    FillUp();
    const std::string before = ReadFile(file);
    const std::string big(20'000, 'b');
    try {
        base->InsertEvent(n, 1, 301, big.c_str(), "");
        ADD_FAILURE() << "an append on a full disk succeeded";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(file)) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find(std::strerror(ENOSPC))) << e.what();
    }
    EXPECT_EQ(before, ReadFile(file));
    EXPECT_THROW(NewBase()->InsertSession(1, big.c_str(), "", "", "", "", ""), StorageError);
    EXPECT_EQ(before, ReadFile(file));
    EXPECT_EQ(std::set<std::string>{"Session_1.xml"}, Entries()) << "a temporary was left";

    // Room again: the journal goes on where it stood.
    ASSERT_EQ(0, ::truncate(filler.c_str(), 0));
    EXPECT_EQ(1, base->InsertEvent(n, 1, 302, "after", ""));
    pugi::xml_document doc;
    ASSERT_NO_THROW(ParseXml(doc, ReadFile(file), file));
    EXPECT_STREQ("302", doc.child("LogFile").child("Session").last_child().child_value("EvnID"));
}

}  // namespace
}  // namespace vqz::storage::test
