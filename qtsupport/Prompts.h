#pragma once
// Every message box and file dialog of the window programs goes through this interface, so
// that tests can answer them (ScriptedPrompts) and no modal dialog is reachable in a test.
#include <QString>

class QDialog;

namespace vqz {

enum class PromptIcon { Information, Warning, Error, Question, None };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A message box. The text is shown as plain text, never as markup.
    virtual PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon,
                                 PromptButtons buttons) = 0;
    // File dialogs; an empty result means cancelled. The filter is in the form
    // "Description (*.ext)|*.ext|Other (*.x)|*.x".
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                                 const QString& proposedName) = 0;
    // A folder picker; an empty result means cancelled.
    virtual QString FolderName(const QString& caption, const QString& folder) = 0;
    // Shows one of the program's own dialogs modally and returns its result (QDialog::Accepted
    // or Rejected).
    virtual int ShowModal(QDialog& dialog) = 0;

    // An error box with the common "Error" caption from the message table.
    void ShowError(const QString& text);
    // A warning box with the common "Warning" caption.
    void ShowWarning(const QString& text);
};

// "Description (*.ext)|*.ext|..." as the filter list of a Qt file dialog.
QString QtFileFilter(const QString& pipeFilter);

}  // namespace vqz
