#pragma once
// What the storage plug-in reports through the log function the service offers it (its reasons
// for the requests it turns down). A report goes into the log at once, unless the calling
// thread is collecting them (PluginReportCollector), so that the service can judge it first.
#include <string>
#include <string_view>
#include <vector>

namespace vqz::adapter {

void ReportFromPlugin(std::string_view text);

// Collects the plug-in's reports made on this thread while it lives, in place of logging them.
class PluginReportCollector {
public:
    PluginReportCollector();
    ~PluginReportCollector();
    PluginReportCollector(const PluginReportCollector&) = delete;
    PluginReportCollector& operator=(const PluginReportCollector&) = delete;

    const std::vector<std::string>& Reports() const { return reports_; }
    // Logs the reports collected so far as they would have been logged.
    void Log() const;

private:
    friend void ReportFromPlugin(std::string_view text);
    std::vector<std::string> reports_;
    PluginReportCollector* outer_;
};

}  // namespace vqz::adapter
