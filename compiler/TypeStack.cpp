#include "compiler/TypeStack.h"

namespace vqz {

bool TypeStack::PopOperand(TypeEntry& out) {
    if (entries_.empty() || IsOperator(entries_.back())) return false;
    out = std::move(entries_.back());
    entries_.pop_back();
    return true;
}

bool TypeStack::PopOperator(CToken& out) {
    if (entries_.empty() || !IsOperator(entries_.back())) return false;
    out = std::move(*entries_.back());
    entries_.pop_back();
    return true;
}

const CToken* TypeStack::TopType() const {
    if (entries_.empty() || !entries_.back() || IsOperator(entries_.back())) return nullptr;
    return &*entries_.back();
}

}  // namespace vqz
