// A process that writes the journal through the built plug-in as the service would, for the
// tests that run several processes on one data folder. Every record whose call succeeded is
// reported at once on standard output, one line each:
//   S <number> <tag>        a session inserted with Param1 = tag
//   E <session> <info>      an event appended to the session
// Usage: journal_worker PLUGIN NAME ROUNDS SHARED_SESSION
// Each round connects anew (as a client's CONNECT_DB does), inserts a session, appends an event
// to it and one to the shared session. The data folder comes from the environment.
#include "platform/SharedLibrary.h"
#include "storage_xml/PluginApi.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Report(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PLUGIN NAME ROUNDS SHARED_SESSION\n", argv[0]);
        return 2;
    }
    vqz::SharedLibrary library;
    std::string error;
    if (!library.Load(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const auto init = library.Function<PluginInitFn>("_Init");
    const auto disconnect = library.Function<PluginDisconnectFn>("_Disconnect");
    const auto insertSession = library.Function<PluginInsertSessionFn>("_Insert_Session");
    const auto insertEvent = library.Function<PluginInsertEventFn>("_Insert_Event");
    if (!init || !disconnect || !insertSession || !insertEvent) return 2;

    const std::string name = argv[2];
    const int rounds = std::atoi(argv[3]);
    const int shared = std::atoi(argv[4]);
    for (int i = 0; i < rounds; ++i) {
        const int handle = init("", "", "", "MyBase", 0);
        if (handle == 0) return 3;
        const std::string tag = name + "s" + std::to_string(i);
        const int session = insertSession(handle, 1, tag.c_str(), "", "", "", "", "13.12.2026 14:05:00");
        if (session > 0) Report("S " + std::to_string(session) + " " + tag);
        for (const int target : {session, shared}) {
            const std::string info = name + "e" + std::to_string(i) + "to" + std::to_string(target);
            if (target > 0 && insertEvent(handle, target, 1, i, info.c_str(), "13.12.2026 14:05:01") == 1)
                Report("E " + std::to_string(target) + " " + info);
        }
        disconnect(handle);
    }
    return 0;
}
