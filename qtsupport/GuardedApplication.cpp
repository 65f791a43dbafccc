#include "qtsupport/GuardedApplication.h"

#include "qtsupport/GuardedCall.h"

namespace vqz {

GuardedApplication::GuardedApplication(int& argc, char** argv, Prompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    GuardedCall(prompts_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace vqz
