// What the service offers the storage plug-in it loads: its log (see kHostLogSymbol), where the
// plug-in's reasons for the requests it refuses go, and whether it is ending the connections
// (see kHostStoppingSymbol).
#include <type_traits>

#include "adapter_service/CServerThd.h"
#include "adapter_service/PluginReports.h"
#include "storage_xml/PluginApi.h"

extern "C" __attribute__((visibility("default"))) void vqz_host_log(const char* text) {
    vqz::adapter::ReportFromPlugin(text ? text : "");
}

extern "C" __attribute__((visibility("default"))) int vqz_host_stopping() {
    return vqz::adapter::CServerThd::EndingCalls() ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&vqz_host_log), HostLogFn>);
static_assert(std::is_same_v<decltype(&vqz_host_stopping), HostStoppingFn>);
