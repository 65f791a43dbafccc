#include "configurator/core/ConnectionDialog.h"

#include "configurator/core/CAdapterClient.h"
#include "platform/IniFile.h"
#include "qtsupport/QtCp1251.h"

namespace vqz::configurator {

namespace {

// The database account that the dialog offers; the settings file can name another.
const char* const kPresetUser = "vqzoper";
const char* const kPresetPassword = "tundravy";

}  // namespace

ConnectionFields ConnectionDialog::Presets() const {
    const IniFile ini(client_.SettingsPath());
    return {QString::fromLatin1(kDefaultAdapterIP), QString::number(kDefaultAdapterPort),
            FromCp1251(ini.ReadString(kClientSection, "User", kPresetUser)),
            FromCp1251(ini.ReadString(kClientSection, "Password", kPresetPassword))};
}

ConnectionFields ConnectionDialog::Create() {
    changed_ = false;
    client_.LoadClientConfig();
    ConnectionFields shown = Presets();
    const ConnectionFields presets = shown;
    shown.ip = client_.AdapterIP;
    shown.port = QString::number(client_.AdapterPort);
    changed_ = shown.ip != presets.ip || shown.port != presets.port;
    return shown;
}

bool ConnectionDialog::Ok(const ConnectionFields& shown) {
    if (changed_) {
        client_.AdapterIP = shown.ip;
        client_.Password = shown.password;
        client_.User = shown.user;
        client_.AdapterPort = shown.port.toInt();
        client_.SaveClientConfig();
    }
    return client_.ConnectToAdapter();
}

}  // namespace vqz::configurator
