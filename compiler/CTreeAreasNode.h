#pragma once
// One scope of a compilation: its number, its parent and the scopes opened inside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vqz {

class CTreeAreasNode {
public:
    // The nameless top node has no number and no parent.
    static constexpr std::int32_t kNoNumber = -1;

    CTreeAreasNode(std::int32_t number, CTreeAreasNode* parent) : number_(number), parent_(parent) {}
    // Scopes nest as deep as blocks do, deeper than a thread's stack follows destructors
    // calling destructors: the subtree is taken apart one node at a time, each node's children
    // moved up here before it goes.
    ~CTreeAreasNode()
    {
        while (!children_.empty()) {
            const std::unique_ptr<CTreeAreasNode> child = std::move(children_.back());
            children_.pop_back();
            for (auto& grandchild : child->children_) children_.push_back(std::move(grandchild));
            child->children_.clear();
        }
    }
    CTreeAreasNode(const CTreeAreasNode&) = delete;
    CTreeAreasNode& operator=(const CTreeAreasNode&) = delete;

    bool IsTop() const { return number_ == kNoNumber; }
    std::int32_t Number() const { return number_; }
    std::string NumberText() const { return IsTop() ? std::string() : std::to_string(number_); }
    CTreeAreasNode* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<CTreeAreasNode>>& Children() const { return children_; }

    // Set when a "return" is compiled directly in this scope.
    bool Returned() const { return returned_; }
    void SetReturned() { returned_ = true; }

    CTreeAreasNode& AddChild(std::int32_t number)
    {
        children_.push_back(std::make_unique<CTreeAreasNode>(number, this));
        return *children_.back();
    }

private:
    bool returned_ = false;
    std::int32_t number_;
    CTreeAreasNode* parent_;
    std::vector<std::unique_ptr<CTreeAreasNode>> children_;
};

// The scope tree: a nameless top node whose only child is the global scope 0.
class CTreeAreas {
public:
    CTreeAreas() : top_(CTreeAreasNode::kNoNumber, nullptr) {}
    CTreeAreasNode& Top() { return top_; }
    const CTreeAreasNode& Top() const { return top_; }

private:
    CTreeAreasNode top_;
};

}  // namespace vqz
