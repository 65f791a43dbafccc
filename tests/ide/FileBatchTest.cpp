// Files written all or none: a failure while writing or while the files take their names leaves
// every file and name in the folder as it was, with no temporary or parked file left.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "ide/core/FileBatch.h"
#include "platform/AtomicFile.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

std::map<std::string, std::string> Folder(const test::TempDir& tmp) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        files[entry.path().filename().string()] = test::ReadFile(entry.path().string());
    return files;
}

FileBatch::Writer Writes(std::string bytes, QString* temporary = nullptr) {
    return [bytes, temporary](const QString& path) {
        if (temporary) *temporary = path;
        ASSERT_TRUE(SaveFileAtomic(path.toStdString(), bytes));
    };
}

TEST(FileBatchTest, EveryFileIsWrittenOrNone) {
    test::TempDir tmp;
    const auto path = [&](const char* name) { return QString::fromStdString(tmp.file(name)); };
    test::WriteFile(tmp.file("a"), "old a");
    test::WriteFile(tmp.file("b"), "old b");
    const auto before = Folder(tmp);

    // The last writer fails: nothing has taken its name yet.
    FileBatch failing;
    failing.Add(path("a"), Writes("new a"));
    failing.Add(path("c"), [](const QString&) { throw std::runtime_error("full"); });
    EXPECT_THROW(failing.Commit(), std::runtime_error);
    EXPECT_EQ(Folder(tmp), before);

    // A file fails to take its name after the first has taken its own: the first comes back.
    FileBatch placing;
    QString temporaryOfB;
    placing.Add(path("a"), Writes("new a"));
    placing.Add(path("b"), Writes("new b", &temporaryOfB));
    placing.Add(path("c"), [&](const QString& to) {
        Writes("new c")(to);
        QFile::remove(temporaryOfB);  // b's content is gone before it could be placed
    });
    EXPECT_THROW(placing.Commit(), std::runtime_error);
    EXPECT_EQ(Folder(tmp), before);

    FileBatch all;
    all.Add(path("a"), Writes("new a"));
    all.Add(path("c"), Writes("new c"));
    all.Commit();
    EXPECT_EQ(Folder(tmp), (std::map<std::string, std::string>{{"a", "new a"}, {"b", "old b"}, {"c", "new c"}}));
}

}  // namespace
}  // namespace vqz::ide
