/*
 * Writes the project file and runs whole-project saving and page removal for the main document.
 * FileLines walks the owner's page list and interleaves the kept entries at their stored
 * positions; WriteFile hands those lines to SaveXmlLines. SaveAll saves every page's model and
 * script tabs and collects the failures. It then saves this tab itself, unless the project
 * document's own files failed. RemovePage asks the user, saves the deleted copies, then drops the
 * widgets and removes the page, in that order.
 */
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
        WritePageXml(list[i].Entry(), lines);
    }
    writeKept(list.Count(), INT_MAX);
    AddLine(lines, QStringLiteral("</Pages>") + kLf);
    AddLine(lines, QStringLiteral("</FlowsmithProject>"));
    return lines;
}

void CProjectPage::WriteFile(const QString& path) {
    SaveXmlLines(path, FileLines());
}

void CProjectPage::SaveAll() {
    const CPageList& list = Owner()->List();
    QStringList failures;
    // Only a failure of the project document itself turns this false. Another page's failure still
    // lets the project file be written.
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
    // Every failure message, one per line, goes out in a single exception, after the project file
    // has been written.
    if (!failures.isEmpty()) throw std::runtime_error(failures.join(QLatin1Char('\n')).toStdString());
}

void CProjectPage::Close(bool save) {
    if (save) SaveAll();
}

bool CProjectPage::RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets) {
    if (prompts.Message(TrCommon("Warning", "Внимание!"),
                        Tr("mesWantToDeleteFile", "Вы действительно желаете удалить страницу из проекта?"),
                        PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // The copies are the only place the document's text stays once it goes: without them it
    // stays in the project, and the user is told why.
    try {
        page.List().SaveDeletedCopies(page);
    } catch (const std::exception& e) {
        throw std::runtime_error((Tr("msDeletedCopyFailed", "Копию документа не удалось сохранить в папке \"Deleted "
                                                            "Files\", документ остается в проекте:") +
                                  QLatin1Char('\n') + QString::fromUtf8(e.what()))
                                     .toStdString());
    }
    // dropWidgets runs while the page is still in the list and before Remove renumbers it.
    dropWidgets(page);
    page.List().Remove(page.Number());
    return true;
}

}  // namespace vqz::ide
