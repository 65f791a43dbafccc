#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "adapter_service/ListingGate.h"
#include "tests/platform/TestThread.h"

namespace vqz::adapter {
namespace {

// Six listings ask at once through a gate of two: two hold a turn until let go, the others wait
// and each gets its turn later; never more than two hold one.
TEST(ListingGate, AtMostTheBoundHoldTurnsAndEveryOtherGetsItsTurnLater) {
    ListingGate gate(2);
    std::atomic<int> inside{0}, most{0}, served{0};
    std::atomic<bool> letGo{false};
    std::vector<vqz::test::TestThread> listings;
    for (int i = 0; i < 6; ++i) {
        listings.emplace_back([&] {
            const ListingGate::Turn turn(gate);
            if (!turn) return;
            const int now = ++inside;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            while (!letGo) std::this_thread::yield();
            --inside;
            ++served;
        });
    }
    while (inside < 2) std::this_thread::yield();
    letGo = true;
    for (auto& t : listings) t.join();
    EXPECT_EQ(2, most);
    EXPECT_EQ(6, served);
}

// A close ends the waits without a turn and leaves the turns held; once open, turns are given.
TEST(ListingGate, CloseEndsEveryWaitWithoutATurnUntilOpenedAgain) {
    ListingGate gate(1);
    {
        const ListingGate::Turn held(gate);
        ASSERT_TRUE(held);
        bool waited = true;
        vqz::test::TestThread waiting([&] { waited = static_cast<bool>(ListingGate::Turn(gate)); });
        gate.Close();
        waiting.join();
        EXPECT_FALSE(waited);
        EXPECT_FALSE(ListingGate::Turn(gate));
        gate.Open();
    }
    EXPECT_TRUE(ListingGate::Turn(gate));
}

}  // namespace
}  // namespace vqz::adapter
