/*
 * Wraps another Prompts: each call first runs the update callback, then forwards to the wrapped
 * Prompts and returns its answer.
 */
#include "viewer/ui/ViewFirstPrompts.h"

#include <QDialog>

namespace vqz::viewer {

PromptAnswer ViewFirstPrompts::Message(const QString& caption, const QString& text, PromptIcon icon,
                                       PromptButtons buttons) {
    // Only Message checks closing_. While closing, no box appears: an Ok-only message counts as
    // Ok, and any other button set counts as Cancel. File, folder and dialog prompts still show.
    if (closing_()) return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    update_();
    return shown_.Message(caption, text, icon, buttons);
}

QString ViewFirstPrompts::OpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    update_();
    return shown_.OpenFileName(caption, folder, filter);
}

QString ViewFirstPrompts::SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                                       const QString& proposedName) {
    update_();
    return shown_.SaveFileName(caption, folder, filter, proposedName);
}

QString ViewFirstPrompts::FolderName(const QString& caption, const QString& folder) {
    update_();
    return shown_.FolderName(caption, folder);
}

int ViewFirstPrompts::ShowModal(QDialog& dialog) {
    update_();
    return shown_.ShowModal(dialog);
}

}  // namespace vqz::viewer
