#pragma once
// What a line client does while it waits for the service. Without a LineWait its waits simply
// block; with one, the program goes on processing its events in short slices during every wait
// (its windows repaint, its timers run) and the user can end the wait.
#include <QString>

namespace vqz {

class LineWait {
public:
    virtual ~LineWait() = default;
    // A wait for `what` (the command, or the service's address while connecting) begins.
    virtual void Begin(const QString& what) = 0;
    // Lets the program run for a short slice; false once the wait has been ended.
    virtual bool GoOn() = 0;
    virtual void End() = 0;
};

// Runs the thread's event loop during each slice; EndWait ends the wait in progress (from an
// event handler that runs during it). Needs no widgets.
class EventLoopWait : public LineWait {
public:
    static constexpr int kSliceMs = 20;

    void Begin(const QString& what) override;
    bool GoOn() override;
    void End() override;

    void EndWait() { ended_ = true; }
    bool Waiting() const { return depth_ > 0; }
    // What the wait in progress waits for; empty between waits.
    const QString& WaitingFor() const { return what_; }

protected:
    // Called when the outermost wait begins and ends.
    virtual void Started() {}
    virtual void Finished() {}

private:
    int depth_ = 0;
    bool ended_ = false;
    QString what_;
};

}  // namespace vqz
