#include "ide/core/CProjectPage.h"

#include <climits>
#include <stdexcept>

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

CProjectPage::CProjectPage(CPage& owner) : CSubPage(owner, skProject, "PRJ") {}

QStringList CProjectPage::FileLines() const {
    QStringList lines;
    AddLine(lines, QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"));
    AddLine(lines, QStringLiteral("<FlowsmithProject>"));
    AddLine(lines, QStringLiteral("<Pages>") + kLf);
    const CPageList& list = Owner()->List();
    // A kept entry stays where it was among the documents.
    const auto writeKept = [&](int from, int to) {
        for (const KeptEntry& kept : list.Kept())
            if (kept.position >= from && kept.position < to) WritePageXml(kept.entry, lines);
    };
    for (int i = 0; i < list.Count(); ++i) {
        writeKept(i, i + 1);
        if (list[i].IsProjectDocument() || list[i].OnDisk()) WritePageXml(list[i].Entry(), lines);
    }
    writeKept(list.Count(), INT_MAX);
    AddLine(lines, QStringLiteral("</Pages>") + kLf);
    AddLine(lines, QStringLiteral("</FlowsmithProject>"));
    return lines;
}

void CProjectPage::Save() {
    SaveXmlLines(FilePath(), FileLines());
    SetModified(false);
}

void CProjectPage::SaveAll() {
    const CPageList& list = Owner()->List();
    QStringList failures;
    bool mainWritten = true;
    for (int i = 0; i < list.Count(); ++i) {
        CPage& page = list[i];
        try {
            if (page.Model()) page.Model()->Save();
            if (page.Script()) page.Script()->Save();
        } catch (const std::exception& e) {
            failures << QString::fromUtf8(e.what());
            if (page.IsProjectDocument()) mainWritten = false;
        }
    }
    // A project file that named files not written would lock its own project out.
    if (mainWritten) Save();
    if (!failures.isEmpty()) throw std::runtime_error(failures.join(QLatin1Char('\n')).toStdString());
}

void CProjectPage::Close(bool save) {
    if (save) SaveAll();
}

bool CProjectPage::SaveDeletedCopies(CPage& page) {
    if (!MakeDirectories((page.Dir() + QStringLiteral("Deleted Files/")).toStdString())) return false;
    if (IModelTab* model = ModelSide(page.Model())) model->SaveAs(DeletedCopyName(page.Model()->FileName()));
    if (page.Script()) page.Script()->SaveAs(DeletedCopyName(page.Script()->FileName()));
    return true;
}

bool CProjectPage::RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets) {
    if (prompts.Message(TrCommon("Warning", "Внимание!"),
                        Tr("mesWantToDeleteFile", "Вы действительно желаете удалить страницу из проекта?"),
                        PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // The copies are a courtesy: without the folder the document still goes.
    SaveDeletedCopies(page);
    dropWidgets(page);
    page.List().Remove(page.Number());
    return true;
}

}  // namespace vqz::ide
