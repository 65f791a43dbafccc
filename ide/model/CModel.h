#pragma once
// A call-flow model: its actions (position = id, the begin action first), the list of all their
// output ports, and the selection of actions and of link points. The model tab holds one; undo
// copies and the clipboard's models hold their own.
#include <QRgb>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/ModelRefs.h"

namespace vqz::ide {

class IModelOwner;
class CModelView;

// A selected point of a link: its index in the link's polyline.
struct SelPoint {
    PortRef link;
    int32_t index = 0;
    bool operator==(const SelPoint&) const = default;
};

class CModel {
public:
    // owner: the tab that shows the model, none for a copy.
    explicit CModel(IModelOwner* owner = nullptr);
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Only a model that a tab shows has pictures; a copy keeps none.
    bool Shown() const { return owner_ != nullptr; }
    // The begin action of the main document's model names the main function.
    bool OfProjectDocument() const;
    CModelView* View() const;
    QRgb CanvasColor() const;
    // Marks the model's tab modified, which takes an undo copy first.
    void MarkModified();
    void Redraw();

    // Appends an action (its id is set to its position, its key is a new one).
    CAction& Append(std::unique_ptr<CAction> action);
    // Places a new action of a kind and selects it alone.
    CAction& AddAction(int32_t x, int32_t y, int32_t kind);
    // Deletes one action (its links go with it) and renumbers the rest.
    void DeleteAction(CAction* action);
    // Deletes the selected actions but the begin action, and the selected bend points.
    void DeleteSelection();
    // Deletes every action and port; the selection is emptied.
    void Clear();
    void RenderAll();

    void ClearSelection();
    void ToggleAction(CAction* action);
    bool HasSelection() const { return !selection_.empty() || !selectedPoints_.empty(); }
    bool HasSelectedActions() const { return !selection_.empty(); }
    bool IsSelected(const CAction* action) const;

    // Registering link points: each (link, index) at most once.
    void SelectPoint(CLink* link, int32_t index);
    void UnselectPoint(CLink* link, int32_t index);
    void TogglePoint(CLink* link, int32_t index);
    bool IsPointSelected(const CLink* link, int32_t index) const;
    // Every registration of a link goes (the link is disconnected or destroyed).
    void UnselectLink(const CLink* link);
    // A point was removed from or inserted into a link's polyline: registrations follow.
    void PointRemoved(const CLink* link, int32_t index);
    void PointInserted(const CLink* link, int32_t index);

    // The action at a position, none outside.
    CAction* ActionAt(int32_t id) const;
    // The action or the port of an identity, none when the model holds no such one.
    CAction* Find(ActionKey key) const;
    CLink* Find(PortRef ref) const;
    static PortRef RefOf(const CLink& port);
    // The action that took the last press, none when it is gone.
    CAction* CurrentAction() const { return Find(current_); }
    void SetCurrent(ActionKey key) { current_ = key; }

    // The actions: position = id, the begin action first. Only the model's own operations add,
    // remove or renumber them.
    const std::vector<std::unique_ptr<CAction>>& Actions() const { return actions_; }
    // Every output port of the actions, in creation order; a port joins and leaves it itself.
    const std::vector<CLink*>& Ports() const { return ports_; }
    // The selected actions in the order of selecting, and the selected points of links. Both
    // are held by identity, so a copy of the model (an undo step) selects its own actions.
    std::vector<CAction*> Selection() const;
    const std::vector<SelPoint>& SelectedPoints() const { return selectedPoints_; }

    // Makes target an independent copy of source: actions, ports, links, selection and
    // selected points.
    static void CopyModelTo(const CModel& source, CModel& target);
    // Copies of sources for owner (none for the clipboard, whose copies are numbered by their
    // positions), with their ports: a link is kept when targetOf gives its target's position in
    // sources, and becomes an unconnected port when it gives -1.
    static std::vector<std::unique_ptr<CAction>> CopyActions(const std::vector<const CAction*>& sources,
                                                             CModel* owner,
                                                             const std::function<int(const CAction&)>& targetOf);

private:
    friend class CAction;  // selecting and deselecting an action
    friend class CLink;    // a port joining or leaving the model

    void AddPort(CLink* port) { ports_.push_back(port); }
    void RemovePort(const CLink* port);
    void AddToSelection(const CAction& action);
    void RemoveFromSelection(const CAction& action);

    std::vector<CLink*> ports_;
    std::vector<std::unique_ptr<CAction>> actions_;
    std::vector<ActionKey> selection_;  // in the order of selecting
    ActionKey current_ = 0;
    std::vector<SelPoint> selectedPoints_;
    IModelOwner* owner_;
    ActionKey lastKey_ = 0;  // never goes back, so no key is given twice
};

}  // namespace vqz::ide
