#include "ide/model/CModelPage.h"

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPage.h"
#include "ide/core/CScriptPage.h"
#include "ide/core/DocumentName.h"
#include "ide/model/CActionClipboard.h"
#include "ide/model/CModelView.h"
#include "ide/model/ModelFile.h"

namespace vqz::ide {

CModelPage::CModelPage(CPage& owner) : CSubPage(owner, skModel, "TSM") {
    Model.Append(std::make_unique<CAction>(10, 10, &Model, 0, akBegin));
}

CModelPage::~CModelPage() {
    Model.Clear();
}

CIdeState& CModelPage::Ide() const {
    return Owner()->Ide();
}

CActionClipboard& CModelPage::Clipboard() const {
    CIdeState& ide = Ide();
    if (!ide.ActionClipboard) ide.ActionClipboard = std::make_shared<CActionClipboard>();
    return *ide.ActionClipboard;
}

void CModelPage::Save() {
    SaveModelFile(Model, FilePath());
    SetModified(false);
    ClearUndo();
}

void CModelPage::Load(const QString& path) {
    const QString fileName = SplitDocumentPath(path).name;
    CheckDocumentName(fileName);
    LoadModelFile(Model, path);
    Replaced();
    SetFileName(fileName);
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
    History.Changed(Model);
    CommandStateChanged();
}

void CModelPage::Undo() {
    if (!History.Undo(Model)) return;
    Replaced();
    Model.RenderAll();
    Model.Redraw();
    CommandStateChanged();
}

void CModelPage::Redo() {
    if (!History.Redo(Model)) return;
    Replaced();
    Model.RenderAll();
    Model.Redraw();
    CommandStateChanged();
}

void CModelPage::Replaced() {
    if (View) View->ModelReplaced();
}

void CModelPage::ClearUndo() {
    History.ClearUndo();
    CommandStateChanged();
}

void CModelPage::Copy() {
    Clipboard().CopyFrom(Model);
    Model.Redraw();  // copying takes the begin action out of the selection
}

void CModelPage::Paste() {
    Ide().PasteArmed = true;
    if (CIdeHost* host = Owner()->Host()) host->SetWorkCursor(crPaste);
}

void CModelPage::Cut() {
    Copy();
    Model.DeleteSelection();
    Model.Redraw();
    if (View) View->ShowProperties(nullptr, true);
}

bool CModelPage::CanCopy() const {
    return View && View->InnerControlActive() && Model.HasSelection();
}

bool CModelPage::CanPaste() const {
    return View && View->InnerControlActive() && !Clipboard().Empty();
}

void CModelPage::SelectAll() {
    Model.ClearSelection();
    for (const auto& action : Model.Actions()) {
        action->Select();
        for (const auto& link : action->Outputs()) link->SelectBendPoints();
    }
    Model.Redraw();
}

void CModelPage::PasteAt(int x, int y) {
    Clipboard().PasteInto(Model, x, y);
}

void CModelPage::GenerateScript() {
    CScriptPage* script = Owner()->Script();
    if (!script) return;
    script->SaveAs(ChangeFileExt(FileName(), QStringLiteral(".~mv")));
    script->SaveAs(ChangeFileExt(FileName(), QStringLiteral(".mv")));
    if (View) View->FocusInnerControl();
    const QStringList lines = generator_.Generate(Model, Owner()->Includes(), Owner()->Parameters());
    script->ReplaceTextUnmarked(lines.join(QLatin1Char('\n')));
    script->Select();
}

void InstallModelTabs(CIdeState& ide) {
    ide.MakeModelTab = [](CPage& page) { return std::make_unique<CModelPage>(page); };
}

}  // namespace vqz::ide
