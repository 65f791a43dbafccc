#pragma once
// A callable function as the call checks and the emitter see it: a built-in or a user function.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/Token.h"

namespace vqz {

class CFunc {
public:
    // parameterTypes hold the parameters' types last parameter first,
    // the order in which the argument check takes them off the type stack. number is the code
    // address of a user function's prologue or the id of a built-in.
    CFunc(std::string name, std::vector<ValueType> parameterTypes, ValueType resultType, std::int32_t number)
        : name_(std::move(name)), parameterTypes_(std::move(parameterTypes)),
          resultType_(resultType), number_(number) {}

    const std::string& Name() const { return name_; }
    const std::vector<ValueType>& ParameterTypes() const { return parameterTypes_; }
    std::int32_t ParameterCount() const { return static_cast<std::int32_t>(parameterTypes_.size()); }
    ValueType ResultType() const { return resultType_; }
    bool IsVoid() const { return resultType_ == ValueType::Void; }
    std::int32_t Number() const { return number_; }

private:
    std::string name_;
    std::vector<ValueType> parameterTypes_;
    ValueType resultType_;
    std::int32_t number_;
};

using FuncList = std::vector<std::unique_ptr<CFunc>>;

// The first function of the list with exactly this name (case included), or none.
const CFunc* FindFunc(const FuncList& list, std::string_view name);

}  // namespace vqz
