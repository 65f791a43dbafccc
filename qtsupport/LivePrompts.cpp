/*
 * Carries out the Prompts calls with Qt widgets. Each message box is a QMessageBox built for the
 * call and run modally. The file and folder pickers go to the locale file dialogs, after the
 * pipe-separated filter is turned into Qt's form. Every dialog gets parent_ as its parent, which
 * may be null.
 */
#include "qtsupport/LivePrompts.h"

#include <QDir>
#include <QMessageBox>

#include "qtsupport/CaptionWidth.h"
#include "qtsupport/LocaleFileDialog.h"

namespace vqz {

PromptAnswer LivePrompts::Message(const QString& caption, const QString& text, PromptIcon icon,
                                  PromptButtons buttons) {
    // A stack object: the box lives only for this call, and exec blocks until the user answers.
    QMessageBox box(parent_);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    FitCaption(box);
    // Any result other than Ok, Yes or No, such as the Cancel button, becomes
    // PromptAnswer::Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

QString LivePrompts::OpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    return ChooseOpenFile(parent_, caption, folder, QtFileFilter(filter));
}

QString LivePrompts::SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                                  const QString& proposedName) {
    // The dialog asks before overwriting and has no read-only box.
    const QString start = proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName);
    // QDir::filePath joins the folder and the proposed name, e.g. "/home/u" and "a.txt" give
    // "/home/u/a.txt"; an empty name starts in the folder itself.
    return ChooseSaveFile(parent_, caption, start, QtFileFilter(filter));
}

QString LivePrompts::FolderName(const QString& caption, const QString& folder) {
    return ChooseFolder(parent_, caption, folder);
}

// The dialog is taken by reference and not deleted here; exec's result, Accepted or Rejected for a
// plain QDialog, is returned unchanged.
int LivePrompts::ShowModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace vqz
