#pragma once
// The journal window: tool bar, menus, the grid and the status bar over JournalController.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "qtsupport/WindowWait.h"
#include "viewer/core/JournalCommands.h"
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


class TMainForm : public QMainWindow, private IJournalWindow {
    Q_OBJECT
public:
    struct Windows {
        std::function<void()> options;
        std::function<void()> voiceMessages;
    };

    TMainForm(Prompts& prompts, QString settingsFile, JournalController::Hooks hooks, Windows windows);

    JournalController& Controller() override { return *controller_; }
    // The waits of the window's commands for the service.
    WindowWait& Wait() { return wait_; }
    QTableWidget* Grid() const { return grid_; }
    TVQZAbout* VQZAbout() const { return about_; }
    // No menu of the window's bars: the tool bar cannot be hidden.
    QMenu* createPopupMenu() override;
    // Shows what the controller holds: the grid, the panels and the buttons.
    void ShowState();
    void ExportHtml() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A tool bar button whose enabled state follows the journal.
    struct SwitchedButton {
        QToolButton* button;
        bool (*enabled)(const JournalController&);
    };

    // The parts of the window, made in this order: a fresh message table takes the hints of the
    // tool bar first, then the menus' captions, then the status bar's labels (by the controller).
    // MakeActions makes one action per row of the command table, in its order, connected to
    // its command; the tool bar and the menus place them.
    std::vector<QAction*> MakeActions();
    void MakeToolBar(const std::vector<QAction*>& actions);
    // The menu bar, and the grid's popup menu, which it returns.
    QMenu* MakeMenus(const std::vector<QAction*>& actions);
    void MakeGrid(QMenu* popup);
    void MakeStatusBar();
    // Runs a command, shows the error it threw, and shows the journal as it has left it.
    void Run(const std::function<void()>& command);
    // The grid widget from the journal's grid: its cells, then its columns' widths.
    void FillGrid(const JournalGrid& grid);
    void FitColumns(const JournalGrid& grid);

    void Exit() override;
    void OpenVoiceMessages() override { windows_.voiceMessages(); }
    void OpenOptions() override { windows_.options(); }
    void Help() override;
    void About() override;
    void OpenFirstMenu() override;

    Prompts& prompts_;
    QString settingsFile_;
    Windows windows_;
    WindowWait wait_;
    ViewFirstPrompts commandPrompts_;  // the boxes of the commands: the view first
    std::unique_ptr<JournalController> controller_;
    QTableWidget* grid_ = nullptr;
    std::array<QLabel*, 6> panels_{};
    std::vector<SwitchedButton> switchedButtons_;
    TVQZAbout* about_ = nullptr;
    bool shown_ = false;
    bool filling_ = false;
};

}  // namespace vqz::viewer
