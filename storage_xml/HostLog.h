#pragma once
// What the plug-in learns from and tells the program that loaded it: a line for its log (see
// kHostLogSymbol), and whether it is stopping (see kHostStoppingSymbol).
#include <string_view>

namespace vqz::storage {

// Hands one line to the host's log, or to stderr when the host has none.
void ReportToHost(std::string_view text);

// Whether the host is ending the calls under way (see kHostStoppingSymbol); false for a host
// that does not say.
bool HostIsStopping();

}  // namespace vqz::storage
