#pragma once
// The error a failed file read or write raises: the message table's text, the path and the
// reason. The command that called it ends and the application shows it.
#include <QString>
#include <string>

namespace vqz::ide {

[[noreturn]] void ThrowFileError(const char* key, const char* def, const QString& path, const std::string& reason);

// "Не удалось открыть файл", the path and the system's reason for the errno value code (none
// for 0).
QString CantOpenFileMessage(const QString& path, int code);
// The whole file; throws the message above when it cannot be read.
std::string ReadFileOrThrow(const QString& path);

}  // namespace vqz::ide
