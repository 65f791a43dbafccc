#pragma once
// Exceptions never cross Qt's event loop: a command or event handler runs through GuardedCall,
// which shows what it threw in an error box and returns false.
#include <functional>

namespace vqz {

class Prompts;

bool GuardedCall(Prompts& prompts, const std::function<void()>& handler);

}  // namespace vqz
