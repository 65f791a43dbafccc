#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../platform/TempDir.h"
#include "TestLanguage.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "platform/IniFile.h"

namespace vqz {
namespace {

using test::Cp;

struct ErrorCase {
    std::function<std::unique_ptr<ECompileError>()> make;
    const char* key;
    const char* text;
};

template <class E, class... A>
std::function<std::unique_ptr<ECompileError>()> Make(A... args) {
    return [=] { return std::unique_ptr<ECompileError>(new E(args...)); };
}

TEST(CompileErrors, EachClassTakesItsMessageFromTheTableAndFillsIt) {
    const std::string& file = test::UseTestLanguage();
    const ErrorCase cases[] = {
        {Make<EIllegalErr>('%'), "errIllegalCharacter", "Неверный символ"},
        {Make<EUnablePPDir>(std::string("x.mv")), "errUnableOpenIncludeFile", "Невозможно открыть подключаемый файл"},
        {Make<ECrossLink>(), "errCrossError", "Перекрёстная ссылка"},
        {Make<ERedefine>(), "errRedefineMacroses", "Повторное объявление макроса"},
        {Make<EDeclarationErr>(), "errDeclarationSynt", "Синтаксическая ошибка в объявлении"},
        {Make<EUndefGotoErr>(), "errNoLabel", "Есть переход на несуществующую метку"},
        {Make<EUndefMainErr>(), "errNoMainFunction", "Не определена функция 'main()'"},
        {Make<ESyntaxErr>(), "errExpressionSyntax", "Синтаксическая ошибка в выражении"},
        {Make<EReturnNotVoidErr>(), "errNotVoid", "Результат функции непустой"},
        {Make<EMissingErr>(';'), "errMissingSstatement", "Пропущен разделитель"},
        {Make<ELabelErr>(), "errLabelSyntax", "Синтаксическая ошибка в метке"},
        {Make<ERedefineLabel>(), "errRepeat", "Повторное объявление метки"},
        {Make<EGotoErr>(), "errGotoSyntax", "Синтаксическая ошибка в переходе на метку"},
        {Make<EUndefFuncErr>(), "errUndefinedFunct", "Вызов необъявленной функции"},
        {Make<EFewArgErr>(), "errNoMoreArgument", "Недостаточно аргументов в вызове функции"},
        {Make<EManyArgErr>(), "errMoreArgument", "Слишком много аргументов в вызове функции"},
        {Make<EReturnVoidErr>(), "errIsVoid", "Результат функции пустой"},
        {Make<EConvertErr>(), "errCannotConvertArgument", "Невозможно конвертировать аргумент"},
        {Make<EBadArgErr>(), "errBadArgument", "Неверный аргумент в вызове функции"},
        {Make<EUndefIdent>(), "errUdefinedIdentificator", "Необъявленный идентификатор"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto error = c.make();
        EXPECT_EQ(error->what(), Cp(c.text));
        // The lookup wrote the default into the program's section.
        EXPECT_EQ(IniFile(file).ReadString("Flowsmith", c.key, ""), Cp(c.text));
    }
}

TEST(CompileErrors, MessageFollowsTheTableAtTheMomentOfTheFault) {
    const std::string& file = test::UseTestLanguage();
    IniFile(file).WriteString("Flowsmith", "errExpressionSyntax", Cp("Плохое выражение"));
    EXPECT_EQ(ESyntaxErr().Message(), Cp("Плохое выражение"));
    IniFile(file).WriteString("Flowsmith", "errExpressionSyntax", "");
    EXPECT_EQ(ESyntaxErr().Message(), Cp("Синтаксическая ошибка в выражении"));
}

TEST(CompileErrors, BuildingAnErrorNeverThrowsWhenTheTableCannotBeWritten) {
    const std::string& file = test::UseTestLanguage();
    test::WriteFile(file, "");
    test::FileSizeLimit full(0);
    EXPECT_EQ(EUndefIdent().Message(), Cp("Необъявленный идентификатор"));
    EXPECT_EQ(EIllegalErr('x').Character(), 'x');
}

TEST(ErrorRows, KeyAndValueLayout) {
    struct {
        std::string file;
        int32_t line, column;
        std::string message, suffix, key, value;
    } cases[] = {
        {"calls.mv", 12, 5, Cp("Неверный символ"), " '%'", "12:5;calls.mv",
         Cp("[ERRORSTR] calls.mv(12:5): Неверный символ '%'")},
        {"/home/u/proj/calls.mv", 2, 7, "m", "", "2:7;/home/u/proj/calls.mv",
         "[ERRORSTR] calls.mv(2:7): m"},
        {"a.mv", 1, 0, "", " ' '", "1:0;a.mv", "[ERRORSTR] a.mv(1:0):  ' '"},
    };
    for (const auto& c : cases) {
        const ErrorRow row = MakeErrorRow(c.file, c.line, c.column, c.message, c.suffix);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.value, c.value);
    }
}

TEST(ErrorRows, ReportAppendsInOrderAndOnlyCatchSitesSetTheFlag) {
    test::UseTestLanguage();
    ErrorRowList list;
    CompileErrorFlag = 0;
    ReportCompileError(list, "m.mv", 1, 1, "Compile error", "");
    EXPECT_EQ(CompileErrorFlag, 0);
    ReportCaught(list, "m.mv", 2, 7, EIllegalErr('%'), " '%'");
    EXPECT_EQ(CompileErrorFlag, 1);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].value, "[ERRORSTR] m.mv(1:1): Compile error");
    EXPECT_EQ(list.rows[1].value, Cp("[ERRORSTR] m.mv(2:7): Неверный символ '%'"));
    CompileErrorFlag = 0;
}

}  // namespace
}  // namespace vqz
