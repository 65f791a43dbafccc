#pragma once
// Whole-journal listings ("GET_ALL_SESSIONS", "GET_QUERY_SESSIONS") are served a few at a time:
// each holds the journal in memory, several times over, from the plug-in call until its reply is
// sent, so without a bound a few hundred clients could use up the machine's memory. A listing
// beyond the bound waits for its turn and is answered then.
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vqz::adapter {

inline constexpr std::size_t kListingsAtOnce = 4;

class ListingGate {
public:
    explicit ListingGate(std::size_t mostAtOnce = kListingsAtOnce) : most_(mostAtOnce) {}

    // One listing's turn, held while it lives; false when the gate closed before it came.
    class Turn {
    public:
        explicit Turn(ListingGate& gate) : gate_(gate), held_(gate.Enter()) {}
        ~Turn() {
            if (held_) gate_.Leave();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        explicit operator bool() const { return held_; }

    private:
        ListingGate& gate_;
        const bool held_;
    };

    // Ends every wait for a turn and gives none until Open: the server is closing its
    // connections, and a listing that has not begun is not begun then.
    void Close();
    void Open();

private:
    bool Enter();
    void Leave();

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable turnFree_;
    std::size_t running_ = 0;
    bool closed_ = false;
};

}  // namespace vqz::adapter
