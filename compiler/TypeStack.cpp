/*
 * Pops and peeks that check the top entry's tag first, so a stack left irregular after an error
 * gives false or null instead of an entry of the wrong kind.
 */
#include "compiler/TypeStack.h"

namespace vqz {

bool TypeStack::PopOperand(TypeEntry& out) {
    if (entries_.empty() || entries_.back().IsOperator()) return false;
    out = entries_.back();
    entries_.pop_back();
    return true;
}

bool TypeStack::PopOperator(TypeEntry& out) {
    if (entries_.empty() || !entries_.back().IsOperator()) return false;
    out = entries_.back();
    entries_.pop_back();
    return true;
}

const TypeEntry* TypeStack::TopType() const {
    if (entries_.empty() || !entries_.back().IsType()) return nullptr;
    return &entries_.back();
}

}  // namespace vqz
