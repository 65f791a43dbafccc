#pragma once
// Whole compilations for tests: a source (and its included documents) in, rows, readable code
// and cells out.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vqz::test {

struct Compiled {
    std::vector<std::string> rows;  // "key | value" in UTF-8
    std::string code;               // "P5 C0 ADD ..." (P: immediate push, C: cell push)
    std::string bytes;              // the code as hex, "00 00 ... 0E"
    std::vector<std::string> cells; // "$x@@0:int" or "\"text\"" (UTF-8)
    std::int32_t entry = -1;
    std::int32_t length = 0;
    bool failed = false;            // the compile-error flag
};

// Compiles the document "m" (as "m.mv") with the other documents open.
Compiled CompileSource(const std::string& source,
                       std::initializer_list<std::pair<std::string, std::string>> others = {});

// One row at line:column of m.mv with the message (UTF-8).
std::string Row(int line, int column, const std::string& message);

// The default messages.
inline const std::string kSyntax = "Синтаксическая ошибка в выражении";
inline const std::string kDeclaration = "Синтаксическая ошибка в объявлении";
inline const std::string kConvert = "Невозможно конвертировать аргумент";
inline const std::string kBadArg = "Неверный аргумент в вызове функции";
inline const std::string kFewArg = "Недостаточно аргументов в вызове функции";
inline const std::string kManyArg = "Слишком много аргументов в вызове функции";
inline const std::string kUndefFunc = "Вызов необъявленной функции";
inline const std::string kReturnVoid = "Результат функции пустой";
inline const std::string kReturnNotVoid = "Результат функции непустой";
inline const std::string kMissing = "Пропущен разделитель";
inline const std::string kNoMain = "Не определена функция 'main()'";
inline const std::string kNoLabel = "Есть переход на несуществующую метку";
inline const std::string kLabelSyntax = "Синтаксическая ошибка в метке";
inline const std::string kRepeatLabel = "Повторное объявление метки";
inline const std::string kGotoSyntax = "Синтаксическая ошибка в переходе на метку";
inline const std::string kUndefIdent = "Необъявленный идентификатор";
inline const std::string kIllegal = "Неверный символ";
inline const std::string kRedefineMacro = "Повторное объявление макроса";
inline const std::string kCodeTooLong = "Код программы длиннее 65536 байт";
inline const std::string kStringTooLong = "Строковая константа длиннее 255 байт";
inline const std::string kNumberTooLarge = "Числовая константа больше 2147483647";

}  // namespace vqz::test
