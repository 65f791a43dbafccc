#pragma once
// The core options page without its widgets: what it shows (the modem list from the registry and
// the options from the service) and what Apply sends.
#include <QString>
#include <QStringList>
#include <optional>

#include "configurator/core/PageLoad.h"

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class CAdapterClient;

struct CorePageValues {
    QStringList modems;
    QStringList ports;  // entry i is the COM port of modem i
    int modemIndex = -1;  // -1: no selection
    int portIndex = -1;
    // The service's modem and port, shown as the boxes' text also when no entry equals them,
    // so that Apply sends back unchanged what nobody changed.
    QString modem;
    QString comPort;
    QString wavDir;
    QString tempDir;
    bool loaded = false;  // the service sent the options; else nothing is shown and Apply is off
};

class CorePageLogic {
public:
    CorePageLogic(CAdapterClient& client, Prompts& prompts) : client_(client), prompts_(prompts) {}

    // Reads the modem list and asks the service for the options; the boxes select the entries
    // equal to the service's modem and port, or show them as typed text when none is. When the
    // service did not send them, no options are shown (the modem list is).
    CorePageValues Load();
    // The COM port follows the modem chosen.
    static int PortForModem(int modemIndex) { return modemIndex; }
    // Sends the shown values as they are (a box's typed text included), when they were loaded on
    // the connection that the request goes over. Otherwise sends nothing, loads the page again
    // and returns what is now to be shown. Values that cannot travel, or whose text together the
    // service could not hand back in GET_OPTIONS, are refused with a box naming why, unsent.
    std::optional<CorePageValues> Apply(const QString& modem, const QString& comPort, const QString& wavDir,
                                        const QString& tempDir);

private:
    CAdapterClient& client_;
    Prompts& prompts_;
    PageLoad load_;
};

}  // namespace vqz::configurator
