/*
 * Keeps the current scope as a pointer into the tree, moving it down on Enter and up on Leave;
 * Init must run first.
 */
#include "compiler/CAreas.h"

#include <stdexcept>

namespace vqz {

void CAreas::Init()
{
    if (!tree_.Top().Children().empty())
        throw std::logic_error("the global scope exists already");
    current_ = &tree_.Top().AddChild(0);
}

CTreeAreasNode& CAreas::Enter()
{
    // Before Init, current_ is still the tree's top node, so Enter refuses there.
    if (current_->IsTop())
        throw std::logic_error("scope entered before the global scope was created");
    current_ = &current_->AddChild(++counter_);
    return *current_;
}

void CAreas::Leave()
{
    CTreeAreasNode* parent = current_->Parent();
    // The parent is the top only when the current scope is the global scope 0.
    if (parent == nullptr || parent->IsTop())
        throw std::logic_error("the global scope cannot be left");
    current_ = parent;
}

}  // namespace vqz
