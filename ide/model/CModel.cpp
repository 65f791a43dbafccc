/*
 * Holds actions in a vector where each one's position is its id, and names selected actions and
 * selected link points by key rather than by pointer, so a copied model such as an undo snapshot
 * resolves the same selection to its own objects. Keys come from lastKey_, which only grows; ids
 * are renumbered after each deletion. Actions and links call back through the private friend
 * members to join and leave the selection and the port list. CopyActions rebuilds ports and links
 * for a set of actions, remapping link targets by position, and CopyModelTo uses it to copy a
 * whole model.
 */
#include "ide/model/CModel.h"

#include <algorithm>

#include "ide/model/CModelView.h"
#include "ide/model/IModelOwner.h"

namespace vqz::ide {

CModel::CModel(IModelOwner* owner) : owner_(owner) {}

CModel::~CModel() {
    Clear();
}

bool CModel::OfProjectDocument() const {
    return owner_ && owner_->ModelOfProjectDocument();
}

CModelView* CModel::View() const {
    return owner_ ? owner_->ModelView() : nullptr;
}

QRgb CModel::CanvasColor() const {
    return owner_ ? owner_->ModelCanvasColor() : 0xFFFFFF;
}

void CModel::MarkModified() {
    if (owner_) owner_->ModelModified();
}

void CModel::Redraw() {
    if (CModelView* view = View()) view->Redraw();
}

CAction* CModel::ActionAt(int32_t id) const {
    return id >= 0 && id < static_cast<int32_t>(actions_.size()) ? actions_[static_cast<size_t>(id)].get() : nullptr;
}

// Key 0 names no action; the search is linear over all actions.
CAction* CModel::Find(ActionKey key) const {
    if (key == 0) return nullptr;
    const auto it = std::find_if(actions_.begin(), actions_.end(), [key](const auto& a) { return a->Key() == key; });
    return it == actions_.end() ? nullptr : it->get();
}

// A negative port number stands for the input port, as RefOf gives -1 for it.
CLink* CModel::Find(PortRef ref) const {
    const CAction* action = Find(ref.action);
    if (!action) return nullptr;
    return ref.port < 0 ? action->Input() : action->Output(ref.port);
}

// A port without an owner gets key 0, which Find never resolves.
PortRef CModel::RefOf(const CLink& port) {
    return {port.Owner() ? port.Owner()->Key() : 0, port.IsOutput() ? port.Index() : -1};
}

// Keys whose action no longer exists are skipped.
std::vector<CAction*> CModel::Selection() const {
    std::vector<CAction*> actions;
    for (const ActionKey key : selection_)
        if (CAction* action = Find(key)) actions.push_back(action);
    return actions;
}

void CModel::AddToSelection(const CAction& action) {
    selection_.push_back(action.Key());
}

void CModel::RemoveFromSelection(const CAction& action) {
    std::erase(selection_, action.Key());
}

void CModel::RemovePort(const CLink* port) {
    std::erase(ports_, port);
}

// The id equals the position only because the action goes at the end; the key is incremented
// first, so the first key is 1 and 0 stays free.
CAction& CModel::Append(std::unique_ptr<CAction> action) {
    action->id_ = static_cast<int32_t>(actions_.size());
    action->key_ = ++lastKey_;
    actions_.push_back(std::move(action));
    return *actions_.back();
}

CAction& CModel::AddAction(int32_t x, int32_t y, int32_t kind) {
    CAction& action = Append(std::make_unique<CAction>(x, y, this, static_cast<int32_t>(actions_.size()), kind));
    // The selection is emptied first so the new action ends up selected alone.
    ClearSelection();
    action.Select();
    if (CModelView* view = View()) view->UpdateCanvas(action.Rect());
    return action;
}

// Selection and current mark are dropped before the erase; afterwards later actions have moved
// down, so all ids are renumbered, e.g. deleting id 1 of four turns ids 2 and 3 into 1 and 2.
void CModel::DeleteAction(CAction* action) {
    const auto it =
        std::find_if(actions_.begin(), actions_.end(), [action](const auto& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    RemoveFromSelection(*action);
    if (current_ == action->Key()) current_ = 0;
    actions_.erase(it);  // the destructor takes its links away
    for (size_t i = 0; i < actions_.size(); ++i) actions_[i]->id_ = static_cast<int32_t>(i);
}

void CModel::DeleteSelection() {
    MarkModified();
    // Deselecting the begin action keeps it out of the list taken next.
    if (!actions_.empty()) actions_.front()->Deselect();  // the begin action is never deleted
    // Taken as a copy because DeleteAction changes selection_ while the loop runs.
    const std::vector<CAction*> doomed = Selection();
    for (CAction* action : doomed) DeleteAction(action);
    selection_.clear();
    // Points are handled one link at a time: all registrations of the link are taken out, then its
    // points are removed from the highest index down so earlier removals do not shift the ones
    // still to go.
    while (!selectedPoints_.empty()) {
        const PortRef ref = selectedPoints_.back().link;
        std::vector<int32_t> indices;
        std::erase_if(selectedPoints_, [&](const SelPoint& p) {
            if (p.link != ref) return false;
            indices.push_back(p.index);
            return true;
        });
        std::sort(indices.begin(), indices.end());
        CLink* link = Find(ref);
        // The link's registrations are already erased, so a link that went with its deleted action
        // is just passed over.
        if (!link) continue;
        for (auto i = indices.rbegin(); i != indices.rend(); ++i) {
            // Only bend points: the ends stay with the ports.
            if (*i > 0 && *i + 1 < static_cast<int32_t>(link->Points().size())) link->RemovePoint(*i);
        }
    }
}

void CModel::Clear() {
    // The property grid may show one of the actions that go (an undo, a redo or a load).
    if (CModelView* view = actions_.empty() ? nullptr : View()) view->ShowProperties(nullptr, false);
    selection_.clear();
    selectedPoints_.clear();
    current_ = 0;
    while (!actions_.empty()) actions_.pop_back();
    ports_.clear();
}

void CModel::RenderAll() {
    for (const auto& action : actions_) action->Render();
}

bool CModel::IsSelected(const CAction* action) const {
    return std::find(selection_.begin(), selection_.end(), action->Key()) != selection_.end();
}

void CModel::ClearSelection() {
    current_ = 0;
    // Deselect takes the action's key out of selection_; an unresolved key is popped here instead,
    // so the loop always ends.
    while (!selection_.empty()) {
        if (CAction* action = Find(selection_.back()))
            action->Deselect();  // takes it out of the selection
        else
            selection_.pop_back();
    }
    for (const auto& action : actions_) {  // an undo copy's selection may hold marks of its own
        if (action->Selected()) action->Deselect();
    }
    selection_.clear();
    selectedPoints_.clear();
    if (CModelView* view = View()) view->ShowProperties(nullptr, false);
}

void CModel::ToggleAction(CAction* action) {
    if (IsSelected(action))
        action->Deselect();
    else
        action->Select();
}

bool CModel::IsPointSelected(const CLink* link, int32_t index) const {
    // Points are compared by the port's identity (action key and port number) and index, not by
    // pointer.
    return std::find(selectedPoints_.begin(), selectedPoints_.end(), SelPoint{RefOf(*link), index}) !=
           selectedPoints_.end();
}

void CModel::SelectPoint(CLink* link, int32_t index) {
    if (!IsPointSelected(link, index)) selectedPoints_.push_back({RefOf(*link), index});
}

void CModel::UnselectPoint(CLink* link, int32_t index) {
    std::erase(selectedPoints_, SelPoint{RefOf(*link), index});
}

void CModel::TogglePoint(CLink* link, int32_t index) {
    if (IsPointSelected(link, index))
        UnselectPoint(link, index);
    else
        SelectPoint(link, index);
}

void CModel::UnselectLink(const CLink* link) {
    std::erase_if(selectedPoints_, [ref = RefOf(*link)](const SelPoint& p) { return p.link == ref; });
}

// Example: registrations 1 and 3 of a link; removing point 1 erases the first and turns 3 into 2.
void CModel::PointRemoved(const CLink* link, int32_t index) {
    const PortRef ref = RefOf(*link);
    std::erase(selectedPoints_, SelPoint{ref, index});
    for (SelPoint& p : selectedPoints_)
        if (p.link == ref && p.index > index) --p.index;
}

void CModel::PointInserted(const CLink* link, int32_t index) {
    const PortRef ref = RefOf(*link);
    for (SelPoint& p : selectedPoints_)
        if (p.link == ref && p.index >= index) ++p.index;
}

// Three passes: every action copy exists before any output looks up its target by position, so a
// link may point to an action earlier or later in sources. Input copies are built with no target
// and never connect. A copied output port joins owner's port list itself when owner is a model.
std::vector<std::unique_ptr<CAction>> CModel::CopyActions(const std::vector<const CAction*>& sources, CModel* owner,
                                                          const std::function<int(const CAction&)>& targetOf) {
    std::vector<std::unique_ptr<CAction>> copies;
    for (const CAction* action : sources) {
        copies.push_back(std::make_unique<CAction>(*action, owner));
        if (!owner) copies.back()->id_ = static_cast<int32_t>(copies.size() - 1);  // the clipboard's positions
    }
    for (size_t i = 0; i < sources.size(); ++i)
        if (const CLink* input = sources[i]->Input())
            copies[i]->input_ = std::make_unique<CLink>(*input, copies[i].get(), nullptr);
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const auto& link : sources[i]->Outputs()) {
            // A position outside the copies, or -1, leaves the copied output unconnected with no
            // points.
            const int position = link->Target() ? targetOf(*link->Target()) : -1;
            CAction* target = position >= 0 && position < static_cast<int>(copies.size())
                                  ? copies[static_cast<size_t>(position)].get()
                                  : nullptr;
            copies[i]->outputs_.push_back(std::make_unique<CLink>(*link, copies[i].get(), target));
        }
    }
    return copies;
}

void CModel::CopyModelTo(const CModel& source, CModel& target) {
    // Without this check, clearing target would empty the source too.
    if (&source == &target) return;
    target.Clear();
    std::vector<const CAction*> sources;
    for (const auto& action : source.actions_) sources.push_back(action.get());
    // Source actions are in model order, so each one's id is its position in sources.
    target.actions_ = CopyActions(sources, &target, [](const CAction& linked) { return linked.Id(); });
    // The copies keep their keys; later actions of either model get keys neither has given.
    target.lastKey_ = std::max(target.lastKey_, source.lastKey_);
    for (const ActionKey key : source.selection_) {
        if (CAction* copy = target.Find(key)) {
            target.selection_.push_back(key);
            // The flag is set directly; the key is already pushed above, so the selection list
            // holds it once.
            copy->selected_ = true;  // the restored selection is drawn as a selection
        }
    }
    for (const SelPoint& point : source.selectedPoints_) {
        const CLink* link = target.Find(point.link);
        // A registration is kept only when its index lies inside the copied polyline.
        if (link && point.index >= 0 && point.index < static_cast<int32_t>(link->Points().size()))
            target.selectedPoints_.push_back(point);
    }
}

}  // namespace vqz::ide
