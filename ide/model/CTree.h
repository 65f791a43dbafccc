#pragma once
// The tree of the paths through a model that the script generator walks: one node per step,
// one child per connected output port of an action expanded at that step. It names the actions
// by key, so it stays sound when an undo, a redo or a load rebuilds the model it was made from.
#include <cstdint>
#include <memory>
#include <vector>

#include "ide/model/ModelRefs.h"

namespace vqz::ide {

struct CTreeNode {
    int32_t port = 0;             // the source's output port that leads here; 0 at the top
    ActionKey source = 0;         // none at the top
    ActionKey target = 0;         // the action of this step
    CTreeNode* parent = nullptr;  // none at the top
    std::vector<std::unique_ptr<CTreeNode>> children;
};

class CTree {
public:
    // A tree whose top node is the step of action top.
    explicit CTree(ActionKey top);

    CTreeNode& Top() { return *top_; }
    const CTreeNode& Top() const { return *top_; }
    // Appends a new childless node to parent and returns it.
    static CTreeNode& AddChild(CTreeNode& parent, int32_t port, ActionKey source, ActionKey target);

private:
    std::unique_ptr<CTreeNode> top_;
};

}  // namespace vqz::ide
