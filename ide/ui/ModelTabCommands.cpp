#include "ide/ui/ModelTabCommands.h"

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/ModelTabView.h"

namespace vqz::ide {

bool ModelTabCommands::HasSelection() const {
    return page_.Model.HasSelection();
}

void ModelTabCommands::DeleteSelection() {
    page_.Model.DeleteSelection();
    page_.Redraw();
    view_.ShowProperties(nullptr, false);
}

void ModelTabCommands::ShowCurrentActionProperties() {
    if (page_.Model.HasSelection() && page_.Model.CurrentAction) view_.ShowProperties(page_.Model.CurrentAction, true);
}

void ModelTabCommands::DeleteEditedPoint() {
    CModelEditor& editor = view_.Editor();
    if (!editor.EditedLinkLive()) return;
    CLink* link = editor.EditedLink;
    const int index = editor.EditedPointIndex;
    // A bend point only; the selected points of the link follow the removal.
    if (index > 0 && index + 1 < static_cast<int>(link->Points.size())) link->RemovePoint(index);
    page_.Redraw();
    editor.EditedLink = nullptr;
    editor.EditedPointIndex = -2;
}

bool ModelTabCommands::CanClearEditedLink() const {
    CModelEditor& editor = view_.Editor();
    return editor.EditedLinkLive() && editor.EditedLink->Connected();
}

void ModelTabCommands::ClearEditedLink() {
    if (!view_.Editor().EditedLinkLive()) return;
    CLink* link = view_.Editor().EditedLink;
    link->Disconnect();
    link->Owner->Render();
    page_.Redraw();
    view_.Editor().EditedLink = nullptr;
}

}  // namespace vqz::ide
