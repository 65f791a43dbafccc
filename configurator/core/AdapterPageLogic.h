#pragma once
// The adapter page without its widgets: the service's plug-ins and storage settings, and Apply,
// which keeps or switches the storage plug-in.
#include <QString>
#include <QStringList>
#include <optional>

#include "configurator/core/PageLoad.h"

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class CAdapterClient;

struct AdapterPageValues {
    QStringList plugins;
    int pluginIndex = -1;  // the service's current plug-in; -1: none of the list
    QString plugin;        // its name, shown as the box's text also when it is none of the list
    QString dbHost;
    QString dbPort;
    bool loaded = false;  // the service sent its storage settings; else the page offers no Apply
};

class AdapterPageLogic {
public:
    AdapterPageLogic(CAdapterClient& client, Prompts& prompts) : client_(client), prompts_(prompts) {}

    AdapterPageValues Load();
    // Another plug-in name than the service's (compared exactly) asks the service to switch.
    // Sent only when the page's values were loaded on the connection that the request goes
    // over; otherwise nothing is sent, the page is loaded again and what is now to be shown is
    // returned.
    std::optional<AdapterPageValues> Apply(const QString& plugin, const QString& dbHost, const QString& dbPort);

private:
    CAdapterClient& client_;
    Prompts& prompts_;
    PageLoad load_;
};

}  // namespace vqz::configurator
