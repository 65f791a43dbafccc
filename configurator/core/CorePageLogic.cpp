#include "configurator/core/CorePageLogic.h"

#include "configurator/core/CAdapterClient.h"
#include "configurator/core/CCoreConfig.h"
#include "platform/CoreOptionsText.h"
#include "qtsupport/AdapterRequest.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/RequestFields.h"

namespace vqz::configurator {

namespace {

// True when the service could hand the options back: their text form (each value in
// Windows-1251, closed by a bar) fits GET_OPTIONS's reply. Otherwise a box names the bound. The
// values are sendable (CheckRequestFields).
bool OptionsFit(Prompts& prompts, const QStringList& values) {
    std::size_t bytes = 0;
    for (const QString& value : values) bytes += ToCp1251(value).size() + 1;
    if (bytes <= kMaxCoreOptionsText) return true;
    prompts.ShowError(Tr("mesOptionsTooLong", "Параметры не переданы адаптеру: вместе с разделителями они занимают %1 "
                                              "байт, а адаптер может вернуть их не длиннее %2 байт. Сократите значения.")
                          .arg(bytes)
                          .arg(kMaxCoreOptionsText));
    return false;
}

}  // namespace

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
    if (!CheckRequestFields(prompts_, fields) || !OptionsFit(prompts_, fields)) return std::nullopt;
    std::optional<CorePageValues> reloaded;
    if (!load_.ReadyToSend(client_, prompts_, [this] { return Load(); }, reloaded)) return reloaded;
    client_.SaveCoreOptions(AdapterRequest(AdapterCommandOf("SET_OPTIONS"), fields));
    return std::nullopt;
}

}  // namespace vqz::configurator
