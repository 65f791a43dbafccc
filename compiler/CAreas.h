#pragma once
// The scope manager of one compilation: the scope tree, the current scope and the counter
// that numbers new scopes. Numbers are never reused: leaving a scope keeps the counter.
#include <cstdint>

#include "compiler/CTreeAreasNode.h"

namespace vqz {

class CAreas {
public:
    // Creates the global scope 0 and makes it current. Called once per compilation.
    void Init();
    // Opens a child of the current scope numbered with the next counter value.
    CTreeAreasNode& Enter();
    // Makes the current scope's parent current; the global scope is never left.
    void Leave();

    CTreeAreasNode& Current() { return *current_; }
    const CTreeAreasNode& Current() const { return *current_; }
    std::int32_t CurrentNumber() const { return current_->Number(); }
    const CTreeAreas& Tree() const { return tree_; }

private:
    CTreeAreas tree_;
    CTreeAreasNode* current_ = &tree_.Top();
    std::int32_t counter_ = 0;
};

}  // namespace vqz
