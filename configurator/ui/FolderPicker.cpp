#include "configurator/ui/FolderPicker.h"

#include <QFileDialog>

namespace vqz::configurator {

QString LiveFolderPicker::ChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

}  // namespace vqz::configurator
