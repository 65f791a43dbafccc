#include "configurator/core/CorePageLogic.h"

#include "configurator/core/CAdapterClient.h"
#include "configurator/core/CCoreConfig.h"
#include "qtsupport/AdapterRequest.h"
#include "qtsupport/RequestFields.h"

namespace vqz::configurator {

CorePageValues CorePageLogic::Load() {
    CCoreConfig modems;
    modems.ReadModems();
    load_.Loaded(client_, client_.LoadCoreOptions());
    CorePageValues values;
    values.modems = modems.ModemNames;
    values.ports = modems.ComPorts;
    // What the service did not send now is not shown, and so cannot be sent back by Apply.
    if (!load_.Succeeded()) return values;
    values.loaded = true;
    values.modemIndex = static_cast<int>(values.modems.indexOf(client_.Modem));
    values.portIndex = static_cast<int>(values.ports.indexOf(client_.ComPort));
    values.modem = client_.Modem;
    values.comPort = client_.ComPort;
    values.wavDir = client_.WavDir;
    values.tempDir = client_.TempDir;
    return values;
}

std::optional<CorePageValues> CorePageLogic::Apply(const QString& modem, const QString& comPort,
                                                   const QString& wavDir, const QString& tempDir) {
    const QStringList fields{modem, comPort, wavDir, tempDir};
    if (!CheckRequestFields(prompts_, fields)) return std::nullopt;
    std::optional<CorePageValues> reloaded;
    if (!load_.ReadyToSend(client_, prompts_, [this] { return Load(); }, reloaded)) return reloaded;
    client_.SaveCoreOptions(AdapterRequest(AdapterCommandOf("SET_OPTIONS"), fields));
    return std::nullopt;
}

}  // namespace vqz::configurator
