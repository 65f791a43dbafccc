#pragma once
// An X server of the test's own (Xvfb on a display number it picks itself, so no fixed number is
// assumed free), for tests of what only a real display does: its clipboard, owned by no one until
// something is copied. Started before the application object, stopped at the end.
#include <sys/types.h>

#include <string>

namespace vqz::test {

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", empty when no server could be started (why is in Failure).
    const std::string& Name() const { return name_; }
    const std::string& Failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
};

}  // namespace vqz::test
