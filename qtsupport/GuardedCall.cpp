/*
 * Runs a handler inside Guard, which catches anything it throws and passes the message to a show
 * function: GuardedCall shows the box at once, and GuardedInputCall defers it through AfterInput.
 */
#include "qtsupport/GuardedCall.h"

#include <QString>
#include <exception>

#include "qtsupport/AfterInput.h"
#include "qtsupport/Prompts.h"

namespace vqz {
namespace {

template <typename Show>
bool Guard(const std::function<void()>& handler, Show show) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        // Something thrown that is no exception object shows with an empty message.
        show(QString());
    }
    return false;
}

}  // namespace

bool GuardedCall(Prompts& prompts, const std::function<void()>& handler) {
    return Guard(handler, [&prompts](const QString& text) { prompts.ShowError(text); });
}

bool GuardedInputCall(Prompts& prompts, QObject* context, const std::function<void()>& handler) {
    return Guard(handler, [&prompts, context](const QString& text) {
        // text is captured by value because the exception is gone by the time this runs; prompts
        // is held by reference and must outlive the deferred call.
        AfterInput(context, [&prompts, text] { prompts.ShowError(text); });
    });
}

}  // namespace vqz
