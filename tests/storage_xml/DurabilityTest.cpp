// What reaches the disk before a command returns: the flushes that make a result survive a
// power loss, recorded as the storage makes them.
#include "StorageFixture.h"

#include "SyncRecorder.h"

namespace vqz::storage::test {
namespace {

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

}  // namespace
}  // namespace vqz::storage::test
