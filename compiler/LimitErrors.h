#pragma once
// Compile errors for the limits the compiler sets: more code than the code area holds, a string
// literal longer than its one-byte length, a number beyond 32 bits, a preprocessed text longer
// than the compiler keeps, and blocks or expressions nested deeper than the parser follows.
// Each text names its limit as a figure the user can write.
#include "compiler/CompileErrors.h"

// The figures the texts name, as literals so that the defaults can hold them; the constants of
// the code (CodeAreaSize, kMaxStringCellLength, CPreProcessor::kMaxOutputSize,
// CSyntax::kMaxBlockNesting, CSyntax::kMaxExpressionNesting) are checked against them.
#define VQZ_LIMIT_CODE_AREA 65536
#define VQZ_LIMIT_STRING 255
#define VQZ_LIMIT_NUMBER 2147483647
#define VQZ_LIMIT_PREPROCESSED 16777216
#define VQZ_LIMIT_BLOCKS 3276
#define VQZ_LIMIT_PARENTHESES 255
#define VQZ_LIMIT_TEXT(figure) VQZ_LIMIT_TEXT_(figure)
#define VQZ_LIMIT_TEXT_(figure) #figure

namespace vqz {

// A limit passed. Every catch site inside a top-level declaration lets it pass, so it is
// reported once, where the reading stands, and ends the compilation: what follows the fault
// is not parsed, and the end checks of the program are not made.
class ELimitErr : public ECompileError {
protected:
    using ECompileError::ECompileError;
};

class ECodeOverflowErr : public ELimitErr {
public:
    ECodeOverflowErr() noexcept
        : ELimitErr("errCodeTooLong", "Код программы длиннее " VQZ_LIMIT_TEXT(VQZ_LIMIT_CODE_AREA) " байт") {}
};

class EStringTooLongErr : public ELimitErr {
public:
    EStringTooLongErr() noexcept
        : ELimitErr("errStringTooLong", "Строковая константа длиннее " VQZ_LIMIT_TEXT(VQZ_LIMIT_STRING) " байт") {}
};

// A number literal whose value does not fit a signed 32-bit operand.
class ENumberTooLargeErr : public ELimitErr {
public:
    ENumberTooLargeErr() noexcept
        : ELimitErr("errNumberTooLarge", "Числовая константа больше " VQZ_LIMIT_TEXT(VQZ_LIMIT_NUMBER)) {}
};

// The text after the preprocessor, macros put in, has more characters than the compiler keeps.
class EPreprocessedTooLongErr : public ELimitErr {
public:
    EPreprocessedTooLongErr() noexcept
        : ELimitErr("errPreprocessedTooLong",
                    "Текст программы после препроцессора длиннее " VQZ_LIMIT_TEXT(VQZ_LIMIT_PREPROCESSED) " символов") {}
};

// Nesting deeper than the parser follows.
class ENestingErr : public ELimitErr {
protected:
    using ELimitErr::ELimitErr;
};

// The figure counts the blocks inside a function's body.
class EBlockNestingErr : public ENestingErr {
public:
    EBlockNestingErr() noexcept
        : ENestingErr("errBlockNestingTooDeep", "Слишком глубокая вложенность блоков (наибольшая глубина: "
                                                VQZ_LIMIT_TEXT(VQZ_LIMIT_BLOCKS) ")") {}
};

// The figure counts the parentheses and call argument lists inside a statement's expression.
class EExpressionNestingErr : public ENestingErr {
public:
    EExpressionNestingErr() noexcept
        : ENestingErr("errExpressionNestingTooDeep", "Слишком глубокая вложенность выражения (наибольшая глубина: "
                                                     VQZ_LIMIT_TEXT(VQZ_LIMIT_PARENTHESES) ")") {}
};

}  // namespace vqz
