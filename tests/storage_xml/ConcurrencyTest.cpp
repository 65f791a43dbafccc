/*
 * Runs several CXMLBase instances on parallel threads against one storage and checks what the
 * plug-in keeps across them. Session numbers must be handed out once each, every event appended at
 * once to one session must be kept, and a session deleted while appends race it must not come
 * back. Each thread uses its own instance, all made before any thread starts. Calls that contend
 * for one session file go through PastLockWaits.
 */
#include "StorageFixture.h"

#include "platform/AtomicFile.h"
#include "tests/platform/TestThread.h"

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace vqz::storage::test {
namespace {

// With each test's kPerThread this fixes the counts the checks expect.
constexpr int kThreads = 8;

class ConcurrencyTest : public StorageTest {
protected:
    // One instance per thread, all made before any thread starts, as eight connections would be.
    std::vector<std::unique_ptr<CXMLBase>> Instances() {
        std::vector<std::unique_ptr<CXMLBase>> bases;
        for (int i = 0; i < kThreads; ++i) bases.push_back(NewBase());
        return bases;
    }
};

TEST_F(ConcurrencyTest, SessionNumbersAreUniqueAcrossInstances) {
    constexpr int kPerThread = 40;
    auto bases = Instances();
    std::vector<std::vector<int>> numbers(kThreads);
    std::vector<vqz::test::TestThread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string tag = std::to_string(t) + "/" + std::to_string(i);
                // Param1 carries a tag unique to thread and call, so each file can later be
                // matched with the insert that made it.
                numbers[t].push_back(bases[t]->InsertSession(t, tag.c_str(), "", "", "", "", ""));
            }
        });
    for (auto& th : threads) th.join();

    std::set<int> all;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i) {
            const int n = numbers[t][i];
            // insert gives false in .second when the number was already in the set.
            EXPECT_TRUE(all.insert(n).second) << "number " << n << " handed out twice";
            // The file of each number still holds what its own insert wrote.
            const std::string tag = std::to_string(t) + "/" + std::to_string(i);
            EXPECT_NE(std::string::npos, ReadFile(SessionFile(n)).find("<Param1>" + tag + "</Param1>")) << n;
        }
    // Entries() must count exactly 8 × 40 = 320, one per insert.
    EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), Entries().size());
}

TEST_F(ConcurrencyTest, ConcurrentEventsAreAllKept) {
    constexpr int kPerThread = 25;
    auto bases = Instances();
    const int session = bases[0]->InsertSession(1, "", "", "", "", "", "");
    std::vector<vqz::test::TestThread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string info = "e" + std::to_string(t) + "." + std::to_string(i) + ";";
                // Eight threads append to one session at once, so inserts contend for one file;
                // each must still return 1.
                EXPECT_EQ(1, PastLockWaits([&] { return bases[t]->InsertEvent(session, t, i, info.c_str(), ""); }));
            }
        });
    for (auto& th : threads) th.join();

    const std::string text = bases[0]->GetSessionInfo(session).value();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_NE(std::string::npos, text.find("e" + std::to_string(t) + "." + std::to_string(i) + ";"));
    const int total = kThreads * kPerThread;
    // 8 × 25 = 200 appends must leave Event_200 as the highest, with no Event_201 beyond it.
    EXPECT_NE(std::string::npos, text.find("<Event_" + std::to_string(total) + ">"));
    EXPECT_EQ(std::string::npos, text.find("<Event_" + std::to_string(total + 1) + ">"));
}

TEST_F(ConcurrencyTest, AnEventNeverBringsADeletedSessionBack) {
    // The delete comes later in each round: round r first waits for 5·r appends, 95 in the last
    // round, so it meets the appenders at different points.
    for (int round = 0; round < 20; ++round) {
        auto bases = Instances();
        const int session = bases[0]->InsertSession(1, "", "", "", "", "", "");
        std::atomic<int> appended{0};
        std::atomic<bool> stop{false};
        // The main thread stops waiting once this falls to 0, even if fewer appends than wanted
        // were made.
        std::atomic<int> appending{kThreads - 1};
        std::vector<vqz::test::TestThread> threads;
        for (int t = 1; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Counted down however the thread ends, so that a failed one is not waited for.
                const struct Ended {
                    std::atomic<int>& count;
                    ~Ended() { --count; }
                } ended{appending};
                // A thread stops at the first append that does not give 1, or when told to stop.
                while (!stop && PastLockWaits([&] { return bases[t]->InsertEvent(session, 1, 1, "x", ""); }) == 1)
                    ++appended;
            });
        while (appended < 5 * round && appending > 0) std::this_thread::yield();
        // The delete goes through instance 0 while the other seven instances still append.
        EXPECT_EQ(1, PastLockWaits([&] { return bases[0]->DeleteSession(session); }));
        // Events still in flight must find the session gone.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
        for (auto& th : threads) th.join();
        // No append that raced the delete may have written the file again.
        EXPECT_FALSE(FileExists(SessionFile(session))) << "round " << round;
    }
}

}  // namespace
}  // namespace vqz::storage::test
