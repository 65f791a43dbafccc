#include "ide/ui/ModelTabCommands.h"

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/ModelTabView.h"

namespace vqz {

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
    CLink* link = editor.EditedLink;
    if (!link) return;
    const int index = editor.EditedPointIndex;
    if (index >= 0 && index < static_cast<int>(link->Points.size())) link->Points.erase(link->Points.begin() + index);
    page_.Redraw();
    editor.EditedLink = nullptr;
    editor.EditedPointIndex = -2;
}

bool ModelTabCommands::CanClearEditedLink() const {
    const CLink* link = view_.Editor().EditedLink;
    return link && link->Connected();
}

void ModelTabCommands::ClearEditedLink() {
    CLink* link = view_.Editor().EditedLink;
    if (!link) return;
    link->Disconnect();
    link->Owner->Render();
    page_.Redraw();
    view_.Editor().EditedLink = nullptr;
}

}  // namespace vqz
