#pragma once
#include "configurator/core/CAdapterClient.h"

namespace vqz {
class Prompts;
}

namespace vqz::configurator {


// The process's client, created on the first call with the settings file in the program's
// folder and the program's prompts; it lives until the process ends.
CAdapterClient& GetAdapterClient(Prompts& prompts);
ProgramEnd& GetProgramEnd();

}  // namespace vqz::configurator
