#pragma once
// What the connection dialog does, without its widgets: the address it shows, the changed flag,
// and OK, which takes the shown values into the client when they differ from the presets, saves
// them and connects.
#include <QString>

namespace vqz::configurator {

class CAdapterClient;

struct ConnectionFields {
    QString ip;
    QString port;
    QString user;
    QString password;
};

class ConnectionDialog {
public:
    explicit ConnectionDialog(CAdapterClient& client) : client_(client) {}

    // The edits' presets: the default address, and the database user and password from the
    // client settings file.
    ConnectionFields Presets() const;
    // Reads the settings file and gives the values to show; the changed flag is set when the
    // address or port shown differs from its preset.
    ConnectionFields Create();
    // True when connected; false leaves the dialog open (the client has told the user).
    bool Ok(const ConnectionFields& shown);
    bool Changed() const { return changed_; }

private:
    CAdapterClient& client_;
    bool changed_ = false;
};

}  // namespace vqz::configurator
