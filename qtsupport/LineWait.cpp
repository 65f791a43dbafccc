/*
 * Waits nest by depth_: only the outermost Begin and End call Started and Finished, and each GoOn
 * runs the event loop for one slice until EndWait.
 */
#include "qtsupport/LineWait.h"

#include <QEventLoop>
#include <QTimer>

namespace vqz {

void EventLoopWait::Begin(const QString& what) {
    if (depth_++ > 0) return;
    ended_ = false;
    what_ = what;
    Started();
}

bool EventLoopWait::GoOn() {
    if (!ended_) {
        QEventLoop slice;
        QTimer::singleShot(kSliceMs, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return !ended_;
}

void EventLoopWait::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    Finished();
    what_.clear();
}

}  // namespace vqz
