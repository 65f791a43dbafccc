#include "configurator/core/AdapterPageLogic.h"

#include "configurator/core/CAdapterClient.h"
#include "qtsupport/RequestFields.h"

namespace vqz::configurator {

AdapterPageValues AdapterPageLogic::Load() {
    client_.LoadPluginNames();
    client_.LoadAdapterSettings();
    // What the service did not send now is not shown, and so cannot be sent back by Apply.
    if (!client_.AdapterSettingsLoaded) return {client_.PluginNames, -1, {}, {}, false};
    return {client_.PluginNames, static_cast<int>(client_.PluginNames.indexOf(client_.StorageName)),
            client_.DbHost, client_.DbPort, true};
}

void AdapterPageLogic::Apply(const QString& plugin, const QString& dbHost, const QString& dbPort) {
    if (!CheckRequestFields(prompts_, {plugin, dbHost, dbPort})) return;
    client_.StorageChanged = plugin != client_.StorageName;
    const QString flag = client_.StorageChanged ? QStringLiteral("1") : QStringLiteral("0");
    client_.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|%1|%2|%3|%4|").arg(plugin, dbHost, dbPort, flag));
}

}  // namespace vqz::configurator
