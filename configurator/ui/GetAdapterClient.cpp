#include "configurator/ui/GetAdapterClient.h"

#include "configurator/ui/LiveProgramEnd.h"
#include "platform/Paths.h"

namespace vqz::configurator {

ProgramEnd& GetProgramEnd() {
    static LiveProgramEnd programEnd;
    return programEnd;
}

CAdapterClient& GetAdapterClient(Prompts& prompts) {
    // Never destroyed: the connection ends with the process.
    static auto* client =
        new CAdapterClient(prompts, GetProgramEnd(), JoinPath(ProgramFolder(), kClientSettingsFile));
    return *client;
}

}  // namespace vqz::configurator
