#include "ide/ui/ModelTabCommands.h"

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/ModelTabView.h"

namespace vqz::ide {

bool ModelTabCommands::HasSelection() const {
    return page_.Model().HasSelection();
}

void ModelTabCommands::DeleteSelection() {
    page_.Model().DeleteSelection();
    page_.Redraw();
    view_.ShowProperties(nullptr, false);
}

void ModelTabCommands::ShowCurrentActionProperties() {
    CAction* current = page_.Model().CurrentAction();
    if (page_.Model().HasSelection() && current) view_.ShowProperties(current, true);
}

void ModelTabCommands::DeleteEditedPoint() {
    CModelEditor& editor = view_.Editor();
    CLink* link = editor.EditedLinkLive();
    if (!link) return;
    const int index = editor.EditedPointIndex();
    // A bend point only; the selected points of the link follow the removal. The tab is marked
    // (and the undo step taken) before the change, as for every other edit.
    if (index > 0 && index + 1 < static_cast<int>(link->Points().size())) {
        page_.Model().MarkModified();
        link->RemovePoint(index);
    }
    page_.Redraw();
    editor.ForgetEditedLink();
}

bool ModelTabCommands::CanClearEditedLink() const {
    CModelEditor& editor = view_.Editor();
    const CLink* link = editor.EditedLinkLive();
    return link && link->Connected();
}

void ModelTabCommands::ClearEditedLink() {
    CLink* link = view_.Editor().EditedLinkLive();
    if (!link) return;
    if (link->Connected()) page_.Model().MarkModified();
    link->Disconnect();
    link->Owner()->Render();
    page_.Redraw();
    view_.Editor().ForgetEditedLink();
}

}  // namespace vqz::ide
