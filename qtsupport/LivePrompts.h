/*
 * Declares the Prompts implementation that shows real dialogs, parented to a widget that SetParent
 * can change after construction.
 */
#pragma once
// Prompts shown to the user: QMessageBox and QFileDialog.
#include "qtsupport/Prompts.h"

class QWidget;

namespace vqz {

class LivePrompts : public Prompts {
public:
    explicit LivePrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon,
                         PromptButtons buttons) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& proposedName) override;
    QString FolderName(const QString& caption, const QString& folder) override;
    int ShowModal(QDialog& dialog) override;

private:
    // Not owned; when it is null, every message box and file dialog opens as a top-level window.
    QWidget* parent_;
};

}  // namespace vqz
