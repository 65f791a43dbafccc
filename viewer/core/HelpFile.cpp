/*
 * Resolves the help file name against the current working folder and hands the full path to the
 * caller's open function, showing a warning with the path in native separators when the file is
 * absent or opening it fails.
 */
#include "viewer/core/HelpFile.h"

#include <QDir>
#include <QFileInfo>

#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::viewer {

QString HelpFilePath() { return QDir::current().absoluteFilePath(QString::fromLatin1(kHelpFileName)); }

void OpenHelpFile(Prompts& prompts, const std::function<bool(const QString& path)>& open) {
    const QString path = HelpFilePath();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        prompts.ShowWarning(Tr("mesNoHelpFile", "Файл помощи не найден: %1").arg(shown));
    else if (!open(path))
        prompts.ShowWarning(Tr("mesCantOpenHelp", "Не удаётся открыть файл помощи: %1").arg(shown));
}

}  // namespace vqz::viewer
