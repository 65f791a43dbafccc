#pragma once
// The application object of the window programs: an exception that escapes an event handler
// is shown in an error box and the program goes on.
#include <QApplication>

namespace vqz {

class Prompts;

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, Prompts& prompts);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Prompts& prompts_;
};

}  // namespace vqz
