#pragma once
// The host log of the test program: what the loaded plug-in reported, line by line.
#include <string>
#include <vector>

namespace vqz::storage::test {

// The lines reported since the last call, in order.
std::vector<std::string> TakeHostLog();

// What the test program answers the plug-in that asks whether the host is ending the calls
// under way; false until set.
void SetHostStopping(bool stopping);

// From this call on, the test program answers that the host is ending once the plug-in has asked
// `asks` times (SetHostStopping ends that); AsksSinceSet counts the questions since.
void SetHostStoppingAfter(int asks);
int AsksSinceSet();

}  // namespace vqz::storage::test
