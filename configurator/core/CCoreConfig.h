#pragma once
// The modems that the system knows, from the local machine's registry: their display names and,
// entry for entry, their COM ports.
#include <QStringList>

namespace vqz::configurator {

inline constexpr const char* kModemKey = "\\SOFTWARE\\Microsoft\\Ras\\Tapi Devices\\Unimodem";

class CCoreConfig {
public:
    QStringList ModemNames;
    QStringList ComPorts;

    // Fills both lists from the registry; a missing key or value leaves its list empty. Nothing
    // is written.
    void ReadModems();
};

}  // namespace vqz::configurator
