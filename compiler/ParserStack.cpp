#include "compiler/ParserStack.h"

#include <pthread.h>

#include <exception>
#include <system_error>

namespace vqz {

namespace {

struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

// The lowest address of the calling thread's stack, found once per thread; null when unknown.
// (For the main thread the C library reads the process's memory map.)
const char* StackLowEnd() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return nullptr;
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    return known ? static_cast<const char*>(low) : nullptr;
}

// How much of the calling thread's stack lies below this frame.
std::size_t StackLeft() {
    thread_local const char* const low = StackLowEnd();
    const char here = 0;
    const char* const at = &here;
    return low && at > low ? static_cast<std::size_t>(at - low) : 0;
}

void* RunJob(void* argument) {
    auto* job = static_cast<Job*>(argument);
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void RunOnStack(std::size_t stackBytes, const std::function<void()>& work) {
    if (StackLeft() >= stackBytes)
        work();
    else
        RunOnThread(stackBytes, work);
}

void RunOnThread(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes)) throw std::system_error(error, std::generic_category());
    Job job{&work, nullptr};
    pthread_t thread;
    int error = pthread_attr_setstacksize(&attributes, stackBytes);
    if (!error) error = pthread_create(&thread, &attributes, RunJob, &job);
    pthread_attr_destroy(&attributes);
    if (error) throw std::system_error(error, std::generic_category(), "parser thread");
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

}  // namespace vqz
