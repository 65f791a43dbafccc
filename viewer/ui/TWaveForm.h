#pragma once
// The voice-message window: the wave files of the folder, played and new, over WaveList.
#include <QDialog>
#include <functional>

#include "viewer/core/WaveList.h"

class QMenu;
class QTableWidget;
class QToolBar;

namespace vqz::viewer {

class TWaveForm : public QDialog {
    Q_OBJECT
public:
    TWaveForm(AudioPlayer& player, Prompts& prompts, QWidget* parent = nullptr);

    WaveList& List() { return list_; }
    QTableWidget* WaveGrid() const { return grid_; }
    void ShowList();

    static QColor PlayedColor();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The tool bar of the commands, and the grid's popup menu with the same commands.
    QToolBar* MakeCommands();
    QTableWidget* MakeGrid();
    void Run(const std::function<void()>& command);

    Prompts& prompts_;
    WaveList list_;
    QMenu* popup_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

}  // namespace vqz::viewer
