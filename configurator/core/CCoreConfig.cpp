#include "configurator/core/CCoreConfig.h"

#include "platform/Registry.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::configurator {

namespace {

QStringList ReadList(const Registry& registry, const char* name) {
    QStringList list;
    for (const std::string& text : registry.ReadMultiString(kModemKey, name)) list << FromCp1251(text);
    return list;
}

}  // namespace

void CCoreConfig::ReadModems() {
    const Registry registry(Hive::LocalMachine);
    // The key is only read, so a user who may not write there still sees the modems.
    if (!registry.KeyExists(kModemKey)) return;
    ModemNames = ReadList(registry, "Friendly Name");
    ComPorts = ReadList(registry, "Address");
}

}  // namespace vqz::configurator
