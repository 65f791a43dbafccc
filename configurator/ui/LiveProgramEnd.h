#pragma once
// Ends the Qt application: at once, or after a delay during which the window stays responsive.
#include "configurator/core/ProgramEnd.h"

namespace vqz::configurator {

class LiveProgramEnd : public ProgramEnd {
public:
    void Terminate() override;
    void TerminateAfter(int milliseconds) override;
};

}  // namespace vqz::configurator
