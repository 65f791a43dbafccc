#include "ide/core/CNewDialog.h"

#include <QDir>
#include <QFile>

#include "ide/core/CPageList.h"
#include "ide/core/DocumentKind.h"
#include "ide/core/DocumentName.h"
#include "platform/AtomicFile.h"
#include "ide/core/ScriptText.h"
#include "platform/Paths.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

bool Ask(Prompts& prompts, const char* key, const char* def) {
    return prompts.Message(TrCommon("Warning", "Внимание!"), Tr(key, def), PromptIcon::Question,
                           PromptButtons::YesNo) == PromptAnswer::Yes;
}

void Tell(Prompts& prompts, const char* key, const char* def) {
    prompts.ShowWarning(Tr(key, def));
}

// The extension of the longest file that a document of the kind names after itself: the
// project file; the copy of a removed model that "Deleted Files" keeps; the generator's backup
// of a script.
QString LongestExtension(int kind) {
    return kind == ndProject ? kProjectExtension : kind == ndModel ? QStringLiteral(".~mmd") : QStringLiteral(".~mv");
}

// The refusal of a new name whose files are there.
QString FilesThere(const QStringList& files) {
    return Tr("msNewNameFilesExist", "Файлы с таким именем уже существуют, новый документ не может их заменить. "
                                     "Введите другое имя:") +
           QLatin1Char('\n') + files.join(QLatin1Char('\n'));
}

bool ValidName(const QString& name) {
    try {
        CheckDocumentName(name);
        return true;
    } catch (const EBadDocumentName&) {
        return false;
    }
}

}  // namespace

QString CNewDialog::OkCaption() {
    return TrCommon("OK", "OK!");
}

QString CNewDialog::CancelCaption() {
    return TrCommon("Cancel", "Отмена");
}

void CNewDialog::Prepare(int kind, bool renameMode, const QString& name) {
    kind_ = kind;
    renameMode_ = renameMode;
    name_ = name;
}

NewDialogLook CNewDialog::Show() {
    NewDialogLook look;
    const bool r = renameMode_;
    switch (kind_) {
    case ndProject:
        look.caption = r ? Tr("capChangeProject", "VQZ Flowsmith - Изменение имени проекта...")
                         : Tr("capNewProject", "VQZ Flowsmith - Новый проект...");
        look.nameCaption = r ? Tr("capNewNameProject", "Новое имя проекта") : Tr("capNameProject", "Имя проекта");
        look.showDirectory = true;
        look.directoryCaption = Tr("capDirProject", "Каталог проекта");
        look.clientHeight = 137;
        directoryText_ = pages_.Empty() ? SplitDocumentPath(exePath_).dir + QStringLiteral("Projects/") : pages_[0].Dir();
        break;
    case ndModel:
        look.caption = r ? Tr("capChangeModel", "VQZ Flowsmith - Изменение имени модели...")
                         : Tr("capNewModel", "VQZ Flowsmith - Новая модель ...");
        look.nameCaption = r ? Tr("capNewNameModel", "Новое имя модели") : Tr("capNameModel", "Имя модели");
        break;
    case ndScript:
        look.caption = r ? Tr("capChangeScript", "VQZ Flowsmith - Изменение имени сценария...")
                         : Tr("capNewScript", "VQZ Flowsmith - Новый сценарий ...");
        look.nameCaption = r ? Tr("capNewNameScript", "Новое имя сценария") : Tr("capNameScript", "Имя сценария");
        break;
    default: break;
    }
    return look;
}

bool CNewDialog::NameOk(Prompts& prompts) const {
    // A name is a file name in the project's folder: nothing that leads out of it, and nothing
    // the project file and the compiler, which hold names in Windows-1251, could not write.
    if (!ValidName(name_)) {
        Tell(prompts, "msWrongName", "Имя введено не верно!");
        return false;
    }
    if (const auto bad = FirstUnencodable(name_)) {
        prompts.ShowWarning(UnencodableCharMessage(*bad));
        return false;
    }
    return true;
}

