/*
 * A model tab: it owns a model that starts with a begin action, the model's undo history and a
 * script generator, and connects them to the IDE. It answers the model's owner queries, shares one
 * action clipboard among tabs through the IDE state, reads and writes the model file, and routes
 * the editing commands. Changed takes a snapshot of the model; Undo and Redo let the history
 * replace the model, then tell the view, render every action again and redraw.
 */
#include "ide/model/CModelPage.h"

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPage.h"
#include "ide/core/CPageList.h"
#include "ide/core/CScriptPage.h"
#include "ide/core/DocumentName.h"
#include "ide/core/XmlLines.h"
#include "ide/model/CActionClipboard.h"
#include "ide/model/CModelView.h"
#include "ide/model/ModelFile.h"

namespace vqz::ide {

CModelPage::CModelPage(CPage& owner) : CSubPage(owner, skModel, "TSM") {
    // The begin action is appended first, so it gets id 0.
    model_.Append(std::make_unique<CAction>(10, 10, &model_, 0, akBegin));
}

CModelPage::~CModelPage() {
    model_.Clear();
}

CIdeState& CModelPage::Ide() const {
    return Owner()->Ide();
}

QRgb CModelPage::ModelCanvasColor() const {
    return Ide().CanvasColor;
}

bool CModelPage::ModelOfProjectDocument() const {
    return Owner()->IsProjectDocument();
}

CActionClipboard& CModelPage::Clipboard() const {
    CIdeState& ide = Ide();
    // Created on first use and held in the IDE state, so every model tab copies into and pastes
    // from the same clipboard.
    if (!ide.ActionClipboard) ide.ActionClipboard = std::make_shared<CActionClipboard>();
    return *ide.ActionClipboard;
}

void CModelPage::WriteFile(const QString& path) {
    const QStringList lines = ModelFileLines(model_);
    // When the model still produces the lines it produced at load, the bytes as read are written
    // back, so an unedited file keeps its exact form.
    if (asRead_ && lines == asRead_->lines)
        SaveXmlBytes(path, asRead_->bytes);
    else
        SaveXmlLines(path, lines);
}

void CModelPage::Load(const QString& path) {
    const QString fileName = SplitDocumentPath(path).name;
    CheckDocumentName(fileName);
    std::string bytes = LoadModelFile(model_, path);
    // The lines are generated from the loaded model, not taken from the file, so WriteFile
    // compares output of the same generator.
    asRead_ = AsRead{ModelFileLines(model_), std::move(bytes)};
    Replaced();
    SetFileName(fileName);
    // The loaded state becomes the newest snapshot of the history.
    Changed();
}

void CModelPage::LoadFromDocumentDir(const QString& path) {
    const QString fileName = SplitDocumentPath(path).name;
    CheckDocumentName(fileName);
    Load(Owner()->Dir() + fileName);
}

void CModelPage::Activate() {
    if (CIdeHost* host = Owner()->Host()) {
        host->SetWorkCursor(crDef);
        host->ShowStatus(0, QString());  // the pointer's position shows once it moves over the canvas
    }
}

void CModelPage::Deactivate() {
    if (CIdeHost* host = Owner()->Host()) host->SetContextMenu(pmNone);
}

void CModelPage::Changed() {
    history_.Changed(model_);
    CommandStateChanged();
}

void CModelPage::Undo() {
    if (!history_.Undo(model_)) return;
    Replaced();
    // A model copy keeps no pictures, so every action is rendered again after the history replaces
    // the model.
    model_.RenderAll();
    model_.Redraw();
    CommandStateChanged();
}

void CModelPage::Redo() {
    if (!history_.Redo(model_)) return;
    Replaced();
    model_.RenderAll();
    model_.Redraw();
    CommandStateChanged();
}

void CModelPage::Replaced() {
    if (view_) view_->ModelReplaced();
}

void CModelPage::ClearUndo() {
    history_.ClearUndo();
    CommandStateChanged();
}

void CModelPage::Copy() {
    Clipboard().CopyFrom(model_);
    model_.Redraw();  // copying takes the begin action out of the selection
}

void CModelPage::Paste() {
    // Only arms pasting and sets the cursor; the paste itself happens in PasteAt with a position
    // given later.
    Ide().PasteArmed = true;
    if (CIdeHost* host = Owner()->Host()) host->SetWorkCursor(crPaste);
}

void CModelPage::Cut() {
    // Copying comes first, while the selection still exists; it also takes the begin action out of
    // the selection, which DeleteSelection skips anyway.
    Copy();
    model_.DeleteSelection();
    model_.Redraw();
    if (view_) view_->ShowProperties(nullptr, true);
}

bool CModelPage::CanCopy() const {
    return view_ && view_->InnerControlActive() && model_.HasSelection();
}

bool CModelPage::CanPaste() const {
    return view_ && view_->InnerControlActive() && !Clipboard().Empty();
}

void CModelPage::SelectAll() {
    // Emptied first, so each action is selected once; the bend points of every output link are
    // selected too.
    model_.ClearSelection();
    for (const auto& action : model_.Actions()) {
        action->Select();
        for (const auto& link : action->Outputs()) link->SelectBendPoints();
    }
    model_.Redraw();
}

void CModelPage::PasteAt(int x, int y) {
    Clipboard().PasteInto(model_, x, y);
}

void CModelPage::GenerateScript() {
    CScriptPage* script = Owner()->Script();
    if (!script) return;
    // The script's present text is kept in the backup and the script file named after the
    // model, which the script tab takes; the document list refuses both when another document
    // owns either file, before anything is written.
    Owner()->List().SaveTabAs(*script, ChangeFileExt(FileName(), QStringLiteral(".mv")),
                              ChangeFileExt(FileName(), QStringLiteral(".~mv")));
    if (view_) view_->FocusInnerControl();
    // The generated lines are joined with newlines into the script's new text.
    const QStringList lines = generator_.Generate(model_, Owner()->Includes(), Owner()->Parameters());
    script->ReplaceTextUnmarked(lines.join(QLatin1Char('\n')));
    script->Select();
}

void InstallModelTabs(CIdeState& ide) {
    // Stored in the IDE state as the factory that builds the model tab of a page.
    ide.MakeModelTab = [](CPage& page) { return std::make_unique<CModelPage>(page); };
}

}  // namespace vqz::ide
