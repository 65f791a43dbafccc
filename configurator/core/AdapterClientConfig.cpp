// The client's settings file: where the adapter service is.
#include "configurator/core/CAdapterClient.h"

#include <filesystem>

#include "platform/IniFile.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::configurator {

void CAdapterClient::LoadClientConfig() {
    // A missing file is written with the defaults, and the members keep the values they hold.
    if (!std::filesystem::exists(settingsPath_)) {
        SaveDefaultClientConfig();
        return;
    }
    const IniFile ini(settingsPath_);
    // The members' values are the fallbacks for missing keys; the file holds the IP in CP1251,
    // converted to the QString.
    AdapterIP = FromCp1251(ini.ReadString(kClientSection, "IP", ToCp1251(AdapterIP)));
    AdapterPort = ini.ReadInteger(kClientSection, "Port", AdapterPort);
}

void CAdapterClient::SaveDefaultClientConfig() {
    // Writes the constants, not the members, so AdapterIP and AdapterPort as changed are not saved
    // here.
    IniFile(settingsPath_).WriteStrings(kClientSection, {{"IP", kDefaultAdapterIP},
                                                         {"Port", std::to_string(kDefaultAdapterPort)}});
}

void CAdapterClient::SaveClientConfig() {
    // A port outside 1..65535 is still written; ConnectToAdapter refuses it when it comes to
    // connect.
    IniFile(settingsPath_).WriteStrings(kClientSection, {{"IP", ToCp1251(AdapterIP)},
                                                         {"Port", std::to_string(AdapterPort)}});
}

}  // namespace vqz::configurator
