#pragma once
// Compile errors for what the object file cannot hold: more code than the code area, and a
// string literal longer than its one-byte length.
#include "compiler/CompileErrors.h"

namespace vqz {

class ECodeOverflowErr : public ECompileError {
public:
    ECodeOverflowErr() noexcept : ECompileError("errCodeTooLong", "Код программы длиннее 65536 байт") {}
};

class EStringTooLongErr : public ECompileError {
public:
    EStringTooLongErr() noexcept : ECompileError("errStringTooLong", "Строковая константа длиннее 255 байт") {}
};

}  // namespace vqz
