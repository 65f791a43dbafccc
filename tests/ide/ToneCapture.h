#pragma once
// Sound input for tests: a 440 Hz tone delivered from a thread of its own, block by block, on
// a clock that the test advances. Stop delivers the block being filled, as a device does.
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ide/core/AudioCapture.h"
#include "tests/platform/TestThread.h"

namespace vqz::test {
using namespace vqz::ide;

class ToneCapture : public AudioCapture {
public:
    ~ToneCapture() override { Stop(); }

    bool HasDevice() const override { return hasDevice; }
    std::string ServerProblem() const override { return serverProblem; }
    bool Start(const WaveFormat& format, size_t blockBytes, Sink sink) override {
        if (!hasDevice || refusesStart || thread_) return false;
        ++starts;
        format_ = format;
        blockBytes_ = blockBytes;
        sink_ = std::move(sink);
        pending_ = 0;
        stopping_ = false;
        ended_ = false;
        thread_.emplace([this] { Run(); });
        return true;
    }
    void Stop() override {
        if (!thread_) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_->join();
        thread_.reset();
    }
    // Lets the clock run: the blocks of that many milliseconds are delivered before it returns.
    void RunFor(int ms) {
        std::unique_lock lock(mutex_);
        pending_ += static_cast<size_t>(ms) * format_.avgBytesPerSec / 1000 / blockBytes_;
        wake_.notify_all();
        done_.wait(lock, [this] { return pending_ == 0 || ended_; });
    }

    bool hasDevice = true;
    bool refusesStart = false;  // a device that is there but cannot be opened
    std::string serverProblem;  // why the sound server cannot be reached
    int starts = 0;
    std::string delivered;  // every byte handed to the sink

private:
    void Run() {
        // However the thread ends (a sink that throws included), no RunFor waits on it after.
        const struct Ended {
            ToneCapture& capture;
            ~Ended() {
                std::lock_guard lock(capture.mutex_);
                capture.ended_ = true;
                capture.done_.notify_all();
            }
        } ended{*this};
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ > 0 || stopping_; });
            const bool last = pending_ == 0;
            lock.unlock();
            Deliver();
            lock.lock();
            if (!last) --pending_;
            done_.notify_all();
            if (last) return;
        }
    }
    void Deliver() {
        std::string block(blockBytes_, '\0');
        for (size_t i = 0; i + 1 < blockBytes_; i += 2) {
            const auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(sample_++) /
                                                                 format_.samplesPerSec));
            block[i] = static_cast<char>(s & 0xFF);
            block[i + 1] = static_cast<char>((s >> 8) & 0xFF);
        }
        delivered += block;
        sink_(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    }

    WaveFormat format_;
    size_t blockBytes_ = 0;
    Sink sink_;
    std::optional<TestThread> thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    size_t pending_ = 0;
    bool stopping_ = false;
    bool ended_ = false;
    long sample_ = 0;
};

}  // namespace vqz::test
