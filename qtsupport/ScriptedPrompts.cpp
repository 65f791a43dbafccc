/*
 * Plays the user for tests. Each call appends a Shown record and takes its answer from the front
 * of a queue. An empty queue answers Cancel, an empty name or Rejected. The open, save and folder
 * pickers share the fileNames queue through NextFileName, so names must be queued in the order of
 * the calls.
 */
#include "qtsupport/ScriptedPrompts.h"

#include <QDialog>

namespace vqz {

PromptAnswer ScriptedPrompts::Message(const QString& caption, const QString& text, PromptIcon icon,
                                      PromptButtons) {
    // Runs before recording, so the test sees the windows as they stand when the box would appear;
    // the buttons argument is ignored.
    if (look) look();
    shown.push_back({QStringLiteral("message"), caption, text, icon, QString()});
    if (answers.empty()) return PromptAnswer::Cancel;
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedPrompts::OpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    return NextFileName(QStringLiteral("open"), caption, filter, folder);
}

QString ScriptedPrompts::SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                                      const QString&) {
    return NextFileName(QStringLiteral("save"), caption, filter, folder);
}

QString ScriptedPrompts::FolderName(const QString& caption, const QString& folder) {
    // A folder picker has no filter, so the folder fills both the text and the folder field of its
    // record.
    return NextFileName(QStringLiteral("folder"), caption, folder, folder);
}

int ScriptedPrompts::ShowModal(QDialog& dialog) {
    shown.push_back({QStringLiteral("dialog"), dialog.windowTitle(), dialog.objectName(), PromptIcon::Information, QString()});
    if (dialogs.empty()) return QDialog::Rejected;
    // Moved out and popped before it runs, so a handler that opens a nested dialog finds the next
    // handler at the front of the queue.
    const auto play = std::move(dialogs.front());
    dialogs.pop_front();
    return play(dialog);
}

QString ScriptedPrompts::NextFileName(const QString& kind, const QString& caption, const QString& filter,
                                      const QString& folder) {
    shown.push_back({kind, caption, filter, PromptIcon::Question, folder});
    if (fileNames.empty()) return {};
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

}  // namespace vqz
