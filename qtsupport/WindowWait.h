#pragma once
// The waits of a window program: while the service is awaited the windows repaint, the cursor
// is the wait cursor and a text says what is awaited; the user's clicks and keys are held back
// (no second command can start in the middle of one), except Escape, which ends the wait, and
// closing a window, which ends the wait and closes the window once the command is over.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "qtsupport/LineWait.h"

namespace vqz {

class WindowWait : public QObject, public EventLoopWait {
public:
    // show: puts the text in the window's status line; an empty text clears it.
    explicit WindowWait(std::function<void(const QString&)> show);
    ~WindowWait() override;

    // Whether a window was closed during the last wait (its close follows when the wait ends).
    bool CloseAsked() const { return !toClose_.empty(); }

    static QString Text(const QString& what);

protected:
    void Started() override;
    void Finished() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> show_;
    std::vector<QPointer<QWidget>> toClose_;
    bool filtering_ = false;
};

}  // namespace vqz
