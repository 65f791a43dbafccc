// The log function the service offers the storage plug-in it loads (see kHostLogSymbol): the
// plug-in's reasons for the requests it refuses go into the service's log.
#include <type_traits>

#include "adapter_service/PluginReports.h"
#include "storage_xml/PluginApi.h"

extern "C" __attribute__((visibility("default"))) void vqz_host_log(const char* text) {
    vqz::adapter::ReportFromPlugin(text ? text : "");
}

static_assert(std::is_same_v<decltype(&vqz_host_log), HostLogFn>);
