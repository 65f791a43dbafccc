#pragma once
// Qt's own file dialogs in the default locale. Qt's file list writes the sizes and dates of the
// files in the system's locale, which is whatever the machine has (often none but "C"); the
// window programs show them in their own default locale, as every other date they show. The
// desktop's own dialog is not used: it follows the system's locale too.
#include <QString>

class QWidget;

namespace vqz {

// The three dialogs; an empty result means cancelled. filter is in Qt's form
// ("Description (*.ext);;Other (*.x)").
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// start is a folder or a proposed file path; the dialog asks before a file is overwritten.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString ChooseFolder(QWidget* parent, const QString& caption, const QString& folder);

}  // namespace vqz
