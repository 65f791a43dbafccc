#pragma once
// Compile errors for the limits the compiler sets: more code than the code area holds, a string
// literal longer than its one-byte length, a preprocessed text longer than the compiler keeps,
// and blocks or expressions nested deeper than the parser follows. Each text names its limit.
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

// The text after the preprocessor, macros put in, has more characters than the compiler keeps
// (CPreProcessor::kMaxOutputSize).
class EPreprocessedTooLongErr : public ECompileError {
public:
    EPreprocessedTooLongErr() noexcept
        : ECompileError("errPreprocessedTooLong", "Текст программы после препроцессора длиннее 16777216 символов") {}
};

// Nesting deeper than the parser follows (CSyntax::kMaxBlockNesting, kMaxExpressionNesting).
// Every catch site inside a top-level declaration lets it pass, so it is reported once and ends
// the compilation.
class ENestingErr : public ECompileError {
protected:
    using ECompileError::ECompileError;
};

class EBlockNestingErr : public ENestingErr {
public:
    EBlockNestingErr() noexcept
        : ENestingErr("errBlockNestingTooDeep", "Слишком глубокая вложенность блоков (наибольшая глубина: 1024)") {}
};

class EExpressionNestingErr : public ENestingErr {
public:
    EExpressionNestingErr() noexcept
        : ENestingErr("errExpressionNestingTooDeep",
                      "Слишком глубокая вложенность выражения (наибольшая глубина: 256)") {}
};

}  // namespace vqz
