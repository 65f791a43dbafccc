#include "qtsupport/GuardedCall.h"

#include <QString>
#include <exception>

#include "qtsupport/Prompts.h"

namespace vqz {

bool GuardedCall(Prompts& prompts, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        prompts.ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        // Something thrown that is no exception object shows with an empty message.
        prompts.ShowError(QString());
    }
    return false;
}

}  // namespace vqz
