#pragma once
// The error a failed file read or write raises: the message table's text, the path and the
// reason. The command that called it ends and the application shows it.
#include <QString>
#include <string>

namespace vqz::ide {

[[noreturn]] void ThrowFileError(const char* key, const char* def, const QString& path, const std::string& reason);

}  // namespace vqz::ide
