#pragma once
// The line the plug-in writes into the log of the program that loaded it (see kHostLogSymbol).
#include <string_view>

namespace vqz::storage {

// Hands one line to the host's log, or to stderr when the host has none.
void ReportToHost(std::string_view text);

}  // namespace vqz::storage
