#pragma once
// A test's worker thread. Whatever its body throws is caught in the thread and fails the test
// that started it, with the exception's text, when the thread is joined: an exception that
// left a std::thread would end the whole test program instead.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace vqz::test {

class TestThread {
public:
    template <class Body>
    explicit TestThread(Body body)
        : failure_(std::make_shared<std::string>()),
          thread_([failure = failure_, body = std::move(body)]() mutable {
              try {
                  body();
              } catch (const std::exception& e) {
                  *failure = std::string("a worker thread of the test threw: ") + e.what();
              } catch (...) {
                  *failure = "a worker thread of the test threw something that is no std::exception";
              }
          }) {}
    TestThread(TestThread&&) noexcept = default;
    TestThread& operator=(TestThread&&) = delete;
    ~TestThread() {
        if (thread_.joinable()) join();
    }

    void join() {
        thread_.join();
        if (!failure_->empty()) ADD_FAILURE() << *failure_;
    }

private:
    std::shared_ptr<std::string> failure_;  // written by the thread, read once it has ended
    std::thread thread_;
};

}  // namespace vqz::test
