#pragma once
// The host log of the test program: what the loaded plug-in reported, line by line.
#include <string>
#include <vector>

namespace vqz::storage::test {

// The lines reported since the last call, in order.
std::vector<std::string> TakeHostLog();

}  // namespace vqz::storage::test
