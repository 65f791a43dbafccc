#include "qtsupport/GuardedApplication.h"

#include "qtsupport/AfterInput.h"
#include "qtsupport/GuardedCall.h"

namespace vqz {

GuardedApplication::GuardedApplication(int& argc, char** argv, Prompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    const auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    // An input handler that threw may have been called from another one that still holds its
    // widget: its box waits until the event is handled.
    if (IsInputEvent(event->type()))
        GuardedInputCall(prompts_, this, deliver);
    else
        GuardedCall(prompts_, deliver);
    return handled;
}

}  // namespace vqz
