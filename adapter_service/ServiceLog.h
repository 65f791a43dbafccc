#pragma once
// The service's log "Logs/VorazAru.log" under the service's home folder. Every line is the
// local date and time, ":  ", the text and CR LF, made by the calling thread and appended with
// one write to a descriptor kept open, so lines from several threads never mix. About once a
// second the name is looked up again: a log that was moved or removed is made anew.
#include <cstddef>
#include <string>
#include <string_view>

namespace vqz::adapter {

// What the log echoes of a request line, and what one log line may hold at all (the plug-in's
// results included): longer texts are cut there with their full length noted, so that whatever
// a client sends or asks for, each request grows the log by a few kilobytes at most.
inline constexpr std::size_t kRequestLogLimit = 1024;
inline constexpr std::size_t kLogTextLimit = 4096;

// Sets the home folder that holds "Logs/" (default: the program folder).
void SetLogHome(const std::string& home);
std::string LogFilePath();

// Appends one line; a line that cannot be written is lost without a report.
void WriteLog(std::string_view text);

// The text as it goes into the log: every control byte (CR and LF included) written as "\xHH",
// so that a logged text can never start a line of its own, and cut once that is limit bytes
// long. Texts made so pass through it again unchanged when they fit.
std::string LogSafeText(std::string_view text, std::size_t limit = kLogTextLimit);

}  // namespace vqz::adapter
