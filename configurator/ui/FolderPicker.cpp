/*
 * Answers the folder picker interface with the program's real folder dialog and returns its result
 * unchanged.
 */
#include "configurator/ui/FolderPicker.h"

#include "qtsupport/LocaleFileDialog.h"

namespace vqz::configurator {

QString LiveFolderPicker::ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    return vqz::ChooseFolder(parent, title, start);
}

}  // namespace vqz::configurator
