#include "configurator/ui/GetAdapterClient.h"

#include <QApplication>
#include <QPointer>

#include "configurator/ui/LiveProgramEnd.h"
#include "platform/Paths.h"
#include "qtsupport/WindowWait.h"

namespace vqz::configurator {

ProgramEnd& GetProgramEnd() {
    static LiveProgramEnd programEnd;
    return programEnd;
}

namespace {

// The windows have no status line: what a wait waits for is shown in the title of the window
// that was active when it began.
void ShowInTitle(const QString& text) {
    static QPointer<QWidget> window;
    static QString title;
    if (!text.isEmpty()) {
        window = QApplication::activeWindow();
        if (!window) return;
        title = window->windowTitle();
        window->setWindowTitle(title + QStringLiteral(" - ") + text);
    } else if (window) {
        window->setWindowTitle(title);
        window = nullptr;
    }
}

}  // namespace

CAdapterClient& GetAdapterClient(Prompts& prompts) {
    // Never destroyed: the connection ends with the process.
    static auto* client =
        new CAdapterClient(prompts, GetProgramEnd(), JoinPath(ProgramFolder(), kClientSettingsFile));
    static auto* wait = new WindowWait(ShowInTitle);
    client->SetWait(wait);
    return *client;
}

}  // namespace vqz::configurator