bool CNewDialog::NameFits(Prompts& prompts, const QString& folder) const {
    // Every file of the document is named after it, and the folder holds names up to a number of
    // bytes in its file system's encoding: a longer name could never be saved.
    const QString extension = LongestExtension(kind_);
    const auto bytes = static_cast<std::size_t>(QFile::encodeName(ChangeFileExt(name_, extension)).size());
    const std::size_t longest = LongestFileName(QFile::encodeName(folder).toStdString());
    if (bytes <= longest) return true;
    prompts.ShowWarning(Tr("msNameTooLong", "Имя слишком длинное: имя файла с расширением %1 заняло бы %2 байт, "
                                            "а каталог допускает не более %3.")
                            .arg(extension)
                            .arg(bytes)
                            .arg(longest));
    return false;
}

bool CNewDialog::NameFree(Prompts& prompts) const {
    // A file that an entry kept unopened names, or for a new document any file another document
    // owns, is refused before the question about replacing it: no answer could give it. (Another
    // document that a rename takes files from is asked about by the rename.) A new document is
    // empty: it never takes the name of a file that is there, which it would write over unread.
    try {
        const QString dir = pages_[0].Dir();
        if (renameMode_) {
            pages_.CheckNotKept(KindFiles(kind_, dir, name_));
            return true;
        }
        const QStringList there = pages_.CheckWrites(CPageList::NewDocumentWrites(kind_, dir, name_));
        if (there.isEmpty()) return true;
        prompts.ShowWarning(FilesThere(there));
    } catch (const EFileOwned& e) {
        prompts.ShowWarning(QString::fromUtf8(e.what()));
    }
    return false;
}

bool CNewDialog::Ok(Prompts& prompts) {
    agreed_.clear();
    if (kind_ == ndProject) return ProjectOk(prompts);
    if (!NameOk(prompts)) return false;
    if (!pages_.Empty() && !NameFits(prompts, pages_[0].Dir())) return false;
    if (!pages_.Empty() && !NameFree(prompts)) return false;
    if (renameMode_ && !pages_.Empty() &&
        FileExists((pages_[0].Dir() + ChangeFileExt(name_, kScriptExtension)).toStdString()) &&
        !Ask(prompts, "msFileExistsDoRename", "Файл с таким именем уже существует! Заменить его?"))
        return false;
    return true;
}

bool CNewDialog::ProjectFilesFree(Prompts& prompts, const QString& folder) {
    const QString projectFile = folder + ChangeFileExt(name_, kProjectExtension);
    QStringList there;
    try {
        there = pages_.CheckWrites(renameMode_ ? pages_.SaveProjectAsWrites(folder, name_)
                                               : CPageList::NewDocumentWrites(ndProject, folder, name_));
    } catch (const EFileOwned& e) {
        prompts.ShowWarning(QString::fromUtf8(e.what()));
        return false;
    }
    if (there.isEmpty()) return true;
    const bool project = there.contains(QDir::cleanPath(projectFile));
    if (!renameMode_ && (!project || there.size() > 1)) {
        prompts.ShowWarning(FilesThere(there));
        return false;
    }
    const QString question =
        project ? Tr("msFileProjectExistsDoCreate", "Файл проекта с таким именем уже существует! Перезаписать проект?")
                : Tr("msFilesExistDoReplace", "Файлы с такими именами уже существуют! Заменить их?");
    if (prompts.Message(TrCommon("Warning", "Внимание!"), question + QLatin1Char('\n') + there.join(QLatin1Char('\n')),
                        PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    agreed_ = there;
    return true;
}

bool CNewDialog::ProjectOk(Prompts& prompts) {
    QString d = directoryText_.trimmed();
    if (d.isEmpty()) {
        Tell(prompts, "msPathFailed", "Путь к каталогу введен не верно!");
        return false;
    }
    if (!NameOk(prompts)) return false;
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    if (!renameMode_) d += name_ + QLatin1Char('/');  // a new project gets a folder of its own
    if (!NameFits(prompts, d)) return false;
    if (DirectoryExists(d.toStdString())) {
        if (!ProjectFilesFree(prompts, d)) return false;
    } else {
        if (!Ask(prompts, "msDirExistsDoCreate", "Каталога с таким именем не существует! Создать каталог?"))
            return false;
        if (!MakeDirectories(d.toStdString())) {
            prompts.Message(TrCommon("Error", "Ошибка!"), Tr("msDirCantOpen", "Невозможно создать каталог!"),
                            PromptIcon::Error, PromptButtons::Ok);
            return false;
        }
    }
    directory_ = d;
    return true;
}

}  // namespace vqz::ide
