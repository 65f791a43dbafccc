#include "ide/model/CActionClipboard.h"

#include <algorithm>

#include "ide/model/CModel.h"

namespace vqz::ide {

CActionClipboard::~CActionClipboard() {
    Clear();
}

void CActionClipboard::Clear() {
    while (!actions_.empty()) actions_.pop_back();  // links among them go from the last
}

void CActionClipboard::CopyFrom(CModel& model) {
    Clear();
    pasteOrigin_ = QPoint(99999, 99999);
    if (!model.HasSelection()) return;
    if (!model.Actions().empty()) {
        CAction& begin = *model.Actions().front();
        begin.Deselect();
        for (const auto& link : begin.Outputs()) link->DeselectBendPoints();
    }
    const std::vector<CAction*> selected = model.Selection();
    const std::vector<const CAction*> sources(selected.begin(), selected.end());
    actions_ = CModel::CopyActions(sources, nullptr, [&sources](const CAction& linked) {
        const auto it = std::find(sources.begin(), sources.end(), &linked);
        return it == sources.end() ? -1 : static_cast<int>(it - sources.begin());
    });
    for (const auto& action : actions_) {
        pasteOrigin_.setX(std::min(pasteOrigin_.x(), action->Left()));
        pasteOrigin_.setY(std::min(pasteOrigin_.y(), action->Top()));
    }
}

void CActionClipboard::PasteInto(CModel& model, int x, int y) const {
    const int dx = x - pasteOrigin_.x();
    const int dy = y - pasteOrigin_.y();
    std::vector<const CAction*> sources;
    for (const auto& action : actions_) sources.push_back(action.get());
    auto copies = CModel::CopyActions(sources, &model, [](const CAction& linked) { return linked.Id(); });
    for (const auto& action : copies) {
        action->MoveBy(dx, dy);
        for (const auto& link : action->Outputs())
            link->Translate(QPoint(dx, dy));
    }
    model.ClearSelection();
    for (auto& copy : copies) {
        CAction& action = model.Append(std::move(copy));
        action.Select();
        for (const auto& link : action.Outputs()) link->SelectBendPoints();
    }
    model.Redraw();
}

}  // namespace vqz::ide
