/*
 * Routes plug-in reports per thread: a thread-local pointer names the innermost live collector,
 * and collectors nest by saving the outer one and restoring it when destroyed.
 */
#include "adapter_service/PluginReports.h"

#include "adapter_service/CServerThd.h"

namespace vqz::adapter {
namespace {

thread_local PluginReportCollector* t_collector = nullptr;

void LogReport(std::string_view text) { CServerThd::ServerLog("Storage: " + std::string(text)); }

}  // namespace

// Called from the plug-in's code: nothing may leave it.
void ReportFromPlugin(std::string_view text) {
    try {
        if (t_collector) t_collector->reports_.emplace_back(text);
        else LogReport(text);
    } catch (...) {
    }
}

PluginReportCollector::PluginReportCollector() : outer_(t_collector) { t_collector = this; }

// Collectors on one thread must end in the reverse order of their creation, or the pointer put
// back would name one already gone.
PluginReportCollector::~PluginReportCollector() { t_collector = outer_; }

void PluginReportCollector::Log() const {
    for (const std::string& report : reports_) LogReport(report);
}

}  // namespace vqz::adapter
