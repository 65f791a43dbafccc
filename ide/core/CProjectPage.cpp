#include "ide/core/CProjectPage.h"

#include "ide/core/CPage.h"
#include "ide/core/CPageList.h"
#include "ide/core/DocumentName.h"
#include "ide/core/IModelTab.h"
#include "ide/core/ProjectFile.h"
#include "ide/core/XmlLines.h"
#include "platform/Paths.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// The copy's name in "Deleted Files": the extension ".x" becomes ".~x".
QString DeletedCopyName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1);
    return QStringLiteral("Deleted Files/") + ChangeFileExt(fileName, QStringLiteral(".~") + ext);
}

}  // namespace

CProjectPage::CProjectPage(CPage& owner) : CSubPage(owner, skProject) {
    FileName = ChangeFileExt(FileName, QStringLiteral(".fsprj"));
    SheetName = QStringLiteral("PRJ%1_%2").arg(owner.Number).arg(TabIndex);
}

QStringList CProjectPage::FileLines() const {
    QStringList lines;
    AddLine(lines, QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"));
    AddLine(lines, QStringLiteral("<FlowsmithProject>"));
    AddLine(lines, QStringLiteral("<Pages>") + kLf);
    for (const CPage* page : Documents) WritePageXml(*page, lines);
    AddLine(lines, QStringLiteral("</Pages>") + kLf);
    AddLine(lines, QStringLiteral("</FlowsmithProject>"));
    return lines;
}

void CProjectPage::Save() {
    SaveXmlLines(FilePath(), FileLines());
    SetModified(false);
}

void CProjectPage::SaveAll() {
    Save();
    for (CPage* page : Documents) {
        if (page->Model) page->Model->Save();
        if (page->Script) page->Script->Save();
    }
}

void CProjectPage::Close(bool save) {
    if (save) SaveAll();
}

bool CProjectPage::RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets) {
    if (prompts.Message(TrCommon("Warning", "Внимание!"),
                        Tr("mesWantToDeleteFile", "Вы действительно желаете удалить страницу из проекта?"),
                        PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // The copies are a courtesy: without the folder the document still goes.
    if (MakeDirectories((page.Dir + QStringLiteral("Deleted Files/")).toStdString())) {
        if (IModelTab* model = ModelSide(page.Model.get())) model->SaveAs(DeletedCopyName(page.Model->FileName));
        if (page.Script) page.Script->SaveAs(DeletedCopyName(page.Script->FileName));
    }
    dropWidgets(page);
    page.List().Remove(page.Number);
    return true;
}

}  // namespace vqz::ide
