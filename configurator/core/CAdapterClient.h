#pragma once
// The configurator's one connection to the adapter service, the settings file that names the
// service ("adapter_cfg.ini"), and the values that the pages show and send: the service's
// storage settings, the core options and the storage plug-in names. Every refusal, expired or
// ended wait and failed connection is shown in a message box here and returned as false. Before
// the first connection a request sends nothing and reports success; once connected, a request
// that finds the connection gone (the service restarted or switched its plug-in, or the client
// closed it after a wait that ended without its reply) connects afresh.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "platform/AdapterCommands.h"
#include "qtsupport/LineClient.h"

namespace vqz {
class Prompts;
}

namespace vqz::configurator {

class ProgramEnd;

inline constexpr const char* kClientSettingsFile = "adapter_cfg.ini";
inline constexpr const char* kClientSection = "Adapter";
inline constexpr const char* kDefaultAdapterIP = "127.0.0.1";
inline constexpr int kDefaultAdapterPort = 3333;

class CAdapterClient {
public:
    // Wait for the greeting and for the reply to CONNECT_DB, and for every other reply.
    static constexpr int kConnectWaitMs = 1000;
    static constexpr int kRequestWaitMs = 5000;
    // How long the connection attempt itself may take.
    static constexpr int kConnectAttemptMs = 5000;
    // Between the notice of a plug-in switch and the end of the program.
    static constexpr int kRestartDelayMs = 5000;

    // settingsPath: the client settings file (normally "adapter_cfg.ini" in the program's folder).
    CAdapterClient(Prompts& prompts, ProgramEnd& programEnd, std::string settingsPath);

    // Settings file.
    void LoadClientConfig();
    void SaveDefaultClientConfig();
    void SaveClientConfig();
    const std::string& SettingsPath() const { return settingsPath_; }

    bool ConnectToAdapter();
    bool IsConnected() const { return link_.IsConnected(); }
    // The number of the connection now open, or of the last one: each connection made gets the
    // next number, so values loaded on one can be told from values of another; 0 before the first.
    int Connection() const { return connection_; }
    // The connection that the next request goes over, connected afresh when the service dropped
    // the one open: its number (0 before the first connection, when requests send nothing), or
    // nothing when it could not be made (the box was shown).
    std::optional<int> OpenConnection();
    // How the waits let the program run; null: they block. Must outlive its use here.
    void SetWait(LineWait* wait) { link_.SetWait(wait); }

    bool LoadAdapterSettings();
    // line: the complete SET_ADAPTER request.
    bool SaveAdapterSettings(const QString& line);
    bool LoadCoreOptions();
    // line: the complete SET_OPTIONS request.
    bool SaveCoreOptions(const QString& line);
    void LoadPluginNames();

    bool StorageChanged = false;
    QString AdapterIP = QString::fromLatin1(kDefaultAdapterIP);
    QString User;
    QString Password;
    QString DbHost = QStringLiteral("192.168.0.10");
    QString DbPort = QStringLiteral("25748");
    // Whether the last GET_ADAPTER was answered: until then DbHost and DbPort are only presets.
    bool AdapterSettingsLoaded = false;
    QString StorageName;
    QString Modem;
    QString ComPort;
    QString WavDir;
    QString TempDir;
    int AdapterPort = kDefaultAdapterPort;
    QStringList PluginNames;
    // The wait for each reply after the connection's; tests shorten it.
    int RequestWaitMs = kRequestWaitMs;
    // The waits for the greeting and the CONNECT_DB reply; tests lengthen or shorten them.
    int ConnectWaitMs = kConnectWaitMs;

private:
    enum class Link { Open, NeverOpened, Failed };
    // Before a request: closes the connection when anything arrived unasked (and so notices one
    // the service has closed) and connects afresh when the connection that was open is gone.
    // Failed: the fresh connect failed and its box was shown.
    Link Ready();

    struct Refusal {
        const AdapterCommand* command;  // the request's command: its refusal (in the table) means refusal
        const char* textKey;         // message text lookup
        const char* textDefault;
        const char* captionKey;      // caption lookup; none: the fixed caption "Ошибка."
        bool changes = false;        // the request changes the service's settings
    };
    // Sends line and waits for its reply (LineClient::Exchange). Empty when the request failed
    // (the box was shown): refused, unanswered in time, or answered by a line that is none. For
    // a request that changes settings, the box tells a refusal (its reason is in the service's
    // log) from a reply that did not come (whether the change was made is not known).
    std::optional<QString> Exchange(const QString& line, const Refusal& refusal);
    // The connection could not be opened or broke during the exchange, or the user ended the wait:
    // the reason, in a box; false.
    bool ConnectionBroke();
    // The user ended a wait: the box says that the outcome is not known.
    void ShowWaitEnded();
    void ShowBox(const QString& caption, const QString& text);

    Prompts& prompts_;
    ProgramEnd& programEnd_;
    std::string settingsPath_;
    LineClient link_;
    bool connectedOnce_ = false;
    int connection_ = 0;
};

}  // namespace vqz::configurator
