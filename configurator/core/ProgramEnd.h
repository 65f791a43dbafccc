#pragma once
// Ending the program, behind an interface so that tests see the request instead of losing
// their process, and never wait for a delay.
namespace vqz::configurator {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Asks the application to end as soon as the current handler returns.
    virtual void Terminate() = 0;
    // Ends the application after the given number of milliseconds.
    virtual void TerminateAfter(int milliseconds) = 0;
};

}  // namespace vqz::configurator
