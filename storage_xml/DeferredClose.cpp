#include "storage_xml/DeferredClose.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <pthread.h>
#include <unistd.h>

namespace vqz::storage {
namespace {

// Each waiting descriptor keeps a replaced file's blocks in use until it is closed.
constexpr std::size_t kMaxPending = 64;

class Closer {
public:
    Closer() {
        pthread_atfork([] { Instance().mutex_.lock(); }, [] { Instance().mutex_.unlock(); },
                       [] { Instance().AfterForkInChild(); });
    }

    // Runs when the plug-in is unloaded or the process ends: what waits is closed first.
    ~Closer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (running_ && owner_ == ::getpid()) pthread_join(thread_, nullptr);
    }

    static Closer& Instance() {
        static Closer closer;
        return closer;
    }

    void Take(int fd) {
        std::unique_lock lock(mutex_);
        if (!running_ && !stopping_) Start();
        if (!running_ || stopping_ || pending_.size() >= kMaxPending) {
            lock.unlock();
            ::close(fd);
            return;
        }
        pending_.push_back(fd);
        lock.unlock();
        changed_.notify_all();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pending_.empty() && !closing_; });
    }

private:
    void Start() {
        running_ = pthread_create(&thread_, nullptr, &Closer::Run, this) == 0;
        owner_ = ::getpid();
    }

    static void* Run(void* self) {
        static_cast<Closer*>(self)->Work();
        return nullptr;
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;
            const int fd = pending_.front();
            pending_.pop_front();
            closing_ = true;
            lock.unlock();
            ::close(fd);
            lock.lock();
            closing_ = false;
            changed_.notify_all();
        }
    }

    // Only the forking thread lives on in the child of a fork: the closer thread is gone, and so
    // is its wait on the condition, which the condition would still count. The child closes what
    // it inherited and starts afresh, with a new thread when it needs one.
    void AfterForkInChild() {
        for (const int fd : pending_) ::close(fd);
        pending_.clear();
        running_ = false;
        closing_ = false;
        new (&changed_) std::condition_variable();
        new (&mutex_) std::mutex();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> pending_;
    bool running_ = false;
    bool stopping_ = false;
    bool closing_ = false;
    pthread_t thread_{};
    pid_t owner_ = 0;
};

}  // namespace

void CloseLater(int fd) {
    if (fd >= 0) Closer::Instance().Take(fd);
}

void WaitForDeferredCloses() {
    Closer::Instance().WaitUntilIdle();
}

}  // namespace vqz::storage
