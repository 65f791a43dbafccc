#include "configurator/core/CorePageLogic.h"

#include "configurator/core/CAdapterClient.h"
#include "configurator/core/CCoreConfig.h"
#include "qtsupport/RequestFields.h"

namespace vqz::configurator {

CorePageValues CorePageLogic::Load() {
    CCoreConfig modems;
    modems.ReadModems();
    client_.LoadCoreOptions();
    CorePageValues values;
    values.modems = modems.ModemNames;
    values.ports = modems.ComPorts;
    values.modemIndex = static_cast<int>(values.modems.indexOf(client_.Modem));
    values.portIndex = static_cast<int>(values.ports.indexOf(client_.ComPort));
    values.wavDir = client_.WavDir;
    values.tempDir = client_.TempDir;
    return values;
}

void CorePageLogic::Apply(const QString& modem, const QString& comPort, const QString& wavDir,
                          const QString& tempDir) {
    const QStringList fields{modem, comPort, wavDir, tempDir};
    if (!CheckRequestFields(prompts_, fields)) return;
    client_.SaveCoreOptions(QStringLiteral("SET_OPTIONS|") + fields.join(QLatin1Char('|')) + QLatin1Char('|'));
}

}  // namespace vqz::configurator
