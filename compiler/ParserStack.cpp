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
