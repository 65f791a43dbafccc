/*
 * Keeps the generator's step tree: the constructor makes the top node, and AddChild makes each
 * further node, owned by its parent's children and pointing back at that parent.
 */
#include "ide/model/CTree.h"

namespace vqz::ide {

CTree::CTree(ActionKey top) : top_(std::make_unique<CTreeNode>()) {
    top_->target = top;
}

CTreeNode& CTree::AddChild(CTreeNode& parent, int32_t port, ActionKey source, ActionKey target) {
    auto node = std::make_unique<CTreeNode>();
    node->port = port;
    node->source = source;
    node->target = target;
    node->parent = &parent;
    parent.children.push_back(std::move(node));
    return *parent.children.back();
}

}  // namespace vqz::ide
