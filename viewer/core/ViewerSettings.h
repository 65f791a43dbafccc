#pragma once
// The viewer's settings file: the program file's path with ".ini" in place of its extension,
// section "Adapter". Every read goes to the file, so a value written by the options dialog is
// seen at the next read; a missing key reads as its default and nothing is written back.
#include <QString>
#include <string>

#include "platform/IniFile.h"

namespace vqz::viewer {

inline constexpr const char* kAdapterSection = "Adapter";

class ViewerSettings {
public:
    explicit ViewerSettings(std::string file) : ini_(std::move(file)) {}
    // The settings file of the program file programPath.
    static std::string FileFor(const QString& programPath);

    QString Ip() const;      // "127.0.0.1"
    QString Port() const;    // "3333", as text
    QString Folder() const;  // "C:\"
    // The user name and password that the connect request carries.
    QString DbUser() const;      // "user"
    QString DbPassword() const;  // "1"
    // Writes the three keys of the options dialog in one rewrite; throws IniWriteError.
    void Write(const QString& ip, const QString& port, const QString& folder);

    const std::string& FileName() const { return ini_.FileName(); }

private:
    QString Read(const char* key, const char* def) const;
    IniFile ini_;
};

}  // namespace vqz::viewer
