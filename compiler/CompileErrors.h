#pragma once
// The compile errors. Every fault found in a scenario source is thrown as one of these classes
// and caught again inside the compiler, where it becomes one error row. An error carries only
// its message key and default text; the row's text is looked up in the texts the compilation was
// given where the row is made (see ErrorReporter), once per compilation. Building an error never throws.
#include <exception>
#include <string>

namespace vqz {

class ECompileError : public std::exception {
public:
    // The message key; the text a row shows comes from the message table.
    const char* what() const noexcept override { return key_; }
    const char* Key() const noexcept { return key_; }
    const char* DefaultText() const noexcept { return default_; }

protected:
    // key and default (UTF-8) name the message-table entry; both are literals.
    ECompileError(const char* key, const char* defaultUtf8) noexcept : key_(key), default_(defaultUtf8) {}

private:
    const char* key_;
    const char* default_;
};

class IMessageTexts;

// The text of a key as texts give it, in Windows-1251. Never throws: on any failure the default
// is used, and on a failure even to copy that the text is empty.
std::string CompileMessage(IMessageTexts& texts, const char* key, const char* defaultUtf8) noexcept;

#define VQZ_COMPILE_ERROR(Name, key, text)                  \
    class Name : public ECompileError {                     \
    public:                                                 \
        Name() noexcept : ECompileError(key, text) {}       \
    };

VQZ_COMPILE_ERROR(ECrossLink, "errCrossError", "Перекрёстная ссылка")
VQZ_COMPILE_ERROR(ERedefine, "errRedefineMacroses", "Повторное объявление макроса")
VQZ_COMPILE_ERROR(EDeclarationErr, "errDeclarationSynt", "Синтаксическая ошибка в объявлении")
VQZ_COMPILE_ERROR(EUndefGotoErr, "errNoLabel", "Есть переход на несуществующую метку")
VQZ_COMPILE_ERROR(EUndefMainErr, "errNoMainFunction", "Не определена функция 'main()'")
VQZ_COMPILE_ERROR(ESyntaxErr, "errExpressionSyntax", "Синтаксическая ошибка в выражении")
VQZ_COMPILE_ERROR(EReturnNotVoidErr, "errNotVoid", "Результат функции непустой")
VQZ_COMPILE_ERROR(ELabelErr, "errLabelSyntax", "Синтаксическая ошибка в метке")
VQZ_COMPILE_ERROR(ERedefineLabel, "errRepeat", "Повторное объявление метки")
VQZ_COMPILE_ERROR(EGotoErr, "errGotoSyntax", "Синтаксическая ошибка в переходе на метку")
VQZ_COMPILE_ERROR(EUndefFuncErr, "errUndefinedFunct", "Вызов необъявленной функции")
VQZ_COMPILE_ERROR(EFewArgErr, "errNoMoreArgument", "Недостаточно аргументов в вызове функции")
VQZ_COMPILE_ERROR(EManyArgErr, "errMoreArgument", "Слишком много аргументов в вызове функции")
VQZ_COMPILE_ERROR(EReturnVoidErr, "errIsVoid", "Результат функции пустой")
VQZ_COMPILE_ERROR(EConvertErr, "errCannotConvertArgument", "Невозможно конвертировать аргумент")
VQZ_COMPILE_ERROR(EBadArgErr, "errBadArgument", "Неверный аргумент в вызове функции")
VQZ_COMPILE_ERROR(EUndefIdent, "errUdefinedIdentificator", "Необъявленный идентификатор")

#undef VQZ_COMPILE_ERROR

// An error that keeps one character.
class ECharacterError : public ECompileError {
public:
    char Character() const noexcept { return character_; }

protected:
    ECharacterError(const char* key, const char* defaultUtf8, char character) noexcept
        : ECompileError(key, defaultUtf8), character_(character) {}

private:
    char character_;
};

// An illegal character in the source; the lexer's report shows it.
class EIllegalErr : public ECharacterError {
public:
    explicit EIllegalErr(char character) noexcept
        : ECharacterError("errIllegalCharacter", "Неверный символ", character) {}
};

// A missing separator; the character is given where it is raised, never shown.
class EMissingErr : public ECharacterError {
public:
    explicit EMissingErr(char character) noexcept
        : ECharacterError("errMissingSstatement", "Пропущен разделитель", character) {}
};

// The main file could not be loaded; the name is kept but never shown.
class EUnablePPDir : public ECompileError {
public:
    explicit EUnablePPDir(const std::string& fileName) noexcept;
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
};

}  // namespace vqz
