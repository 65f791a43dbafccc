/*
 * Fills the adapter page from CAdapterClient and turns Apply into a SET_ADAPTER request. Load
 * fetches the plug-in names and storage settings and hands the outcome to PageLoad; Apply checks
 * the fields, then lets PageLoad decide whether the page's values still belong to the open
 * connection, reloading them if not, before it sends.
 */
#include "configurator/core/AdapterPageLogic.h"

#include "configurator/core/CAdapterClient.h"
#include "qtsupport/AdapterRequest.h"
#include "qtsupport/RequestFields.h"

namespace vqz::configurator {

AdapterPageValues AdapterPageLogic::Load() {
    client_.LoadPluginNames();
    client_.LoadAdapterSettings();
    load_.Loaded(client_, client_.AdapterSettingsLoaded);
    // What the service did not send now is not shown, and so cannot be sent back by Apply.
    if (!client_.AdapterSettingsLoaded) return {client_.PluginNames, -1, {}, {}, {}, false};
    // indexOf gives -1 when the service's plug-in is not in the list (an empty list, say); its
    // name is still shown.
    return {client_.PluginNames, static_cast<int>(client_.PluginNames.indexOf(client_.StorageName)),
            client_.StorageName, client_.DbHost, client_.DbPort, true};
}

std::optional<AdapterPageValues> AdapterPageLogic::Apply(const QString& plugin, const QString& dbHost,
                                                         const QString& dbPort) {
    if (!CheckRequestFields(prompts_, {plugin, dbHost, dbPort})) return std::nullopt;
    std::optional<AdapterPageValues> reloaded;
    // When the page is stale, nothing is sent and reloaded holds the fresh values to show.
    if (!load_.ReadyToSend(client_, prompts_, [this] { return Load(); }, reloaded)) return reloaded;
    // Exact comparison: a name that differs only in case counts as a switch, which
    // SaveAdapterSettings follows with the restart notice and the program's end.
    client_.StorageChanged = plugin != client_.StorageName;
    const QString flag = client_.StorageChanged ? QStringLiteral("1") : QStringLiteral("0");
    client_.SaveAdapterSettings(AdapterRequest(AdapterCommandOf("SET_ADAPTER"), {plugin, dbHost, dbPort, flag}));
    // Sent: the page keeps its values, so there is nothing to show anew.
    return std::nullopt;
}

}  // namespace vqz::configurator
