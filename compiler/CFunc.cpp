/*
 * Finds a function by exact name with a linear scan; the first match wins.
 */
#include "compiler/CFunc.h"

namespace vqz {

const CFunc* FindFunc(const FuncList& list, std::string_view name)
{
    for (const auto& func : list) {
        if (func->Name() == name)
            return func.get();
    }
    return nullptr;
}

}  // namespace vqz
