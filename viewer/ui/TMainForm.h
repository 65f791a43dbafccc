#pragma once
// The journal window: tool bar, menus, the grid and the status bar over JournalController.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "qtsupport/WindowWait.h"
#include "viewer/core/JournalController.h"
#include "viewer/ui/ViewFirstPrompts.h"

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QToolButton;

namespace vqz {
class Prompts;
class TVQZAbout;
}

namespace vqz::viewer {


class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    struct Windows {
        std::function<void()> options;
        std::function<void()> voiceMessages;
    };

    TMainForm(Prompts& prompts, QString settingsFile, JournalController::Hooks hooks, Windows windows);

    JournalController& Controller() { return *controller_; }
    // The waits of the window's commands for the service.
    WindowWait& Wait() { return wait_; }
    QTableWidget* Grid() const { return grid_; }
    TVQZAbout* VQZAbout() const { return about_; }
    // No menu of the window's bars: the tool bar cannot be hidden.
    QMenu* createPopupMenu() override;
    // Shows what the controller holds: the grid, the panels and the buttons.
    void ShowState();
    void ExportHtml();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(const char* name, const QString& text, const std::function<void()>& command);
    void Run(const std::function<void()>& command, bool focusGrid = false);
    void Help();
    void Exit();

    Prompts& prompts_;
    QString settingsFile_;
    Windows windows_;
    WindowWait wait_;
    ViewFirstPrompts commandPrompts_;  // the boxes of the commands: the view first
    std::unique_ptr<JournalController> controller_;
    QTableWidget* grid_ = nullptr;
    std::array<QLabel*, 6> panels_{};
    QToolButton* tbEvents_ = nullptr;
    QToolButton* tbBack_ = nullptr;
    QAction* miBack_ = nullptr;
    TVQZAbout* about_ = nullptr;
    bool shown_ = false;
    bool filling_ = false;
};

}  // namespace vqz::viewer
