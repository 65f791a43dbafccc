// The storage on any session file: the input is written as Session_1.xml into the data folder
// of a storage instance, which then lists, queries, reads and appends an event to it, as the
// service's commands do. A file the storage cannot use fails the call (an exception here); none
// may crash it, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <string>

#include "storage_xml/CXMLBase.h"
#include "storage_xml/PluginApi.h"

namespace {

vqz::storage::CXMLBase& Base() {
    static vqz::storage::CXMLBase base;
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/session_file_fuzzer.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    static const std::string home = pattern;
    std::atexit([] { std::filesystem::remove_all(home); });
    ::setenv("VQZ_REGISTRY_DIR", (home + "/registry").c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (Base().Init() != 1) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& base = Base();
    const std::string file = base.SessionFileName(1);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    vqz::storage::SessionFilter filter;
    filter.param1 = "a";
    try { base.GetAllSessions(); } catch (const std::exception&) {}
    try { base.GetQuerySessions(filter, "1"); } catch (const std::exception&) {}
    try { base.GetSessionInfo(1, vqz::plugin::kSessionBufferSize); } catch (const std::exception&) {}
    try { base.InsertEvent(1, 2, 3, "info", "01.01.2026 10:00:00"); } catch (const std::exception&) {}
    return 0;
}
