#include "configurator/ui/LiveProgramEnd.h"

#include <QCoreApplication>
#include <QTimer>

namespace vqz::configurator {

void LiveProgramEnd::Terminate() {
    // Queued, so that a request made before the event loop runs still ends it.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

void LiveProgramEnd::TerminateAfter(int milliseconds) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), &QCoreApplication::quit);
}

}  // namespace vqz::configurator
