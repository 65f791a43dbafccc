#pragma once
// Prompts for tests: every call is recorded, answers come from queues filled by the test.
// An empty queue answers Cancel (or an empty file name).
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "qtsupport/Prompts.h"

namespace vqz {

class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "message", "open", "save", "folder" or "dialog"
        QString caption;
        QString text;  // the message text, the filter of a file dialog, a dialog's object name
        PromptIcon icon = PromptIcon::Information;
        QString folder;  // where a file dialog starts
    };

    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon,
                         PromptButtons buttons) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& proposedName) override;
    QString FolderName(const QString& caption, const QString& folder) override;
    // The dialog is not shown: the next of dialogs plays the user on it (fills its fields,
    // presses its buttons) and returns its result; without one the dialog is rejected.
    int ShowModal(QDialog& dialog) override;

    std::deque<PromptAnswer> answers;
    std::deque<QString> fileNames;  // answers to the open, save and folder dialogs
    std::deque<std::function<int(QDialog&)>> dialogs;
    std::vector<Shown> shown;
    // Called as a message box would appear, before it is recorded: the test looks at the windows.
    std::function<void()> look;

private:
    QString NextFileName(const QString& kind, const QString& caption, const QString& filter,
                         const QString& folder);
};

}  // namespace vqz
