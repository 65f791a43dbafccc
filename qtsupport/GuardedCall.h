#pragma once
// Exceptions never cross Qt's event loop: a command or event handler runs through GuardedCall,
// which shows what it threw in an error box and returns false.
#include <functional>

class QObject;

namespace vqz {

class Prompts;

bool GuardedCall(Prompts& prompts, const std::function<void()>& handler);

// The same for a key, text, paste or drop handler: the box shows once the event being handled
// is handled (AfterInput), unless context is gone by then.
bool GuardedInputCall(Prompts& prompts, QObject* context, const std::function<void()>& handler);

}  // namespace vqz
