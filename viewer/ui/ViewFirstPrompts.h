#pragma once
// The prompts of the journal window's commands: before a box is shown the window is brought up
// to date (grid, panels, buttons as the command has left them so far), so that a box never
// stands over a view that is no longer true. Once the user has closed the window during a
// wait, the command's remaining boxes are not shown: the window is about to go.
#include <functional>

#include "qtsupport/Prompts.h"

namespace vqz::viewer {

class ViewFirstPrompts : public Prompts {
public:
    ViewFirstPrompts(Prompts& shown, std::function<void()> update, std::function<bool()> closing)
        : shown_(shown), update_(std::move(update)), closing_(std::move(closing)) {}

    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon, PromptButtons buttons) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& proposedName) override;
    QString FolderName(const QString& caption, const QString& folder) override;
    int ShowModal(QDialog& dialog) override;

private:
    Prompts& shown_;
    std::function<void()> update_;
    std::function<bool()> closing_;
};

}  // namespace vqz::viewer
