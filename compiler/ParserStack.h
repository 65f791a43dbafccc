#pragma once
// Runs the parser on a stack of the size it needs, so that the deepest nesting the parser
// follows does not depend on the stack of the thread that compiles (a worker thread, a test
// runner, a fuzzer's thread, a small ulimit -s).
#include <cstddef>
#include <functional>

namespace vqz {

// The stack the parser needs at its nesting limits, with room to spare: the deepest program
// (every block the code area holds, the deepest expression in the innermost) took 0.46 MiB in
// a release build, 1.7 MiB with the address sanitizer in a debug build and 1.9 MiB in the
// fuzzing build, measured as the least ulimit -s that compiles it on the calling thread.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VQZ_PARSER_STACK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VQZ_PARSER_STACK_SANITIZED 1
#endif
#endif
constexpr std::size_t ParserStackBytes() {
#ifdef VQZ_PARSER_STACK_SANITIZED
    return std::size_t{8} << 20;
#else
    return std::size_t{4} << 20;
#endif
}

// Runs work where stackBytes of stack are free: on the calling thread when its stack has that
// much left below the caller (a main thread as a rule: starting a thread costs more than most
// compilations), else on a thread of its own, waiting for it. An exception that leaves work is
// thrown again here. When no such thread can be started, std::system_error.
void RunOnStack(std::size_t stackBytes, const std::function<void()>& work);
// Runs work on a thread of its own whose stack holds stackBytes and waits for it; exceptions as
// RunOnStack.
void RunOnThread(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace vqz
